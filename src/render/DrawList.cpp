/*
 * Turns a node tree into a flat list of drawable leaves in one depth-first walk. Walker::walk()
 * carries transform, alpha, tint and clip down by value, so a change made for one node reaches its
 * subtree but not its siblings, and it adds a node's own leaf before those of its children. emit()
 * computes device bounds and drops leaves that fall outside, except inside a group. While group is
 * not negative, new leaves belong to that entry of groups.
 */
#include "render/DrawList.h"

#include "engine/Shape.h"
#include "engine/TextField.h"
#include "render/PangoTextLayout.h"
#include "render/PicturePainter.h"

#include <algorithm>
#include <cmath>

namespace orv::render {

namespace {

engine::Rect toRect(const PixelRect& p) { return { double(p.x), double(p.y), double(p.width), double(p.height) }; }

engine::Rect intersect(const engine::Rect& a, const engine::Rect& b)
{
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), bb = std::min(a.bottom(), b.bottom());
    // Rectangles that only touch count as disjoint: spans 0 to 10 and 10 to 20 give l = r = 10,
    // and so the empty rectangle.
    if (r <= l || bb <= t)
        return {};
    return { l, t, r - l, bb - t };
}

DrawItem withBounds(DrawItem item, const engine::Rect& bounds)
{
    item.deviceBounds = bounds;
    return item;
}

struct Walker {
    std::vector<DrawItem>& out;
    // Null when groups are not asked for.
    std::vector<DrawGroup>* groups { nullptr };
    Measure measure { Measure::Now };
    int group { -1 };

    void emit(DrawItem item, const engine::Rect& contentBounds)
    {
        item.deviceBounds = intersect(item.transform.mapRect(contentBounds), toRect(item.clip));
        if (group >= 0 || !item.deviceBounds.isEmpty())
            out.push_back(std::move(item));
    }

    void walk(const engine::Node& node, const engine::Affine& transform, const engine::Affine& local, double alpha, std::optional<engine::Rgb> tint, PixelRect clip)
    {
        // A transform without an inverse, such as a scale of zero, flattens the subtree to no
        // area, so none of it is listed.
        if (!transform.invertible())
            return;
        // Each level clamps its own alpha before multiplying: 0.5 under 0.5 gives 0.25, and a node
        // set to 3 counts as 1.
        alpha *= std::clamp(node.alpha(), 0.0, 1.0);
        if (alpha <= 0)
            return;
        if (node.hasTint())
            tint = node.tint();
        if (const auto& rect = node.clipRect()) {
            // A clip inside a group cuts its leaves where they stand on the device.
            if (group >= 0)
                (*groups)[std::size_t(group)].sharedClip = false;
            clip = clip.intersected(PixelRect::around(transform.mapRect(*rect)));
            if (clip.isEmpty())
                return;
        }
        // own maps to the enclosing group's coordinates, so it starts over at the identity where a
        // group opens and gains each child's local transform below.
        engine::Affine own = local;
        bool opens = groups && group < 0 && node.movesAsOne();
        // The group opens after the early returns above and after the node's own clip is applied,
        // so that clip does not clear sharedClip. From here to the closing block nothing may
        // return, or group would stay set for the nodes that follow.
        if (opens) {
            group = int(groups->size());
            groups->push_back({ &node, transform, clip, out.size(), 0, true });
            own = {};
        }
        if (auto* shape = node.asShape()) {
            if (const auto& picture = shape->picture(); picture && !paintsNothing(*picture)) {
                DrawItem item { picture.get(), nullptr, transform, alpha, tint, clip, {}, own };
                if (measure == Measure::Now)
                    emit(std::move(item), picture->bounds());
                else
                    out.push_back(withBounds(std::move(item), toRect(clip)));
            }
        } else if (auto* field = node.asTextField()) {
            emitText(*field, transform, own, alpha, tint, clip);
        }
        for (const auto& child : node.children()) {
            if (node.showsChild(*child))
                walk(*child, transform * child->localTransform(), own * child->localTransform(), alpha, tint, clip);
        }
        if (opens) {
            DrawGroup& g = groups->back();
            g.end = out.size();
            // A group that gathered no leaves is removed. It is the last entry, since no other
            // group opens while this one is set.
            if (g.first == g.end)
                groups->pop_back();
            group = -1;
        }
    }

    void emitText(const engine::TextField& field, const engine::Affine& transform, const engine::Affine& local, double alpha, std::optional<engine::Rgb> tint, PixelRect clip)
    {
        // A layout of another type gives null here, and the field is skipped like an empty one.
        auto layout = std::dynamic_pointer_cast<const PangoTextLayout>(field.layout());
        if (!layout || layout->textSize() == 0)
            return;
        if (field.boxHeight() > 0) {
            if (group >= 0)
                (*groups)[std::size_t(group)].sharedClip = false;
            // Only the height cuts: text wider than its box still shows, as it would unboxed.
            constexpr double kUnbounded = 1e7;
            clip = clip.intersected(PixelRect::around(transform.mapRect({ -kUnbounded, 0, 2 * kUnbounded, field.boxHeight() })));
            if (clip.isEmpty())
                return;
        }
        engine::Point origin = field.layoutOrigin();
        engine::Affine shift = engine::Affine::translation(origin.x, origin.y);
        // Read before the call below moves layout away.
        engine::Rect bounds = layout->paintBounds();
        emit({ nullptr, std::move(layout), transform * shift, alpha, tint, clip, {}, local * shift }, bounds);
    }
};

}

std::vector<DrawItem> collectDrawItems(const engine::Node& root, const engine::Affine& rootTransform, PixelRect viewport, Measure measure)
{
    std::vector<DrawItem> items;
    // walk() asks showsChild() about children only, so the root's visibility has to be tested
    // here.
    if (!root.visible() || viewport.isEmpty())
        return items;
    Walker { items, nullptr, measure }.walk(root, rootTransform, {}, 1.0, std::nullopt, viewport);
    return items;
}

void measureDrawItems(std::vector<DrawItem>& items)
{
    // Text items already have their bounds from the walk and are only filtered below. Pictures are
    // held by plain pointer, so they must stay alive until this has run.
    for (auto& item : items) {
        if (item.picture)
            item.deviceBounds = intersect(item.transform.mapRect(item.picture->bounds()), toRect(item.clip));
    }
    std::erase_if(items, [](const DrawItem& item) { return item.deviceBounds.isEmpty(); });
}

DrawList collectDrawList(const engine::Node& root, const engine::Affine& rootTransform, PixelRect viewport)
{
    DrawList list;
    if (!root.visible() || viewport.isEmpty())
        return list;
    Walker { list.items, &list.groups }.walk(root, rootTransform, {}, 1.0, std::nullopt, viewport);
    return list;
}

}
