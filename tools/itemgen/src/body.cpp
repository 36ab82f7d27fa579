/*
 * Builds the outlines of limbs, feet, neck and hands from a pose, and draws guards, wraps and
 * spikes on a canvas to go with them. The segment builders pair neighbouring joints with their
 * radii, and limb(), wraps() and spikes() measure their points from such segments. A growth added
 * to the pose's own sizes lets skin and clothing follow the same curves. The hand shapes all start
 * from one fist, so they turn together with the grip.
 */
#include "body.hpp"

#include <algorithm>

namespace itemgen {

// The elbow and its radius end this segment and start the forearm, as the knee does for thigh and
// shin. limb() counts on that: at the middle joint it reads only the first segment's end and
// radius.
Segment upperArmOf(const Pose& p, Side s) { return { p.side(s).shoulder, p.side(s).elbow, radii(p).shoulder, radii(p).elbow }; }

Segment forearmOf(const Pose& p, Side s) { return { p.side(s).elbow, p.side(s).wrist, radii(p).elbow, radii(p).wrist }; }

Segment thighOf(const Pose& p, Side s) { return { p.side(s).hip, p.side(s).knee, radii(p).hip, radii(p).knee }; }

Segment shinOf(const Pose& p, Side s) { return { p.side(s).knee, p.side(s).ankle, radii(p).knee, radii(p).ankle }; }

Contour limb(const Segment& first, const Segment& second, double t0, double t1, double g, bool roundStart, bool roundEnd, double flare)
{
    // Across the middle joint the limb keeps its width along the bisector of the two segments'
    // normals, so the outer side bends round and the inner one folds.
    Pt n1 = perp(first.dir()), n2 = perp(second.dir());
    Pt nj = unit(n1 + n2);
    // A right-angle bend has a dot product of about 0.71, so the joint is drawn 1.41 times as wide
    // along the bisector. The floor of 0.6 caps this at about 1.67, or a tightly folded limb would
    // grow a long point.
    double stretch = 1 / std::max(0.6, dot(nj, n1));
    // The flare is zero at the middle joint and full at t1: with g 2, flare 6 and t1 2, t 1.5
    // gives 5. Testing t1 > 1 first keeps the divisor above zero.
    auto grown = [&](double t) { return t > 1 && t1 > 1 ? g + flare * (t - 1) / (t1 - 1) : g; };
    auto side = [&](double t, double sgn) {
        if (std::fabs(t - 1) < 1e-9)
            return first.b + nj * (sgn * (first.rb + g) * stretch);
        return t < 1 ? first.at(t, sgn, g) : second.at(t - 1, sgn, grown(t));
    };
    auto along = [&](double t) { return t < 1 ? first.dir() : second.dir(); };
    auto centre = [&](double t) { return t <= 1 ? lerp(first.a, first.b, t) : lerp(second.a, second.b, t - 1); };
    auto radius = [&](double t) { return (t <= 1 ? first.radius(t) : second.radius(t - 1)) + grown(t); };
    // Samples within 0.05 of an end are left out, so points don't bunch up there: 0 to 1.5 gives
    // 0, 0.5, 1 and a single 1.5.
    std::vector<double> ts { t0 };
    for (double k : { 0.5, 1.0, 1.5 })
        if (k > t0 + 0.05 && k < t1 - 0.05)
            ts.push_back(k);
    ts.push_back(t1);

    Contour c;
    // The outline runs down the positive side, round the end, back up the negative side and round
    // the start. The caps list their points in that order too; reversed, the outline would cross
    // itself.
    for (size_t i = 0; i < ts.size(); ++i)
        c.add(side(ts[i], 1), (i == 0 && !roundStart) || (i + 1 == ts.size() && !roundEnd));
    if (roundEnd) {
        Pt e = centre(t1), d = along(t1), n = perp(d);
        double r = radius(t1);
        c.add(e + d * (r * 0.7) + n * (r * 0.7)).add(e + d * r).add(e + d * (r * 0.7) - n * (r * 0.7));
    }
    for (size_t i = ts.size(); i-- > 0;)
        c.add(side(ts[i], -1), (i == 0 && !roundStart) || (i + 1 == ts.size() && !roundEnd));
    if (roundStart) {
        Pt e = centre(t0), d = along(t0), n = perp(d);
        double r = radius(t0);
        c.add(e - d * (r * 0.7) - n * (r * 0.7)).add(e - d * r).add(e - d * (r * 0.7) + n * (r * 0.7));
    }
    return c;
}

void jointGuard(Canvas& c, Guard g, Pt e, double ang, double r, Pt spike, bool starStud)
{
    switch (g) {
    case Guard::Cop: {
        // A domed plate on a wing that wraps round the joint. The app paints slot 1 under slot 2,
        // so the wing leaves the plate's place open.
        int a = c.fill(1, circle(e, r + 4));
        // The wing is longer than the plate but, for r above 3, narrower, so the circle cuts it
        // into two pieces, one on each side of the limb. For r 10 its half axes are 21 and 10.5
        // against a hole of radius 14.
        for (const auto& piece : minusCircle(flatten(ellipse(e, r + 11, (r + 11) * 0.5, ang + 90), 5), e, r + 4))
            c.fill(2, Contour::poly(piece, true, false), 1.8);
        c.shade(a, 4);
        c.detail(a, Contour({ e + polar(ang + 180, r + 1), e + polar(ang, r + 1) }, false), 1.4);
        c.fill(3, circle(e, 3.4), 1.2);
        break;
    }
    case Guard::Spiked: {
        int a = c.fill(1, ellipse(e, r + 6, r + 4, ang + 90));
        c.shade(a, 4);
        Pt side = perp(unit(spike)) * 6;
        c.fill(3, Contour({ e + side, e + spike, e - side }, true, true), 1.8);
        break;
    }
    case Guard::Boss: {
        int a = c.fill(1, circle(e, r + 5));
        c.shade(a, 4);
        c.fill(2, circle(e, r - 1.5), 1.6);
        c.fill(3, starStud ? star(e, 8, 3.5, 4) : circle(e, 4), 1.4);
        break;
    }
    }
}

void wraps(Canvas& c, const Segment& seg, double t0, double step, int n, double grow)
{
    for (int i = 0; i < n; ++i) {
        double q = t0 + i * step;
        // The positive side starts 0.07 further along, which gives the slant. Each turn is 0.075
        // wide on both sides, so a smaller step makes turns overlap. Nothing stops the last one
        // from running past the joint.
        c.fill(1, Contour({ seg.at(q, -1, grow), seg.at(q + 0.07, 1, grow), seg.at(q + 0.145, 1, grow), seg.at(q + 0.075, -1, grow) }, true, true), 1.6);
    }
}

void spikes(Canvas& c, const Segment& seg, double out, std::initializer_list<double> ts, double grow, double length)
{
    Pt d = seg.dir(), n = perp(d);
    for (double q : ts) {
        Pt base = seg.at(q, out, grow);
        c.fill(3, Contour({ base - d * 6, base + n * (out * length) + d * (length * 0.12), base + d * 6 }, true, true), 1.6);
    }
}

Contour foot(const Pose& p, Side s, double g)
{
    const Limbs& l = p.side(s);
    // The toe's sign mirrors the x offsets, so one list of points serves feet turned either way.
    // Mirroring also flips the winding, which the reversal at the end undoes.
    double t = l.toe, b = p.bulk();
    Pt a = l.ankle;
    Contour c;
    c.add({ a.x - t * (11 * b + g), a.y - 6 - g });
    c.add({ a.x - t * (13 * b + g), a.y + 14 });
    c.add({ a.x - t * (8 * b + g * 0.7), a.y + 25 * b + g }, false);
    c.add({ a.x + t * 14 * b, a.y + 27 * b + g });
    c.add({ a.x + t * (36 * b + g), a.y + 25 * b + g * 0.7 });
    c.add({ a.x + t * (38 * b + g * 1.1), a.y + 16 * b });
    c.add({ a.x + t * (22 * b), a.y + 5 * b - g });
    c.add({ a.x + t * (11 * b + g), a.y - 6 - g });
    if (t < 0)
        std::reverse(c.v.begin(), c.v.end());
    return c;
}

// Sizes that must survive the fitting are divided by bodyScale first: with head and bulk 1 and a
// scale of 0.8, the half width is 18.125 here and 14.5 once fitted. `g` is not divided, so it
// scales with the body.
Contour neckShape(const Pose& p, double g)
{
    // The head is not fitted with the body: the neck keeps the head's width once fitted.
    double k = p.head, w = 14.5 * k * p.bulk() / p.bodyScale + g;
    Pt n = p.neck;
    // The top leans to where the head stands once the body is fitted, and hides under the jaw.
    double top = n.x + p.headShift / p.bodyScale, topY = n.y + (p.headDrop - 32) / p.bodyScale;
    Contour c;
    c.add({ top - w, topY }, true);
    c.add({ top + w, topY }, true);
    c.add({ n.x + w + 1, n.y + 10 });
    c.add({ n.x + w + 7, n.y + 30 }, true);
    c.add({ n.x - w - 7, n.y + 30 }, true);
    c.add({ n.x - w - 1, n.y + 10 });
    return c;
}

Contour palm(const Pose& p, Side s, double g)
{
    Fist f = fist(p, s);
    const Limbs& l = p.side(s);
    double z = f.size + g;
    Affine m = Affine::frame(f.c, std::atan2(f.along.y, f.along.x) * 180 / kPi);
    Contour c;
    // The heel of the hand runs into the wrist.
    Pt wrist = l.wrist;
    c.add(m({ -z * 1.05, -z * 0.6 }));
    c.add(m({ -z * 0.8, -z * 1.0 }));
    c.add(m({ z * 0.5, -z * 1.05 }));
    c.add(m({ z * 1.05, -z * 0.7 }));
    c.add(m({ z * 1.1, z * 0.3 }));
    c.add(m({ z * 0.8, z * 1.0 }));
    c.add(m({ -z * 0.6, z * 1.0 }));
    c.add(m({ -z * 1.1, z * 0.4 }));
    (void)wrist;
    return c;
}

std::vector<Contour> fingers(const Pose& p, Side s, double g)
{
    Fist f = fist(p, s);
    double z = f.size;
    Affine m = Affine::frame(f.c, std::atan2(f.along.y, f.along.x) * 180 / kPi);
    // The knuckles face the viewer; the fingers lie on the side of the fist away from the body.
    double side = p.dir(s) * (f.across.x >= 0 ? 1 : -1);
    std::vector<Contour> out;
    for (int i = 0; i < 4; ++i) {
        double u0 = -z * 0.95 + i * z * 0.47, u1 = u0 + z * 0.47;
        double v0 = -z * 0.35 * side, v1 = z * 1.0 * side;
        // Sorting the ends keeps the point order the same for both hands: for size 20 the span is
        // -7 to 20, or -20 to 7 when side is negative.
        double lo = std::min(v0, v1), hi = std::max(v0, v1);
        Contour c;
        double um = (u0 + u1) / 2;
        c.add(m({ u0 - g, lo }), false);
        c.add(m({ um, lo - g }));
        c.add(m({ u1 + g, lo }), false);
        c.add(m({ u1 + g * 0.5, hi - 2 }));
        c.add(m({ um, hi + g }));
        c.add(m({ u0 - g * 0.5, hi - 2 }));
        out.push_back(c);
    }
    return out;
}

Contour thumb(const Pose& p, Side s, double g)
{
    Fist f = fist(p, s);
    double z = f.size;
    double side = p.dir(s) * (f.across.x >= 0 ? 1 : -1);
    // `side` must be worked out as in fingers(): subtracting here puts the thumb towards the body,
    // and the tilt below mirrors with it.
    Pt c = f.c + f.along * (z * 0.55) - f.across * (z * 0.55 * side);
    double ang = std::atan2(f.along.y, f.along.x) * 180 / kPi;
    return ellipse(c, z * 0.62 + g, z * 0.34 + g, ang + 20 * side);
}

} // namespace itemgen
