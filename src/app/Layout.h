#pragma once

#include "engine/Geometry.h"
#include "engine/Stage.h"

namespace orv::platform {
class Clipboard;
}

namespace orv::app {

struct LayoutOptions {
    // Lent to the text fields for cut, copy and paste; may be null.
    platform::Clipboard* clipboard { nullptr };
};

// Builds every screen, panel and control of the 640 x 960 design area on the stage, as
// named display objects that the app then finds by name, moves and fills in. The screens
// stand at x 0 and the menu at y 0, all on frame 1, for the app to measure and move to
// their hidden places; every other element stands at its resting place. Texts carry
// defaults until the app writes them. Call once, on an empty stage.
void buildLayout(engine::Stage& stage, const LayoutOptions& options);

// The empty `retrato` places that the app fills with a model's picture: their size in
// the place's own coordinates, drawn from (0, 0).
inline constexpr engine::Size kLoadPortraitSize { 220, 300 };
inline constexpr engine::Size kCardPortraitSize { 120, 164 };

}
