// Body shapes shared by the skin and by everything worn over it, so that a sleeve or a boot
// fits the limb it covers in every pose.
#pragma once

#include "pose.hpp"

#include <vector>

namespace itemgen {

Contour upperArm(const Pose& p, Side s, double grow = 0);
Contour forearm(const Pose& p, Side s, double grow = 0);
Contour thigh(const Pose& p, Side s, double grow = 0);
Contour shin(const Pose& p, Side s, double grow = 0);
Contour foot(const Pose& p, Side s, double grow = 0);
Contour neckShape(const Pose& p, double grow = 0);
// The back of the fist, behind a held item.
Contour palm(const Pose& p, Side s, double grow = 0);
// The four fingers closed over the grip, from the pommel end to the business end.
std::vector<Contour> fingers(const Pose& p, Side s, double grow = 0);
Contour thumb(const Pose& p, Side s, double grow = 0);

// A point at fraction t along a limb segment, pushed across it by `across` radii (+ is the
// segment's clockwise side).
Pt alongLimb(Pt a, Pt b, double ra, double rb, double t, double across);

} // namespace itemgen
