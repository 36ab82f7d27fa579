#pragma once

#include "catalogue/Models.h"
#include "engine/Geometry.h"

namespace orv::catalogue {

inline constexpr double kHeadZoomScale = 3;

// Per-model offsets added to the head targets.
engine::Point headZoomOffset(catalogue::ModelId model);
// The stage position of the head view at body preset 1: x = -W + dx, y = -H/2 + dy.
engine::Point headZoomTarget(catalogue::ModelId model, double stageWidth, double stageHeight);
// The head view at body preset n (1..4): the preset moves the head, so the stage moves the other
// way by that offset times the zoom scale and the head stands where preset 1 shows it.
engine::Point headZoomTarget(catalogue::ModelId model, int preset, double stageWidth, double stageHeight);
// The same for the head (rosto) standing at `head`, wherever a preset or a code put it.
engine::Point headZoomTarget(catalogue::ModelId model, engine::Point head, double stageWidth, double stageHeight);
// Head and shoulders, as a slot's portrait shows them: the square of the stage container's own
// coordinates that the head view frames around the head, beside the side panel, with room
// above it for a tall hat.
engine::Rect headAndShoulders(catalogue::ModelId model, engine::Point head, double stageWidth, double stageHeight);

}
