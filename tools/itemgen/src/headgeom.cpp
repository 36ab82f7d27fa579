/*
 * Turns points and sizes given in head units into contours on the posed head through at() and u(),
 * and picks the face proportions for a variant.
 */
#include "headgeom.hpp"

#include <algorithm>

namespace itemgen {

Contour HeadPen::shape(std::initializer_list<Pt> pts, bool closed, bool sharp) const
{
    Contour c;
    c.closed = closed;
    for (Pt p : pts)
        c.add(at(p.x, p.y), sharp);
    return c;
}

Contour HeadPen::mirrored(std::initializer_list<Pt> half, bool sharpEnds) const
{
    std::vector<Pt> pts(half);
    Contour c;
    // An end point on the axis stays smooth even with sharpEnds; the way back skips axis points,
    // so four points with one at x 0 give seven.
    for (size_t i = 0; i < pts.size(); ++i)
        c.add(at(pts[i].x, pts[i].y), sharpEnds && (i == 0 || i + 1 == pts.size()) && pts[i].x != 0);
    for (size_t i = pts.size(); i-- > 0;) {
        if (pts[i].x == 0)
            continue; // on the axis: already placed
        c.add(at(-pts[i].x, pts[i].y), sharpEnds && (i == 0 || i + 1 == pts.size()));
    }
    return c;
}

Contour HeadPen::ellipse(double x, double y, double rx, double ry, double rot) const
{
    return itemgen::ellipse(at(x, y), u(rx), u(ry), rot);
}

Contour HeadPen::flipX(const Contour& c) const { return mirroredX(c, h.joint.x); }

FaceShape faceShape(const Pose& p, int v)
{
    static const FaceShape shapes[] = {
        { 44, 35, 15, 4, 96, false },  // 1 even
        { 45, 41, 24, 4, 95, true },   // 2 square jaw
        { 47, 39, 17, 2, 94, false },  // 3 round
        { 40, 31, 13, 8, 98, false },  // 4 long
        { 46, 29, 8, 6, 96, false },   // 5 heart
        { 48, 45, 28, 4, 93, true },   // 6 broad, tusked
        { 44, 38, 20, 5, 96, true },   // 7 strong chin
        { 42, 31, 14, 5, 97, false },  // 8 gaunt
    };
    // Out-of-range variants clamp to 1 or 8. For a female pose variant 2's chin goes from 24 to
    // 19, while variant 5's stays at the floor of 8.
    FaceShape f = shapes[std::clamp(v, 1, 8) - 1];
    if (p.female) {
        f.jaw -= 4;
        f.chin = std::max(8.0, f.chin - 5);
        f.square = false;
    }
    return f;
}

} // namespace itemgen
