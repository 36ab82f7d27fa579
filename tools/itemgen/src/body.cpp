#include <algorithm>
#include "body.hpp"

namespace itemgen {

Contour upperArm(const Pose& p, Side s, double g)
{
    const Limbs& l = p.side(s);
    LimbRadii r = radii(p);
    return capsule(l.shoulder, l.elbow, r.shoulder + g, r.elbow + g);
}

Contour forearm(const Pose& p, Side s, double g)
{
    const Limbs& l = p.side(s);
    LimbRadii r = radii(p);
    return capsule(l.elbow, l.wrist, r.elbow + g, r.wrist + g);
}

Contour thigh(const Pose& p, Side s, double g)
{
    const Limbs& l = p.side(s);
    LimbRadii r = radii(p);
    return capsule(l.hip, l.knee, r.hip + g, r.knee + g);
}

Contour shin(const Pose& p, Side s, double g)
{
    const Limbs& l = p.side(s);
    LimbRadii r = radii(p);
    return capsule(l.knee, l.ankle, r.knee + g, r.ankle + g);
}

Contour foot(const Pose& p, Side s, double g)
{
    const Limbs& l = p.side(s);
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

Contour neckShape(const Pose& p, double g)
{
    double k = p.head, w = 14.5 * k * p.bulk() + g;
    Pt n = p.neck;
    Contour c;
    c.add({ n.x - w, n.y - 32 }, true);
    c.add({ n.x + w, n.y - 32 }, true);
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
    Pt c = f.c + f.along * (z * 0.55) - f.across * (z * 0.55 * side);
    double ang = std::atan2(f.along.y, f.along.x) * 180 / kPi;
    return ellipse(c, z * 0.62 + g, z * 0.34 + g, ang + 20 * side);
}

Pt alongLimb(Pt a, Pt b, double ra, double rb, double t, double across)
{
    Pt d = unit(b - a), n = perp(d);
    return lerp(a, b, t) + n * (across * (ra + (rb - ra) * t));
}

} // namespace itemgen
