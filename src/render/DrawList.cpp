#include "render/DrawList.h"

#include "engine/Shape.h"
#include "engine/TextField.h"
#include "render/PangoTextLayout.h"

#include <algorithm>
#include <cmath>

namespace orv::render {

PixelRect PixelRect::intersected(const PixelRect& o) const
{
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(x + width, o.x + o.width), b = std::min(y + height, o.y + o.height);
    if (r <= l || b <= t)
        return {};
    return { l, t, r - l, b - t };
}

PixelRect PixelRect::around(const engine::Rect& r)
{
    if (r.isEmpty())
        return {};
    // Clamped so that rectangles meant as "unbounded" stay within int.
    auto edge = [](double v) { return int(std::lround(std::clamp(v, -1e8, 1e8))); };
    int l = edge(r.x), t = edge(r.y), rr = edge(r.right()), b = edge(r.bottom());
    return { l, t, rr - l, b - t };
}

namespace {

engine::Rect toRect(const PixelRect& p) { return { double(p.x), double(p.y), double(p.width), double(p.height) }; }

engine::Rect intersect(const engine::Rect& a, const engine::Rect& b)
{
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), bb = std::min(a.bottom(), b.bottom());
    if (r <= l || bb <= t)
        return {};
    return { l, t, r - l, bb - t };
}

struct Walker {
    std::vector<DrawItem>& out;

    void emit(DrawItem item, const engine::Rect& contentBounds)
    {
        item.deviceBounds = intersect(item.transform.mapRect(contentBounds), toRect(item.clip));
        if (!item.deviceBounds.isEmpty())
            out.push_back(std::move(item));
    }

    void walk(const engine::Node& node, const engine::Affine& transform, double alpha, std::optional<engine::Rgb> tint, PixelRect clip)
    {
        if (!transform.invertible())
            return;
        alpha *= std::clamp(node.alpha(), 0.0, 1.0);
        if (alpha <= 0)
            return;
        if (node.hasTint())
            tint = node.tint();
        if (const auto& rect = node.clipRect()) {
            clip = clip.intersected(PixelRect::around(transform.mapRect(*rect)));
            if (clip.isEmpty())
                return;
        }
        if (auto* shape = dynamic_cast<const engine::Shape*>(&node)) {
            if (const auto& picture = shape->picture())
                emit({ picture.get(), nullptr, transform, alpha, tint, clip, {} }, picture->bounds());
        } else if (auto* field = dynamic_cast<const engine::TextField*>(&node)) {
            emitText(*field, transform, alpha, tint, clip);
        }
        for (const auto& child : node.children()) {
            if (node.showsChild(*child))
                walk(*child, transform * child->localTransform(), alpha, tint, clip);
        }
    }

    void emitText(const engine::TextField& field, const engine::Affine& transform, double alpha, std::optional<engine::Rgb> tint, PixelRect clip)
    {
        auto layout = std::dynamic_pointer_cast<const PangoTextLayout>(field.layout());
        if (!layout || layout->textSize() == 0)
            return;
        if (field.boxHeight() > 0) {
            // Only the height cuts: text wider than its box still shows, as it would unboxed.
            constexpr double kUnbounded = 1e7;
            clip = clip.intersected(PixelRect::around(transform.mapRect({ -kUnbounded, 0, 2 * kUnbounded, field.boxHeight() })));
            if (clip.isEmpty())
                return;
        }
        engine::Point origin = field.layoutOrigin();
        engine::Affine at = transform * engine::Affine::translation(origin.x, origin.y);
        engine::Rect bounds = layout->paintBounds();
        emit({ nullptr, std::move(layout), at, alpha, tint, clip, {} }, bounds);
    }
};

}

std::vector<DrawItem> collectDrawItems(const engine::Node& root, const engine::Affine& rootTransform, PixelRect viewport)
{
    std::vector<DrawItem> items;
    if (!root.visible() || viewport.isEmpty())
        return items;
    Walker { items }.walk(root, rootTransform, 1.0, std::nullopt, viewport);
    return items;
}

}
