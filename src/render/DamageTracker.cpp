#include "render/DamageTracker.h"

#include <cstddef>
#include <utility>

namespace orv::render {

namespace {

engine::Rect inflate(const engine::Rect& r, double d)
{
    if (r.isEmpty() || r.width + 2 * d <= 0 || r.height + 2 * d <= 0)
        return {};
    return { r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d };
}

}

std::vector<DamageTracker::Shown> DamageTracker::summary(const std::vector<DrawItem>& items, double paintMargin)
{
    std::vector<Shown> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        // Leaves of a group listed outside the clip show nothing.
        if (item.deviceBounds.isEmpty())
            continue;
        PixelRect paints = PixelRect::touched(inflate(item.deviceBounds, paintMargin)).intersected(item.clip);
        out.push_back({ item.picture ? item.picture->id() : 0, item.text, item.transform, item.alpha, item.tint ? std::int64_t(*item.tint) : -1, item.clip, paints });
    }
    return out;
}

std::vector<PixelRect> DamageTracker::between(const std::vector<Shown>& before, const std::vector<Shown>& now)
{
    std::vector<PixelRect> rects;
    auto add = [&](const Shown& s) {
        if (!s.paints.isEmpty())
            rects.push_back(s.paints);
    };
    // Lists of one length are compared place by place (a tint, a frame, a move); otherwise
    // what lies between their common start and end changed.
    if (before.size() == now.size()) {
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (!(before[i] == now[i]))
                add(before[i]), add(now[i]);
        }
    } else {
        std::size_t head = 0;
        while (head < before.size() && head < now.size() && before[head] == now[head])
            ++head;
        std::size_t tail = 0;
        while (tail < before.size() - head && tail < now.size() - head && before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
            ++tail;
        for (std::size_t i = head; i < before.size() - tail; ++i)
            add(before[i]);
        for (std::size_t i = head; i < now.size() - tail; ++i)
            add(now[i]);
    }
    // Rectangles that nearly fill their union become the union, so that the frame issues
    // fewer passes; others stay apart even where they overlap (drawn twice, the overlap
    // comes out the same), as the union of pieces spread over a figure is mostly space
    // between them.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                PixelRect u = rects[i].united(rects[j]);
                if (rects[i].contains(rects[j]) || rects[j].contains(rects[i]) || u.area() * 3 <= (rects[i].area() + rects[j].area()) * 4) {
                    rects[i] = u;
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
        }
    }
    return rects;
}

std::optional<std::vector<PixelRect>> DamageTracker::damage(const std::vector<Shown>& now, int width, int height, double wholeShare) const
{
    std::vector<PixelRect> damage;
    long long area = 0;
    for (const PixelRect& r : between(m_last, now)) {
        if (PixelRect on = r.intersected({ 0, 0, width, height }); !on.isEmpty()) {
            damage.push_back(on);
            area += on.area();
        }
    }
    if (double(area) >= wholeShare * double(width) * double(height))
        return std::nullopt;
    return damage;
}

void DamageTracker::drawn(std::vector<Shown> now, int width, int height, bool settled)
{
    m_last = std::move(now);
    m_width = width;
    m_height = height;
    m_settled = settled;
}

}
