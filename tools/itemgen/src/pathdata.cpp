#include "pathdata.hpp"

#include "colour.hpp"

#include <cmath>

namespace itemgen {

std::string hex(Rgb c)
{
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        s += digits[(c >> shift) & 0xF];
    return s;
}

void appendNumber(std::string& out, double v)
{
    long t = std::lround(v * 10);
    if (t < 0) {
        out += '-';
        t = -t;
    }
    out += std::to_string(t / 10);
    if (t % 10)
        out += '.', out += static_cast<char>('0' + t % 10);
}

namespace {

// Numbers are written relative to the previous point, which roughly halves their length.
struct Pen {
    std::string& out;
    Pt at {};
    long ax { 0 }, ay { 0 }; // the pen in tenths, so that rounding never accumulates

    void num(long tenths, bool first)
    {
        if (!first && tenths >= 0)
            out += ' ';
        appendNumber(out, tenths / 10.0);
    }
    void pair(Pt p, bool first)
    {
        long x = std::lround(p.x * 10), y = std::lround(p.y * 10);
        num(x - ax, first);
        num(y - ay, false);
        ax = x;
        ay = y;
    }
    void moveTo(Pt p)
    {
        long x = std::lround(p.x * 10), y = std::lround(p.y * 10);
        out += 'M';
        num(x, true);
        num(y, false);
        ax = x;
        ay = y;
    }
    // Control points of one segment are relative to its start.
    void curve(const Cubic& k)
    {
        long sx = ax, sy = ay;
        out += 'c';
        auto rel = [&](Pt p, bool first) {
            long x = std::lround(p.x * 10), y = std::lround(p.y * 10);
            num(x - sx, first);
            num(y - sy, false);
            return std::pair { x, y };
        };
        rel(k.c1, true);
        rel(k.c2, false);
        auto [ex, ey] = rel(k.p1, false);
        ax = ex;
        ay = ey;
    }
    void lineTo(Pt p)
    {
        out += 'l';
        pair(p, true);
    }
};

} // namespace

namespace {

// librsvg measures a stroked path as reaching to the origin when all its points lie on one
// straight line (its fill encloses nothing), which would mislead anything that sizes a layer by
// its ink. Such a subpath is written with a joint a tenth of a unit (the files' resolution) off
// the line; one straight segment is split first to have that joint.
bool onOneLine(const std::vector<Pt>& pts)
{
    Pt a = pts.front(), d = unit(pts.back() - a);
    if (len(d) < 0.5)
        return true;
    for (Pt p : pts)
        if (std::fabs(cross(d, p - a)) >= 0.05)
            return false;
    return true;
}

Pt offTheLine(const std::vector<Pt>& pts)
{
    Pt d = unit(pts.back() - pts.front());
    return len(d) < 0.5 ? Pt { 0.1, 0.1 } : perp(d) * 0.1;
}

std::vector<Cubic> keepOffOneLine(std::vector<Cubic> ks)
{
    if (ks.size() == 1) {
        const Cubic& k = ks.front();
        auto mid = [](Pt a, Pt b) { return lerp(a, b, 0.5); };
        Pt ab = mid(k.p0, k.c1), bc = mid(k.c1, k.c2), cd = mid(k.c2, k.p1);
        Pt abc = mid(ab, bc), bcd = mid(bc, cd), m = mid(abc, bcd);
        ks = { { k.p0, ab, abc, m, k.straight }, { m, bcd, cd, k.p1, k.straight } };
    }
    std::vector<Pt> pts;
    for (const Cubic& k : ks)
        pts.insert(pts.end(), { k.p0, k.c1, k.c2, k.p1 });
    if (onOneLine(pts)) {
        Pt nudge = offTheLine(pts);
        Cubic& before = ks[ks.size() / 2 - 1];
        Cubic& after = ks[ks.size() / 2];
        before.p1 = before.p1 + nudge;
        before.c2 = before.c2 + nudge;
        after.p0 = before.p1;
        after.c1 = after.c1 + nudge;
    }
    return ks;
}

} // namespace

void appendContour(std::string& out, const Contour& c)
{
    // A segment that starts and ends on the same tenth is dropped: librsvg measures a path with
    // such a segment as reaching to the origin.
    auto tenth = [](Pt a, Pt b) { return std::lround(a.x * 10) == std::lround(b.x * 10) && std::lround(a.y * 10) == std::lround(b.y * 10); };
    std::vector<Cubic> ks;
    for (const Cubic& k : cubics(c))
        if (!tenth(k.p0, k.p1))
            ks.push_back(k);
    if (ks.empty())
        return;
    if (!c.closed)
        ks = keepOffOneLine(ks);
    Pen pen { out };
    pen.moveTo(ks.front().p0);
    for (size_t i = 0; i < ks.size(); ++i) {
        const Cubic& k = ks[i];
        if (k.straight) {
            if (c.closed && i + 1 == ks.size())
                break; // closing the path draws this line
            pen.lineTo(k.p1);
        } else {
            pen.curve(k);
        }
    }
    if (c.closed)
        out += 'z';
}

void appendPolyline(std::string& out, const std::vector<Pt>& line, bool closed)
{
    if (line.size() < 2)
        return;
    std::vector<Pt> pts = line;
    if (pts.size() == 2 && !closed)
        pts.insert(pts.begin() + 1, lerp(pts[0], pts[1], 0.5));
    if (!closed && onOneLine(pts))
        pts[pts.size() / 2] = pts[pts.size() / 2] + offTheLine(pts);
    Pen pen { out };
    pen.moveTo(pts.front());
    out += 'l';
    bool first = true;
    for (size_t i = 1; i < pts.size(); ++i) {
        pen.pair(pts[i], first);
        first = false;
    }
    if (closed)
        out += 'z';
}

} // namespace itemgen
