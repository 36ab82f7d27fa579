/*
 * Collects filled shapes and lines in three slots and turns them into path data. fill() returns an
 * index that callers pass back to shade or detail that shape, and each line carries a rank that
 * tells which fills lie over it. resolve() merges a slot's fills of equal opacity into one path,
 * so painting order can't hide a covered line; it cuts the hidden stretches away by rank instead.
 * Appending and cropping therefore have to keep the ranks in step with the fills.
 */
#include "canvas.hpp"

#include "pathdata.hpp"

#include <algorithm>
#include <map>

namespace itemgen {

namespace {

double signedArea(const std::vector<Pt>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

// Fills of one slot share one path; with every contour turning the same way the nonzero rule
// paints their union.
Contour clockwise(const Contour& c)
{
    // With y pointing down, a positive area means clockwise on screen. A contour turning the other
    // way would cancel its overlap with its neighbours and leave a hole.
    if (signedArea(flatten(c, 2)) >= 0)
        return c;
    Contour r = c;
    std::reverse(r.v.begin(), r.v.end());
    return r;
}

} // namespace

int Canvas::fill(int slot, const Contour& c, double outline)
{
    int id = static_cast<int>(m_fills.size());
    m_fills.push_back({ c, slot, id });
    if (outline > 0)
        m_lines.push_back({ c, outline, slot, rankOf(id) });
    return id;
}

void Canvas::sheen(int slot, const Contour& c, double opacity)
{
    int id = static_cast<int>(m_fills.size());
    m_fills.push_back({ c, slot, id, opacity });
}

void Canvas::line(int slot, const Contour& c, double width)
{
    // The line ranks with the newest fill, as if that were in this slot, so only fills added later
    // or in higher slots cover it. After five fills, a line in slot 2 gets 2000004.
    m_lines.push_back({ c, width, slot, slot * 1000000L + static_cast<long>(m_fills.size()) - 1 });
}

void Canvas::detail(int owner, const Contour& c, double width)
{
    m_lines.push_back({ c, width, slotOf(owner), rankOf(owner) });
}

void Canvas::ink(int owner, const Contour& c)
{
    // Width 0 marks a filled shape, not a stroke. resolve() adds these whole, without cutting them
    // where later fills lie over them.
    m_lines.push_back({ c, 0, slotOf(owner), rankOf(owner), true, 1 });
}

void Canvas::shadeShape(int owner, const Contour& c, double opacity)
{
    m_lines.push_back({ c, 0, slotOf(owner), rankOf(owner), true, opacity });
}

void Canvas::shadow(int slot, const Contour& c, double opacity)
{
    m_lines.push_back({ c, 0, slot, slot * 1000000L + static_cast<long>(m_fills.size()) - 1, true, opacity });
}

void Canvas::shade(int owner, double depth)
{
    // The rim of the shape that faces away from the light, thinning to nothing where the
    // outline turns towards it.
    const Contour& c = m_fills[static_cast<size_t>(owner)].c;
    std::vector<Pt> p = flatten(clockwise(c), 3);
    size_t n = p.size();
    if (n < 3)
        return;
    Pt away = unit(Pt { 0.75, 1 });
    std::vector<double> w(n);
    std::vector<Pt> normal(n);
    for (size_t i = 0; i < n; ++i) {
        Pt t = p[(i + 1) % n] - p[(i + n - 1) % n];
        // Clockwise on screen: the outward normal is the tangent turned counter-clockwise.
        normal[i] = unit(Pt { t.y, -t.x });
        double f = dot(normal[i], away);
        // The width grows from 0 at 0.15 to the full depth at 1: for depth 4, a value of 0.575
        // gives 2.
        w[i] = f > 0.15 ? (f - 0.15) / 0.85 * depth : 0;
    }
    // Starting at a point without shade keeps a rim that passes index 0 in one piece. The loop
    // below ends on this same point, which closes the last run.
    size_t start = 0;
    while (start < n && w[start] > 0)
        ++start;
    if (start == n)
        return;
    std::vector<Pt> outer, inner;
    for (size_t k = 1; k <= n; ++k) {
        size_t i = (start + k) % n, prev = (start + k - 1) % n;
        if (w[i] > 0) {
            if (outer.empty())
                outer.push_back(p[prev]);
            outer.push_back(p[i]);
            inner.push_back(p[i] - normal[i] * w[i]);
        } else if (!outer.empty()) {
            outer.push_back(p[i]);
            // A run holds its shaded points plus an unshaded one at each end, where the rim tapers
            // off. Fewer than four means a single shaded point, too little to draw.
            if (outer.size() >= 4) {
                std::vector<Pt> poly = outer;
                poly.insert(poly.end(), inner.rbegin(), inner.rend());
                shadeShape(owner, Contour::poly(poly, true, false));
            }
            outer.clear();
            inner.clear();
        }
    }
}

void Canvas::transform(const Affine& m)
{
    for (auto& f : m_fills)
        f.c = transformed(f.c, m);
    double s = m.scaleFactor();
    // A stroke thinner than this is measured by librsvg as reaching to the origin.
    constexpr double kThinnest = 0.6;
    for (auto& l : m_lines) {
        l.c = transformed(l.c, m);
        // Zero has to stay zero, as inked shapes have no stroke. A 1.2 line scaled by 0.4 would be
        // 0.48 and is held at 0.6.
        if (l.width > 0)
            l.width = std::max(l.width * s, kThinnest);
    }
}

void Canvas::append(const Canvas& other)
{
    int base = static_cast<int>(m_fills.size());
    for (auto f : other.m_fills) {
        f.seq += base;
        m_fills.push_back(f);
    }
    for (auto l : other.m_lines) {
        // Fills and lines move up by the same amount, so the added drawing keeps its own order
        // and, within a slot, lies over what was here. Indices handed out by `other` need the same
        // shift to be used on this canvas.
        l.rank += base;
        m_lines.push_back(l);
    }
}

Canvas Canvas::cropped(const Box& b) const
{
    auto inside = [&](const Box& x) { return x.x0 >= b.x0 && x.x1 <= b.x1 && x.y0 >= b.y0 && x.y1 <= b.y1; };
    std::vector<Pt> window { { b.x0, b.y0 }, { b.x1, b.y0 }, { b.x1, b.y1 }, { b.x0, b.y1 } };
    // A cut shape is only ever seen small, in a thumbnail: straight pieces are smooth enough.
    auto cutArea = [&](const Contour& c) {
        return Contour::poly(clipConvex(flatten(clockwise(c), 3), window), true, true);
    };
    Canvas out;
    out.colours = colours;
    // Dropped fills leave their sequence numbers behind, so the outlines keep their ranks.
    for (const FillItem& f : m_fills) {
        Box fb = itemgen::bounds(f.c);
        if (!fb.overlaps(b))
            continue;
        FillItem kept = f;
        if (!inside(fb))
            kept.c = cutArea(f.c);
        if (kept.c.v.size() >= 3)
            out.m_fills.push_back(kept);
    }
    for (const LineItem& l : m_lines) {
        Box lb = itemgen::bounds(l.c);
        if (!lb.overlaps(b))
            continue;
        if (inside(lb)) {
            out.m_lines.push_back(l);
        } else if (l.inked) {
            LineItem kept = l;
            kept.c = cutArea(l.c);
            if (kept.c.v.size() >= 3)
                out.m_lines.push_back(kept);
        } else {
            // A stroke may leave the window and come back, giving several pieces. They stay open,
            // or the window's edge would be drawn as part of the outline.
            for (auto& piece : clipInside(flatten(l.c, 3), l.c.closed, b)) {
                LineItem kept = l;
                kept.c = Contour::poly(piece, false, true);
                out.m_lines.push_back(kept);
            }
        }
    }
    return out;
}

Box Canvas::bounds() const
{
    Box r;
    for (const FillItem& f : m_fills)
        r.add(itemgen::bounds(f.c));
    for (const LineItem& l : m_lines) {
        Box lb = itemgen::bounds(l.c);
        lb.grow(l.width / 2);
        r.add(lb);
    }
    return r;
}

Canvas::Resolved Canvas::resolve() const
{
    Resolved r;
    // Per slot, the opaque fills first, then each see-through sheen by its opacity.
    std::array<std::map<double, std::string, std::greater<>>, 3> fillData;
    std::vector<std::vector<Pt>> polys(m_fills.size());
    std::vector<Box> boxes(m_fills.size());
    for (size_t i = 0; i < m_fills.size(); ++i) {
        const FillItem& f = m_fills[i];
        // Slots count from 1 to 3; another number would index outside the array.
        appendContour(fillData[static_cast<size_t>(f.slot - 1)][f.opacity], clockwise(f.c));
        polys[i] = flatten(f.c, 6);
        for (Pt p : polys[i])
            boxes[i].add(p);
        r.box.add(boxes[i]);
    }
    for (size_t k = 0; k < 3; ++k)
        for (auto& [opacity, d] : fillData[k])
            r.fills[k].push_back({ d, 0, opacity });

    // Per slot: the shading and inked shapes by opacity, then the lines by width.
    std::array<std::map<double, std::string>, 3> inks, strokes;
    for (const LineItem& l : m_lines) {
        size_t k = static_cast<size_t>(l.slot - 1);
        Box lb = itemgen::bounds(l.c);
        lb.grow(l.width / 2);
        r.box.add(lb);
        if (l.inked) {
            appendContour(inks[k][l.opacity], l.c);
            continue;
        }
        std::vector<const std::vector<Pt>*> occluders;
        // Only opaque fills of higher rank hide a line, so it still shows through a sheen. The box
        // test spares the costly clipping where the two can't meet.
        for (size_t i = 0; i < m_fills.size(); ++i)
            if (m_fills[i].opacity >= 1 && rankOf(static_cast<int>(i)) > l.rank && boxes[i].overlaps(lb))
                occluders.push_back(&polys[i]);
        std::string& d = strokes[k][l.width];
        if (occluders.empty()) {
            appendContour(d, l.c);
            continue;
        }
        for (const auto& piece : clipOutside(flatten(l.c, 6), l.c.closed, occluders)) {
            // A closed outline that comes back uncut ends where it began; closing it again gives a
            // proper join there instead of two line ends.
            bool ring = l.c.closed && piece.size() > 2 && len(piece.front() - piece.back()) < 1e-6;
            appendPolyline(d, piece, ring);
        }
    }
    for (size_t k = 0; k < 3; ++k) {
        for (auto& [op, d] : inks[k])
            r.lines[k].push_back({ d, 0, op });
        // A line that is hidden completely still made an entry for its width, so empty data is
        // skipped.
        for (auto& [w, d] : strokes[k])
            if (!d.empty())
                r.lines[k].push_back({ d, w, 1 });
    }
    return r;
}

} // namespace itemgen
