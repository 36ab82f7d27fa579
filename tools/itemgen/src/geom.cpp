/*
 * Builds outlines from points and cuts them against other shapes. A Contour holds vertices flagged
 * sharp or smooth; cubics turns it into Bézier segments, and flatten samples those into the plain
 * polylines that the clipping functions take. The shape builders only place vertices and set
 * flags, so the run of a curve between two vertices is settled in cubics alone. Nothing is shared
 * between calls, and apart from Box, which updates itself, results come back as new objects.
 * Closed point lists leave the step from last point to first implicit, hence the indices taken
 * modulo n.
 */
#include "geom.hpp"

#include <algorithm>

namespace itemgen {

Contour::Contour(std::initializer_list<Pt> pts, bool isClosed, bool allSharp)
    : closed(isClosed)
{
    for (Pt p : pts)
        v.push_back({ p, allSharp });
}

// One flag serves all the points; a contour that mixes corners and smooth vertices is built with
// add instead.
Contour Contour::poly(std::vector<Pt> pts, bool isClosed, bool allSharp)
{
    Contour c;
    c.closed = isClosed;
    for (Pt p : pts)
        c.v.push_back({ p, allSharp });
    return c;
}

// The right-hand map acts first, so the order of factors matters: its translation (o.e, o.f) is
// itself turned and scaled by this map before e and f are added.
Affine Affine::operator*(const Affine& o) const
{
    return { a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
        a * o.e + c * o.f + e, b * o.e + d * o.f + f };
}

Affine Affine::rotate(double deg)
{
    double r = deg * kPi / 180, cs = std::cos(r), sn = std::sin(r);
    return { cs, sn, -sn, cs, 0, 0 };
}

// Read right to left: scale, then turn, then move. With o = (10, 20), deg = 90 and s = 2, the
// local point (1, 0) becomes (2, 0), then (0, 2), then (10, 22), which is downwards on screen.
Affine Affine::frame(Pt o, double deg, double s)
{
    // u runs along the direction deg, v a quarter turn clockwise from it.
    return translate(o) * rotate(deg) * scale(s, s);
}

Contour transformed(const Contour& c, const Affine& m)
{
    Contour r = c;
    for (Vtx& x : r.v)
        x.p = m(x.p);
    return r;
}

Contour mirroredX(const Contour& c, double axisX)
{
    Contour r = c;
    for (Vtx& x : r.v)
        x.p.x = 2 * axisX - x.p.x;
    // Reflection flips the direction in which the outline runs; reversing the vertices restores
    // it. The sharp flags travel with their points.
    std::reverse(r.v.begin(), r.v.end());
    return r;
}

// A fresh box is inside out (lows at 1e18, highs at -1e18), so the first point sets all four sides
// without a special case.
void Box::add(Pt p)
{
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
}

void Box::add(const Box& b)
{
    // An empty box still holds its 1e18 corners, and adding those would stretch this one over the
    // whole plane.
    if (!b.valid())
        return;
    add(Pt { b.x0, b.y0 });
    add(Pt { b.x1, b.y1 });
}

void Box::grow(double m)
{
    x0 -= m;
    y0 -= m;
    x1 += m;
    y1 += m;
}

// Each segment depends on up to four vertices: its two ends and one neighbour on either side.
// Fewer than two vertices give no segments.
std::vector<Cubic> cubics(const Contour& c)
{
    std::vector<Cubic> out;
    const auto& v = c.v;
    int n = static_cast<int>(v.size());
    if (n < 2)
        return out;
    int segs = c.closed ? n : n - 1;
    auto at = [&](int i) -> const Vtx& {
        if (c.closed)
            return v[static_cast<size_t>(((i % n) + n) % n)];
        return v[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    };
    // The ends of an open contour count as sharp because they lack a neighbour to take a tangent
    // from.
    auto endpointSharp = [&](int i) { return at(i).sharp || (!c.closed && (i <= 0 || i >= n - 1)); };
    for (int i = 0; i < segs; ++i) {
        const Vtx& a = at(i);
        const Vtx& b = at(i + 1);
        bool sa = endpointSharp(i), sb = endpointSharp(i + 1);
        Cubic k { a.p, a.p, b.p, b.p, sa && sb };
        if (!k.straight) {
            Pt d = b.p - a.p;
            // A smooth vertex has the tangent (next - previous) / 2, and a Bézier handle is a
            // third of the tangent, hence 1/6. With previous, a and b at x = -6, 0 and 6, c1 lies
            // at x = 2. A sharp end puts its handle a third of the way along the chord, so the
            // curve leaves the corner towards its neighbour.
            k.c1 = sa ? a.p + d * (1.0 / 3) : a.p + (b.p - at(i - 1).p) * (1.0 / 6);
            k.c2 = sb ? b.p - d * (1.0 / 3) : b.p - (at(i + 2).p - a.p) * (1.0 / 6);
        }
        out.push_back(k);
    }
    return out;
}

static Pt bez(const Cubic& k, double t)
{
    double u = 1 - t;
    return k.p0 * (u * u * u) + k.c1 * (3 * u * u * t) + k.c2 * (3 * u * t * t) + k.p1 * (t * t * t);
}

// Straight segments add just their end point and curved ones add `steps` points, so the result has
// no fixed length. Each segment leaves out its own start, which the one before has already added.
std::vector<Pt> flatten(const Contour& c, int steps)
{
    std::vector<Pt> out;
    auto ks = cubics(c);
    if (ks.empty())
        return out;
    out.push_back(ks.front().p0);
    for (const Cubic& k : ks) {
        if (k.straight) {
            out.push_back(k.p1);
            continue;
        }
        for (int s = 1; s <= steps; ++s)
            out.push_back(bez(k, static_cast<double>(s) / steps));
    }
    // The last segment of a closed contour ends on the first point again; dropping it keeps a
    // zero-length edge out of the loops that wrap around.
    if (c.closed && out.size() > 1)
        out.pop_back();
    return out;
}

// Boxes the points of a four-step flattening rather than the exact curve. A contour with fewer
// than two vertices leaves the box invalid, which Box::add and overlaps treat as absent.
Box bounds(const Contour& c)
{
    Box b;
    for (Pt p : flatten(c, 4))
        b.add(p);
    return b;
}

// Counts the edges that pass p on one side, +1 or -1 by direction. In the square (0,0), (4,0),
// (4,4), (0,4) the point (2,2) counts only the edge at x = 4, giving 1. Overlapping loops of the
// same direction add up instead of cancelling, so their overlap stays inside.
bool insideNonzero(const std::vector<Pt>& poly, Pt p)
{
    int wn = 0;
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Pt a = poly[i], b = poly[(i + 1) % n];
        // One end is tested with <= and the other with >, so a vertex level with p is not counted
        // for both of its edges, and horizontal edges never count.
        if (a.y <= p.y) {
            if (b.y > p.y && cross(b - a, p - a) > 0)
                ++wn;
        } else if (b.y <= p.y && cross(b - a, p - a) < 0) {
            --wn;
        }
    }
    return wn != 0;
}

// Cuts each segment wherever it meets a polygon edge, then tests the middle of each piece. For a
// segment from x = 0 to 10 crossing a square between 4 and 6, the cuts are 0, 0.4, 0.6 and 1, and
// the runs 0 to 4 and 6 to 10 remain.
std::vector<std::vector<Pt>> clipOutside(const std::vector<Pt>& line, bool closed,
    const std::vector<const std::vector<Pt>*>& polys)
{
    std::vector<std::vector<Pt>> out;
    std::vector<Pt> cur;
    size_t n = line.size();
    size_t segs = closed ? n : n - 1;
    auto flush = [&] {
        if (cur.size() >= 2)
            out.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < segs; ++i) {
        Pt p = line[i], q = line[(i + 1) % n];
        Pt d = q - p;
        std::vector<double> ts { 0, 1 };
        for (const auto* poly : polys) {
            size_t m = poly->size();
            for (size_t j = 0; j < m; ++j) {
                Pt a = (*poly)[j], b = (*poly)[(j + 1) % m];
                Pt e = b - a;
                double den = cross(d, e);
                // Parallel edges have no single meeting point, and dividing by den would blow up.
                if (std::fabs(den) < 1e-12)
                    continue;
                // Solves p + d*t = a + e*u: t is the position along the line's segment, u along
                // the polygon's edge.
                double t = cross(a - p, e) / den;
                double u = cross(a - p, d) / den;
                if (t > 0 && t < 1 && u >= 0 && u <= 1)
                    ts.push_back(t);
            }
        }
        std::sort(ts.begin(), ts.end());
        for (size_t k = 0; k + 1 < ts.size(); ++k) {
            double t0 = ts[k], t1 = ts[k + 1];
            // A cut through a shared corner is found on both edges. The sliver between the two is
            // skipped without ending the current run.
            if (t1 - t0 < 1e-9)
                continue;
            // No polygon edge is crossed between neighbouring cuts, so the midpoint speaks for the
            // whole piece.
            Pt mid = p + d * ((t0 + t1) / 2);
            bool hidden = false;
            for (const auto* poly : polys)
                if (insideNonzero(*poly, mid)) {
                    hidden = true;
                    break;
                }
            if (hidden) {
                flush();
                continue;
            }
            if (cur.empty())
                cur.push_back(p + d * t0);
            cur.push_back(p + d * t1);
        }
    }
    flush();
    // A closed line that was never cut, or cut only once, may have its first and last runs
    // joining at the start point: stitch them back into one.
    if (closed && out.size() >= 2) {
        Pt a = out.back().back(), b = out.front().front();
        if (len(a - b) < 1e-6) {
            // The first run continues the last one, so it goes on the end, minus its first point,
            // which is already there.
            out.back().insert(out.back().end(), out.front().begin() + 1, out.front().end());
            out.erase(out.begin());
        }
    }
    return out;
}

std::vector<std::vector<Pt>> clipInside(const std::vector<Pt>& line, bool closed, const Box& b)
{
    std::vector<std::vector<Pt>> out;
    std::vector<Pt> cur;
    size_t n = line.size();
    if (n < 2)
        return out;
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        Pt p = line[i], d = line[(i + 1) % n] - p;
        // Liang-Barsky: narrow [t0, t1] by each of the four edges.
        double t0 = 0, t1 = 1;
        bool visible = true;
        // den is the speed towards the edge and num the distance left before it. A negative den
        // means the segment is coming in, which raises t0; a positive one means it is going out,
        // which lowers t1. For x from -5 to 15 in a box from 0 to 10, t runs from 5/20 = 0.25 to
        // 15/20 = 0.75.
        auto edge = [&](double den, double num) {
            if (std::fabs(den) < 1e-12) {
                visible = visible && num >= 0;
                return;
            }
            double t = num / den;
            if (den < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        };
        edge(-d.x, p.x - b.x0);
        edge(d.x, b.x1 - p.x);
        edge(-d.y, p.y - b.y0);
        edge(d.y, b.y1 - p.y);
        if (!visible || t0 >= t1) {
            if (cur.size() >= 2)
                out.push_back(cur);
            cur.clear();
            continue;
        }
        // t0 above 0 means this segment enters from outside, so it cannot continue the earlier
        // run.
        if (cur.empty() || t0 > 0) {
            if (cur.size() >= 2)
                out.push_back(cur);
            cur = { p + d * t0 };
        }
        cur.push_back(p + d * t1);
        // The segment leaves the box here, so the run ends even if the next segment comes back in.
        if (t1 < 1) {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (cur.size() >= 2)
        out.push_back(cur);
    // A closed line cut open joins its last run to its first at the start point.
    if (closed && out.size() >= 2 && len(out.back().back() - out.front().front()) < 1e-6) {
        out.back().insert(out.back().end(), out.front().begin() + 1, out.front().end());
        out.erase(out.begin());
    }
    return out;
}

Contour ellipse(Pt c, double rx, double ry, double rotDeg)
{
    Contour e;
    Affine m = Affine::translate(c) * Affine::rotate(rotDeg);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        // Catmull-Rom through 8 points undershoots a circle slightly; push the points out a bit.
        double k = 1.012;
        // For a circle of radius 100 the vertices land at 101.2 and the curve midway between them
        // at about 100.3; without the factor it would dip to about 99.2 there.
        e.add(m(Pt { std::cos(a) * rx * k, std::sin(a) * ry * k }));
    }
    return e;
}

Contour circle(Pt c, double r) { return ellipse(c, r, r); }

Contour rect(Pt a, Pt b, bool rounded)
{
    if (!rounded)
        return Contour({ a, { b.x, a.y }, b, { a.x, b.y } }, true, true);
    // The corner takes a fifth of the shorter side. Its two ends are sharp, which keeps the sides
    // straight, and one smooth vertex between them rounds it: for a 10 by 20 box r is 2 and that
    // vertex sits 0.6 in from both sides.
    double r = std::min(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) * 0.2;
    double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    Contour c;
    c.add({ x0 + r, y0 }, true).add({ x1 - r, y0 }, true).add({ x1 - r * 0.3, y0 + r * 0.3 }).add({ x1, y0 + r }, true);
    c.add({ x1, y1 - r }, true).add({ x1 - r * 0.3, y1 - r * 0.3 }).add({ x1 - r, y1 }, true);
    c.add({ x0 + r, y1 }, true).add({ x0 + r * 0.3, y1 - r * 0.3 }).add({ x0, y1 - r }, true);
    c.add({ x0, y0 + r }, true).add({ x0 + r * 0.3, y0 + r * 0.3 });
    return c;
}

// Goes down one side, round b, up the other side and round a. The 0.7 is roughly the cosine of 45
// degrees and sets the diagonal points on the round end. If a and b coincide, unit returns zero
// and the shape collapses to a point.
Contour capsule(Pt a, Pt b, double ra, double rb)
{
    Pt d = unit(b - a), n = perp(d);
    Contour c;
    c.add(a + n * ra);
    c.add(b + n * rb);
    c.add(b + n * (rb * 0.7) + d * (rb * 0.7));
    c.add(b + d * rb);
    c.add(b - n * (rb * 0.7) + d * (rb * 0.7));
    c.add(b - n * rb);
    c.add(a - n * ra);
    c.add(a - n * (ra * 0.7) - d * (ra * 0.7));
    c.add(a - d * ra);
    c.add(a + n * (ra * 0.7) - d * (ra * 0.7));
    return c;
}

Contour band(Pt a, Pt b, double ra, double rb, double t0, double t1, double grow, double bulge)
{
    Pt d = unit(b - a), n = perp(d);
    Pt p0 = lerp(a, b, t0), p1 = lerp(a, b, t1);
    // The radius follows the limb's taper before grow is added: from 10 to 6, a band starting at
    // t0 = 0.25 has r0 = 9 + grow.
    double r0 = ra + (rb - ra) * t0 + grow, r1 = ra + (rb - ra) * t1 + grow;
    Contour c;
    c.add(p0 + n * r0, true);
    c.add(p1 + n * r1, true);
    c.add(p1 + d * (r1 * bulge));
    c.add(p1 - n * r1, true);
    c.add(p0 - n * r0, true);
    // This end bulges towards b as well, so both edges curve the same way.
    c.add(p0 + d * (r0 * bulge));
    return c;
}

Contour star(Pt c, double r0, double r1, int n, double rotDeg)
{
    Contour s;
    // Outer and inner points alternate every 180 / n degrees, 36 for five points, with r0 on the
    // even ones.
    for (int i = 0; i < 2 * n; ++i)
        s.add(c + polar(rotDeg + i * 180.0 / n, i % 2 ? r1 : r0), true);
    return s;
}

// Walks one side of the spine forwards and the other back, with an end piece between. hw needs one
// entry for each spine point.
Contour ribbon(const std::vector<Pt>& spine, const std::vector<double>& hw, bool sharpEnds)
{
    Contour c;
    size_t n = spine.size();
    if (n < 2)
        return c;
    std::vector<Pt> normals(n);
    for (size_t i = 0; i < n; ++i) {
        Pt t = i == 0 ? spine[1] - spine[0] : i == n - 1 ? spine[n - 1] - spine[n - 2] : spine[i + 1] - spine[i - 1];
        normals[i] = perp(unit(t));
    }
    auto end = [&](size_t i, Pt outward) {
        // A width near zero ends in a single corner, so the ribbon runs to a point.
        if (hw[i] < 0.05)
            c.add(spine[i], true);
        else if (sharpEnds) {
            // The first end is crossed from the minus to the plus side and the last from plus to
            // minus; without the sign switch the outline would cross itself.
            c.add(spine[i] + normals[i] * (i == 0 ? -hw[i] : hw[i]), true);
            c.add(spine[i] - normals[i] * (i == 0 ? -hw[i] : hw[i]), true);
        } else {
            c.add(spine[i] + normals[i] * (i == 0 ? -hw[i] : hw[i]));
            c.add(spine[i] + outward * (hw[i] * 0.9));
            c.add(spine[i] - normals[i] * (i == 0 ? -hw[i] : hw[i]));
        }
    };
    end(0, unit(spine[0] - spine[1]));
    for (size_t i = 1; i + 1 < n; ++i)
        c.add(spine[i] + normals[i] * hw[i]);
    end(n - 1, unit(spine[n - 1] - spine[n - 2]));
    // The test lowers i before the body runs, so this visits n - 2 down to 1 and leaves both ends
    // to `end`.
    for (size_t i = n - 1; i-- > 1;)
        c.add(spine[i] - normals[i] * hw[i]);
    return c;
}

} // namespace itemgen

namespace itemgen {

// Trims the subject by one clip edge after another, each pass working on what the last one left.
// Points on an edge count as inside, and the result is empty when nothing remains.
std::vector<Pt> clipConvex(const std::vector<Pt>& subject, const std::vector<Pt>& clip)
{
    // Orientation of the clip polygon decides which side of each edge is inside.
    double area = 0;
    for (size_t i = 0; i < clip.size(); ++i)
        area += cross(clip[i], clip[(i + 1) % clip.size()]);
    double sgn = area >= 0 ? 1 : -1;
    std::vector<Pt> out = subject;
    for (size_t i = 0; i < clip.size() && !out.empty(); ++i) {
        Pt a = clip[i], b = clip[(i + 1) % clip.size()];
        auto inside = [&](Pt p) { return sgn * cross(b - a, p - a) >= 0; };
        std::vector<Pt> in = out;
        out.clear();
        for (size_t j = 0; j < in.size(); ++j) {
            Pt p = in[j], q = in[(j + 1) % in.size()];
            bool ip = inside(p), iq = inside(q);
            if (ip)
                out.push_back(p);
            // The edge changes sides, so the crossing point is added. From (-2, 5) to (8, 5)
            // against an edge on x = 0, the fraction is 0.2 and the point (0, 5).
            if (ip != iq) {
                double den = cross(q - p, b - a);
                if (std::fabs(den) > 1e-12)
                    out.push_back(p + (q - p) * (cross(a - p, b - a) / den));
            }
        }
    }
    return out;
}

// Starts at a vertex in the circle so that each outside run is met whole, from entry to exit. With
// no such vertex the polygon comes back unchanged; with all of them inside, the result is empty.
std::vector<std::vector<Pt>> minusCircle(const std::vector<Pt>& poly, Pt c, double r)
{
    std::vector<std::vector<Pt>> out;
    size_t n = poly.size();
    auto outside = [&](Pt p) { return len(p - c) > r; };
    size_t start = n;
    for (size_t i = 0; i < n; ++i)
        if (!outside(poly[i])) {
            start = i;
            break;
        }
    if (start == n)
        return { poly };
    auto crossing = [&](Pt p, Pt q) {
        // Where segment p-q meets the circle, by bisection (one end is in, one out).
        double lo = 0, hi = 1;
        bool pOut = outside(p);
        // Thirty halvings narrow the crossing to about a billionth of the segment.
        for (int k = 0; k < 30; ++k) {
            double mid = (lo + hi) / 2;
            if (outside(lerp(p, q, mid)) == pOut)
                lo = mid;
            else
                hi = mid;
        }
        return lerp(p, q, (lo + hi) / 2);
    };
    std::vector<Pt> run;
    for (size_t k = 1; k <= n; ++k) {
        Pt prev = poly[(start + k - 1) % n], p = poly[(start + k) % n];
        if (outside(p)) {
            if (run.empty())
                run.push_back(crossing(prev, p));
            run.push_back(p);
        } else if (!run.empty()) {
            Pt exitPt = crossing(prev, p);
            run.push_back(exitPt);
            // Close along the arc from the exit back to the entry, the way that stays inside.
            double a0 = std::atan2(exitPt.y - c.y, exitPt.x - c.x);
            double a1 = std::atan2(run.front().y - c.y, run.front().x - c.x);
            double sweep = a1 - a0;
            while (sweep > kPi)
                sweep -= 2 * kPi;
            while (sweep < -kPi)
                sweep += 2 * kPi;
            // The shorter arc is tried first. Its middle, drawn slightly into the circle, must lie
            // in the polygon; otherwise the arc goes the other way round, for example -270 degrees
            // in place of 90.
            Pt mid = c + polar((a0 + sweep / 2) * 180 / kPi, r * 0.98);
            if (!insideNonzero(poly, mid))
                sweep = sweep > 0 ? sweep - 2 * kPi : sweep + 2 * kPi;
            for (int s = 1; s < 8; ++s)
                run.push_back(c + polar((a0 + sweep * s / 8) * 180 / kPi, r));
            out.push_back(run);
            run.clear();
        }
    }
    return out;
}

} // namespace itemgen
