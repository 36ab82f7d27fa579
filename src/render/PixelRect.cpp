/*
 * Combines pixel rectangles and converts real-valued ones to whole pixels. The work is done on
 * edges, with right and bottom exclusive, and fromEdges turns them back into an origin and a size.
 * The three conversions differ only in how they round the edges.
 */
#include "render/PixelRect.h"

#include <algorithm>
#include <cmath>

namespace orv::render {

namespace {

// Clamped so that rectangles meant as "unbounded" stay within int.
double bounded(double v) { return std::clamp(v, -1e8, 1e8); }

// Edges that meet or cross give the all-zero rectangle, so empty results compare equal wherever
// they arose.
PixelRect fromEdges(int l, int t, int r, int b)
{
    if (r <= l || b <= t)
        return {};
    return { l, t, r - l, b - t };
}

}

PixelRect PixelRect::intersected(const PixelRect& o) const
{
    return fromEdges(std::max(x, o.x), std::max(y, o.y), std::min(right(), o.right()), std::min(bottom(), o.bottom()));
}

PixelRect PixelRect::united(const PixelRect& o) const
{
    // An empty rectangle still has a position, which would stretch the union if its edges took
    // part.
    if (o.isEmpty())
        return *this;
    if (isEmpty())
        return o;
    return fromEdges(std::min(x, o.x), std::min(y, o.y), std::max(right(), o.right()), std::max(bottom(), o.bottom()));
}

bool PixelRect::contains(const PixelRect& o) const
{
    if (o.isEmpty())
        return true;
    return !isEmpty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
}

PixelRect PixelRect::around(const engine::Rect& r)
{
    if (r.isEmpty())
        return {};
    // Rounding edges and not sizes lets neighbours that share an edge meet without gap or overlap.
    // A span from 10.2 to 10.4 becomes 10 to 10, which is empty.
    auto edge = [](double v) { return int(std::lround(bounded(v))); };
    return fromEdges(edge(r.x), edge(r.y), edge(r.right()), edge(r.bottom()));
}

PixelRect PixelRect::touched(const engine::Rect& r)
{
    if (r.isEmpty())
        return {};
    auto low = [](double v) { return int(std::floor(bounded(v))); };
    auto high = [](double v) { return int(std::ceil(bounded(v))); };
    // Rounds outwards: 0.4 to 2.6 becomes 0 to 3.
    return fromEdges(low(r.x), low(r.y), high(r.right()), high(r.bottom()));
}

PixelRect PixelRect::covered(const engine::Rect& r)
{
    if (r.isEmpty())
        return {};
    auto low = [](double v) { return int(std::floor(bounded(v))); };
    auto high = [](double v) { return int(std::ceil(bounded(v))); };
    // Rounds inwards: 0.4 to 2.6 becomes 1 to 2, while 0.2 to 0.8 gives crossed edges 1 and 0 and
    // so an empty rectangle.
    return fromEdges(high(r.x), high(r.y), low(r.right()), low(r.bottom()));
}

}
