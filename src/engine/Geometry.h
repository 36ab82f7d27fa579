/*
 * Supplies the plain value types used for measuring, placing and hit testing. Rectangles are an
 * origin plus an extent, and a width or height at or below zero means empty, which the rectangle
 * operations treat as covering nothing. Maps are composed with operator*, applied with map or
 * mapRect and undone with inverted, whose result is a true inverse only while invertible() holds.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace orv::engine {

struct Point {
    double x { 0 };
    double y { 0 };
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width { 0 };
    double height { 0 };
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x { 0 };
    double y { 0 };
    double width { 0 };
    double height { 0 };

    bool isEmpty() const { return width <= 0 || height <= 0; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Left and top edges count as inside, right and bottom do not: with x 0 and width 10, 0 is in
    // and 10 is out.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    bool intersects(const Rect& o) const
    {
        return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }

    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect united(const Rect& o) const
    {
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return { l, t, r - l, b - t };
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A 2-D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    double a { 1 }, b { 0 }, c { 0 }, d { 1 }, tx { 0 }, ty { 0 };

    static Affine translation(double x, double y) { return { 1, 0, 0, 1, x, y }; }
    static Affine scaling(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }

    // (this * o) applies o first, then this.
    Affine operator*(const Affine& o) const
    {
        // Order matters: translation(10, 0) * scaling(2, 2) takes x = 3 to 16, while the swapped
        // product takes it to 26.
        return { a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty };
    }
    Point map(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    Rect mapRect(const Rect& r) const
    {
        if (r.isEmpty())
            return {};
        // All four corners are mapped, since a negative scale or a shear changes which one is
        // leftmost: {0, 0, 10, 5} under scaling(-2, 1) gives {-20, 0, 20, 5}.
        Point p[4] = { map({ r.x, r.y }), map({ r.right(), r.y }), map({ r.x, r.bottom() }), map({ r.right(), r.bottom() }) };
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x), t = std::min(t, q.y), rr = std::max(rr, q.x), bb = std::max(bb, q.y);
        }
        return { l, t, rr - l, bb - t };
    }
    double determinant() const { return a * d - b * c; }
    bool invertible() const { return std::abs(determinant()) > 1e-12; }
    Affine inverted() const
    {
        double det = determinant();
        // A map that flattens the plane has no inverse; the all-zero map returned instead sends
        // every point to the origin.
        if (std::abs(det) <= 1e-12)
            return { 0, 0, 0, 0, 0, 0 };
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return { ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty) };
    }
    // The larger of the two axis scale factors: the scale a leaf is rasterised at.
    double maxScale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }
};

}
