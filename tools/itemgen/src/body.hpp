// Body shapes shared by the skin and by everything worn over it, so that a sleeve or a boot
// fits the limb it covers in every pose.
#pragma once

#include "canvas.hpp"
#include "pose.hpp"

#include <vector>

namespace itemgen {

// One segment of a limb: from joint a (radius ra) to joint b (radius rb).
struct Segment {
    Pt a, b;
    double ra, rb;

    Pt dir() const { return unit(b - a); }
    double angle() const { return std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi; }
    double radius(double t) const { return ra + (rb - ra) * t; }
    // A point at fraction t along the segment, pushed across it by `across` radii grown by
    // `grow` (+ is the segment's clockwise side).
    Pt at(double t, double across, double grow = 0) const { return lerp(a, b, t) + perp(dir()) * (across * (radius(t) + grow)); }
    // +1 or -1: the side of the segment that faces away from the body on screen.
    double outwards(const Pose& p, Side s) const { return perp(dir()).x * p.dir(s) > 0 ? 1 : -1; }
    Contour capsule(double grow = 0) const { return itemgen::capsule(a, b, ra + grow, rb + grow); }
    Contour band(double t0, double t1, double grow, double bulge = 0.25) const { return itemgen::band(a, b, ra, rb, t0, t1, grow, bulge); }
};

Segment upperArmOf(const Pose& p, Side s);
Segment forearmOf(const Pose& p, Side s);
Segment thighOf(const Pose& p, Side s);
Segment shinOf(const Pose& p, Side s);

// A whole limb, from the start of `first` through the joint it shares with `second` to the end
// of `second`, between t0 and t1 (0 at the first joint, 1 at the middle one, 2 at the last),
// grown by g and flaring by up to `flare` more from the middle joint to t1. Its outline runs on
// unbroken round the middle joint; a rounded end is capped like a capsule, any other end is cut
// straight across the limb.
Contour limb(const Segment& first, const Segment& second, double t0, double t1, double g, bool roundStart, bool roundEnd, double flare = 0);

Contour foot(const Pose& p, Side s, double grow = 0);
Contour neckShape(const Pose& p, double grow = 0);
// The back of the fist, behind a held item.
Contour palm(const Pose& p, Side s, double grow = 0);
// The four fingers closed over the grip, from the pommel end to the business end.
std::vector<Contour> fingers(const Pose& p, Side s, double grow = 0);
Contour thumb(const Pose& p, Side s, double grow = 0);

// Pieces worn the same way on arms and legs.
// Cloth wrapped round a segment in `n` slanted turns from t0, `step` apart.
void wraps(Canvas& c, const Segment& seg, double t0, double step, int n, double grow);
// Guards over an elbow or a knee at `centre`, the limb running on at `ang` degrees.
enum class Guard { Cop, Spiked, Boss };
// `spike` points the spiked guard's spike; the boss carries a star in place of a round stud.
void jointGuard(Canvas& c, Guard g, Pt centre, double ang, double r, Pt spike = {}, bool starStud = false);
// Triangular spikes standing out from the segment's outer side at the given fractions.
void spikes(Canvas& c, const Segment& seg, double out, std::initializer_list<double> ts, double grow, double length);

} // namespace itemgen
