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

// librsvg reports an ink rectangle reaching to the origin for a subpath of a single segment,
// which would mislead anything that sizes a layer by it; such subpaths are written as two.
std::vector<Cubic> splitSingle(std::vector<Cubic> ks)
{
    if (ks.size() != 1)
        return ks;
    const Cubic& k = ks.front();
    auto mid = [](Pt a, Pt b) { return lerp(a, b, 0.5); };
    Pt ab = mid(k.p0, k.c1), bc = mid(k.c1, k.c2), cd = mid(k.c2, k.p1);
    Pt abc = mid(ab, bc), bcd = mid(bc, cd), m = mid(abc, bcd);
    return { { k.p0, ab, abc, m, k.straight }, { m, bcd, cd, k.p1, k.straight } };
}

} // namespace

void appendContour(std::string& out, const Contour& c)
{
    auto ks = cubics(c);
    if (ks.empty())
        return;
    if (!c.closed)
        ks = splitSingle(ks);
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
