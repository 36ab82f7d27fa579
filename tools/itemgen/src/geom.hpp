// Plane geometry for the artwork: points, contours (smooth or sharp-cornered point lists that
// become cubic Bézier paths), and the few operations the drawing code needs.
#pragma once

#include <cmath>
#include <initializer_list>
#include <vector>

namespace itemgen {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x { 0 };
    double y { 0 };
};

inline Pt operator+(Pt a, Pt b) { return { a.x + b.x, a.y + b.y }; }
inline Pt operator-(Pt a, Pt b) { return { a.x - b.x, a.y - b.y }; }
inline Pt operator*(Pt a, double s) { return { a.x * s, a.y * s }; }
inline Pt operator*(double s, Pt a) { return { a.x * s, a.y * s }; }
inline double dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
inline double cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }
inline double len(Pt a) { return std::sqrt(dot(a, a)); }
inline Pt unit(Pt a)
{
    double l = len(a);
    return l > 1e-9 ? a * (1.0 / l) : Pt { 0, 0 };
}
// Perpendicular turned a quarter clockwise on screen (y grows downwards).
inline Pt perp(Pt a) { return { -a.y, a.x }; }
inline Pt lerp(Pt a, Pt b, double t) { return a + (b - a) * t; }
inline Pt polar(double deg, double r) { return { std::cos(deg * kPi / 180) * r, std::sin(deg * kPi / 180) * r }; }

// One vertex of a contour; a sharp vertex is a corner, the others are passed through smoothly.
struct Vtx {
    Pt p;
    bool sharp { false };
};

struct Contour {
    std::vector<Vtx> v;
    bool closed { true };

    Contour() = default;
    Contour(std::initializer_list<Pt> pts, bool isClosed = true, bool allSharp = false);
    static Contour poly(std::vector<Pt> pts, bool isClosed = true, bool allSharp = true);

    Contour& add(Pt p, bool sharp = false)
    {
        v.push_back({ p, sharp });
        return *this;
    }
    bool empty() const { return v.size() < 2; }
};

// An affine map x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a { 1 }, b { 0 }, c { 0 }, d { 1 }, e { 0 }, f { 0 };

    Pt operator()(Pt p) const { return { a * p.x + c * p.y + e, b * p.x + d * p.y + f }; }
    Affine operator*(const Affine& o) const; // this after o
    static Affine translate(Pt t) { return { 1, 0, 0, 1, t.x, t.y }; }
    static Affine scale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static Affine rotate(double deg);
    // Maps local (u along the axis, v across it) onto a frame at origin o whose u axis points at deg.
    static Affine frame(Pt o, double deg, double s = 1);
    double scaleFactor() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

Contour transformed(const Contour& c, const Affine& m);
Contour mirroredX(const Contour& c, double axisX);

struct Box {
    double x0 { 1e18 }, y0 { 1e18 }, x1 { -1e18 }, y1 { -1e18 };
    bool valid() const { return x0 <= x1 && y0 <= y1; }
    void add(Pt p);
    void add(const Box& b);
    void grow(double m);
    bool overlaps(const Box& o) const { return valid() && o.valid() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// Cubic segments of a contour: a Catmull-Rom spline through smooth vertices, straight lines
// into and out of sharp ones.
struct Cubic {
    Pt p0, c1, c2, p1;
    bool straight { false };
};
std::vector<Cubic> cubics(const Contour& c);

// The contour as a polyline; closed contours repeat no point.
std::vector<Pt> flatten(const Contour& c, int stepsPerSegment = 6);
Box bounds(const Contour& c);

bool insideNonzero(const std::vector<Pt>& poly, Pt p);

// The parts of a polyline that lie outside all of the given polygons.
std::vector<std::vector<Pt>> clipOutside(const std::vector<Pt>& line, bool closed,
    const std::vector<const std::vector<Pt>*>& polys);

// The parts of a polyline that lie inside the box.
std::vector<std::vector<Pt>> clipInside(const std::vector<Pt>& line, bool closed, const Box& b);

// Shapes. All are closed contours in absolute coordinates.
Contour ellipse(Pt c, double rx, double ry, double rotDeg = 0);
Contour circle(Pt c, double r);
Contour rect(Pt a, Pt b, bool rounded = false);
// A limb seen from the front: rounded ends of radius ra at a and rb at b.
Contour capsule(Pt a, Pt b, double ra, double rb);
// A band around a limb segment from t0 to t1 of (a, b), radius grown by `grow`; its ends bulge
// down the limb slightly so that it reads as wrapped around a cylinder.
Contour band(Pt a, Pt b, double ra, double rb, double t0, double t1, double grow, double bulge = 0.25);
Contour star(Pt c, double r0, double r1, int n, double rotDeg = -90);
// A tapered stroke-like shape along a polyline with widths at each point.
Contour ribbon(const std::vector<Pt>& spine, const std::vector<double>& halfWidths, bool sharpEnds = false);

} // namespace itemgen

namespace itemgen {
// The part of `subject` inside the convex polygon `clip` (Sutherland-Hodgman).
std::vector<Pt> clipConvex(const std::vector<Pt>& subject, const std::vector<Pt>& clip);
// The parts of polygon `poly` outside the circle (c, r), each closed along the circle's arc.
std::vector<std::vector<Pt>> minusCircle(const std::vector<Pt>& poly, Pt c, double r);
} // namespace itemgen
