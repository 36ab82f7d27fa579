#pragma once

#include "catalogue/Models.h"
#include "engine/Geometry.h"

namespace orv::editing {

inline constexpr double kHeadZoomScale = 3;

// Per-model offsets added to the head targets.
engine::Point headZoomOffset(catalogue::ModelId model);
// The stage position of the head view: x = -W + dx, y = -H/2 + dy.
engine::Point headZoomTarget(catalogue::ModelId model, double stageWidth, double stageHeight);

}
