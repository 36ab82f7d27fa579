#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Picture.h"

#include <memory>
#include <optional>
#include <vector>

namespace orv::render {

class PangoTextLayout;

// A rectangle of whole device pixels.
struct PixelRect {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };

    bool isEmpty() const { return width <= 0 || height <= 0; }
    PixelRect intersected(const PixelRect& o) const;
    // Each edge rounded to the nearest pixel edge, as both painters clip.
    static PixelRect around(const engine::Rect& r);
};

// One leaf to draw, with everything its ancestors decide already folded in.
struct DrawItem {
    // Exactly one of the two is set.
    const engine::Picture* picture { nullptr };
    std::shared_ptr<const PangoTextLayout> text;
    // From the content's units to device pixels.
    engine::Affine transform;
    double alpha { 1 };
    // The nearest tinted ancestor-or-self decides the colour of every pixel.
    std::optional<engine::Rgb> tint;
    PixelRect clip;
    // Where the content may paint, in device pixels, already within clip.
    engine::Rect deviceBounds;
};

// Flattens a display tree into the leaves that show, in drawing order: visibility and
// clip frames (Node::showsChild), transforms, alpha multiplied down the tree, tints,
// clip rectangles intersected down the tree, text fields at their layout origin and cut
// to their box height. Leaves wholly outside the clip are left out. The root's own
// position and scale are replaced by rootTransform; its visibility, alpha, tint and clip
// rectangle apply.
std::vector<DrawItem> collectDrawItems(const engine::Node& root, const engine::Affine& rootTransform, PixelRect viewport);

}
