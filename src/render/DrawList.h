#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "render/PixelRect.h"

#include <memory>
#include <optional>
#include <vector>

namespace orv::render {

class PangoTextLayout;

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
    // Inside a group: the transform from the content's units to the group's own coordinates.
    engine::Affine local;
};

// A subtree whose root moves as one (Node::movesAsOne), nested ones not counted: its
// leaves are the items [first, end). They are listed even where they fall outside the
// clip (deviceBounds empty), so that what the group holds does not depend on where it
// stands.
struct DrawGroup {
    const engine::Node* node { nullptr };
    // From the group's own coordinates to device pixels.
    engine::Affine transform;
    // The clip at the group, its own clip rectangle applied.
    PixelRect clip;
    std::size_t first { 0 };
    std::size_t end { 0 };
    // Whether every leaf has the group's clip, none a further one of its own.
    bool sharedClip { true };
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<DrawGroup> groups;
};

// Flattens a display tree into the leaves that show, in drawing order: visibility and
// clip frames (Node::showsChild), transforms, alpha multiplied down the tree, tints,
// clip rectangles intersected down the tree, text fields at their layout origin and cut
// to their box height. Leaves wholly outside the clip are left out, and so are pictures
// that paint nothing. The root's own position and scale are replaced by rootTransform;
// its visibility, alpha, tint and clip rectangle apply.
//
// Measure::Later leaves the pictures unmeasured (their deviceBounds the clip), so that the
// walk costs the app thread nothing of a picture's first measurement; measureDrawItems
// then measures them, on any thread, and leaves out those that fall outside.
enum class Measure { Now, Later };
std::vector<DrawItem> collectDrawItems(const engine::Node& root, const engine::Affine& rootTransform, PixelRect viewport,
    Measure measure = Measure::Now);
void measureDrawItems(std::vector<DrawItem>& items);
// The same, with the groups of the tree.
DrawList collectDrawList(const engine::Node& root, const engine::Affine& rootTransform, PixelRect viewport);

}
