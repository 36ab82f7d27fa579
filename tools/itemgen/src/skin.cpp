// The bare body: pele holds the torso, neck, legs, arms and the backs of the fists; peled and
// pelee hold the fingers that close over a held item.
#include "body.hpp"
#include "parts.hpp"

namespace itemgen::parts {

namespace {

// Markings of the skin variants, on the visible stretch of a forearm.
void forearmMarks(const Segment& fore, int v, Canvas& c)
{
    switch (v) {
    case 2: // tattooed bands
        for (double t : { 0.42, 0.55 })
            c.fill(3, fore.band(t, t + 0.07, -0.5, 0.3), 0);
        c.fill(3, star(fore.at(0.72, 0), 6, 2.5, 4, -90), 0);
        break;
    case 3: // an old scar
        c.fill(2, ribbon({ fore.at(0.35, -0.6), fore.at(0.5, 0.1), fore.at(0.66, 0.6) }, { 0.3, 1.8, 0.3 }), 1.2);
        break;
    case 4: // war paint
        for (double t : { 0.4, 0.52, 0.64 })
            c.fill(3, Contour({ fore.at(t, -1.02), fore.at(t + 0.04, -1.02), fore.at(t + 0.02, 0.9) }, true, true), 0);
        break;
    case 5: // freckles
        for (int i = 0; i < 7; ++i)
            c.fill(2, circle(fore.at(0.3 + 0.07 * i, ((i * 37) % 11) / 6.0 - 0.9), 1.6), 0);
        break;
    case 6: // scales
        for (int i = 0; i < 6; ++i)
            c.fill(3, ellipse(fore.at(0.35 + 0.08 * (i / 2), i % 2 ? 0.35 : -0.35), 4.2, 3.2), 1.0);
        break;
    default: break;
    }
}

// The whole arm in one outline, shoulder to wrist, with the back of its fist.
void arm(const Pose& p, Side s, int v, Canvas& c)
{
    Segment upper = upperArmOf(p, s), fore = forearmOf(p, s);
    int a = c.fill(1, limb(upper, fore, 0, 2, 0, true, true));
    c.shade(a, 6);
    forearmMarks(fore, v, c);
    int h = c.fill(1, palm(p, s));
    c.shade(h, 4);
}

void closedFingers(const Pose& p, Side s, Canvas& c)
{
    for (const Contour& f : fingers(p, s))
        c.fill(1, f, 2.2);
    c.fill(1, thumb(p, s), 2.2);
}

void legs(const Pose& p, int v, Canvas& c)
{
    for (Side s : { Side::Right, Side::Left }) {
        Segment thigh = thighOf(p, s), shin = shinOf(p, s);
        int lg = c.fill(1, limb(thigh, shin, 0, 2, 0, true, true));
        c.shade(lg, 7);
        int ft = c.fill(1, foot(p, s));
        c.shade(ft, 4);
        if (v == 6)
            for (int i = 0; i < 4; ++i)
                c.fill(3, ellipse(shin.at(0.45 + 0.1 * i, i % 2 ? 0.3 : -0.3), 4.5, 3.4), 1.0);
    }
}

void torsoSkin(const Pose& p, int v, Canvas& c)
{
    Contour neck = neckShape(p);
    int n = c.fill(1, neck);
    // The shadow the chin throws on the neck, kept to the neck.
    Head h = head(p);
    c.shadeShape(n, Contour::poly(clipConvex(flatten(ellipse(h.at(0, 4), h.u(20), h.u(12)), 3), flatten(neck, 3)), true, false), 0.3);
    int t = c.fill(1, torsoOutline(p));
    c.shade(t, 9);
    TorsoSide r = torsoSide(p, Side::Right), l = torsoSide(p, Side::Left);
    // Collarbones and the middle of the chest.
    c.detail(t, Contour({ lerp(r.neckBase, r.shoulderTop, 0.15) + Pt { 0, 10 }, lerp(r.neckBase, r.shoulderTop, 0.7) + Pt { 0, 12 } }, false), 1.6);
    c.detail(t, Contour({ lerp(l.neckBase, l.shoulderTop, 0.15) + Pt { 0, 10 }, lerp(l.neckBase, l.shoulderTop, 0.7) + Pt { 0, 12 } }, false), 1.6);
    if (p.female) {
        for (double d : { -1.0, 1.0 })
            c.detail(t, Contour({ { p.cx + d * p.chestHalf * 0.85, p.chestY - 4 }, { p.cx + d * p.chestHalf * 0.45, p.chestY + 16 }, { p.cx + d * 5, p.chestY + 8 } }, false), 1.8);
    } else {
        for (double d : { -1.0, 1.0 })
            c.detail(t, Contour({ { p.cx + d * p.chestHalf * 0.8, p.chestY + 4 }, { p.cx + d * p.chestHalf * 0.35, p.chestY + 12 }, { p.cx + d * 4, p.chestY + 2 } }, false), 1.8);
        c.detail(t, Contour({ { p.cx, p.chestY + 24 }, { p.cx, p.waistY - 12 } }, false), 1.4);
    }
    c.fill(2, ellipse({ p.cx, p.waistY + 4 }, 2.5, 3.5), 1.2);
    if (v == 2)
        c.fill(3, star({ p.cx, p.chestY - 16 }, 9, 4, 5), 1.0);
    if (v == 4)
        for (double d : { -1.0, 1.0 })
            c.fill(3, Contour({ { p.cx + d * 20, p.chestY - 30 }, { p.cx + d * 48, p.chestY - 10 }, { p.cx + d * 44, p.chestY - 4 } }, true, true), 0);
}

} // namespace

void bareFist(const Pose& p, Side s, Canvas& c)
{
    c.colours = { pal::skin, pal::blush, pal::tattoo };
    int h = c.fill(1, palm(p, s));
    c.shade(h, 4);
    closedFingers(p, s, c);
}

void skin(const Pose& p, L layer, int v, Canvas& c)
{
    c.colours = { pal::skin, pal::blush, pal::tattoo };
    if (v == 3)
        c.colours[1] = 0xE8A890u;
    if (v == 6)
        c.colours[2] = 0x6AA84Au;
    if (layer == L::pele) {
        // The figure stands on the ground: a soft shadow under the feet, darker towards its
        // middle. It takes the outline colour of slot 3, the darkest of the skin's, and lies just
        // below the soles, as a shadow drawn in an outline layer lies over the skin's own fills.
        const Limbs& r = p.right;
        const Limbs& l = p.left;
        Pt ground { (r.ankle.x + l.ankle.x) / 2, std::max(r.ankle.y, l.ankle.y) + 20 };
        double spread = std::fabs(l.ankle.x - r.ankle.x) / 2 + 62;
        for (double f : { 1.0, 0.8, 0.6 })
            c.shadow(3, ellipse(ground, spread * f, 9 * f), 0.22);
        // The right arm hangs behind the torso in every pose, the left one in front of it.
        arm(p, Side::Right, v, c);
        legs(p, v, c);
        torsoSkin(p, v, c);
        arm(p, Side::Left, v, c);
        return;
    }
    closedFingers(p, sideOf(layer), c);
}

} // namespace itemgen::parts
