// Head-relative drawing: shapes given in head units (origin at the neck joint, x to the
// viewer's right, the chin at y +4 and the crown at y -96) placed on a model's head.
#pragma once

#include "pose.hpp"

#include <vector>

namespace itemgen {

struct HeadPen {
    Head h;
    Pt at(double x, double y) const { return h.at(x, y); }
    double u(double v) const { return h.u(v); }
    Contour shape(std::initializer_list<Pt> pts, bool closed = true, bool sharp = false) const;
    Contour open(std::initializer_list<Pt> pts) const { return shape(pts, false, false); }
    // A closed shape symmetric about x = 0 from its right half, listed from top to bottom.
    Contour mirrored(std::initializer_list<Pt> half, bool sharpEnds = false) const;
    Contour ellipse(double x, double y, double rx, double ry, double rot = 0) const;
    // The same head-unit shape placed once for each side (d = +1 on the viewer's right).
    Contour flipX(const Contour& c) const;
};

inline HeadPen headPen(const Pose& p) { return { head(p) }; }

// The face outline in head units for variant v: cheek, jaw and chin half widths.
struct FaceShape {
    double cheek, jaw, chin, chinY, crown;
    bool square;
};
FaceShape faceShape(const Pose& p, int rostoVariant);

} // namespace itemgen
