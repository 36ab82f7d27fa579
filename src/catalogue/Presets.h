#pragma once

#include "catalogue/Models.h"
#include "engine/Geometry.h"

#include <array>
#include <span>

namespace orv::catalogue {

struct BodyTransform {
    double scale;
    double x;
    double y;
};

inline constexpr int kPresetCount = 4;

// The transform given to the body (pele) by preset n (1..4); the same for every model.
BodyTransform bodyPreset(int preset);
// The head (rosto) position of preset n (1..4) for a model; the head keeps scale 1.
engine::Point headPreset(catalogue::ModelId model, int preset);
// The 14 head layers that copy rosto's transform, and the 37 body layers that copy pele's.
std::span<const catalogue::LayerId> headFollowers();
std::span<const catalogue::LayerId> bodyFollowers();

}
