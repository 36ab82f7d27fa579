// Everything worn below the waist: trousers, over-trousers (with their back part), knee
// pieces, footwear and shin pieces.
#include "body.hpp"
#include "parts.hpp"

#include <algorithm>

namespace itemgen::parts {

namespace {

// The seat of a pair of trousers, from the waist to the crotch.
Contour seat(const Pose& p, double g)
{
    // The figure's right side has the smaller x, so the margin g is subtracted there and added on
    // the left. The top edge lies 35% of the way from waist to hip: with the waist at y 100 and
    // the hip at 140 it is at 114. The side points use the same 0.35, so the corners fit the
    // torso's slope.
    TorsoSide r = torsoSide(p, Side::Right), l = torsoSide(p, Side::Left);
    double top = p.waistY + (p.hipY - p.waistY) * 0.35;
    double t = 0.35;
    Pt rw = lerp(r.waist, r.hip, t), lw = lerp(l.waist, l.hip, t);
    Contour c;
    c.add({ rw.x - g, top }, true).add({ p.cx, top + 2 }).add({ lw.x + g, top }, true).add({ l.hip.x + g, l.hip.y }).add({ l.legOuter.x + g, l.legOuter.y + 10 }).add({ p.cx, p.crotchY + g + 4 }).add({ r.legOuter.x - g, r.legOuter.y + 10 }).add({ r.hip.x - g, r.hip.y });
    return c;
}

// Draws both legs in one call, unlike the knee, foot and shin pieces, which are drawn for one side
// at a time. The Warrior and Mage themes replace the whole colour set chosen from the theme's
// leather and cloth.
void calca(const Pose& p, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    c.colours = { t.leather2 == pal::darkLeather ? 0x6A5A48u : t.cloth2, t.cloth1, t.trim };
    if (p.theme == Theme::Warrior)
        c.colours = { 0x5A4E44u, 0x8A7A66u, t.trim };
    if (p.theme == Theme::Mage)
        c.colours = { 0x4A4060u, 0x7A70A0u, t.trim };
    // Lengths count along both segments, 0 to 1 on the thigh and 1 to 2 on the shin: 0.75 ends
    // above the knee and 1.88 a little short of the ankle.
    double len = v == 2 ? 0.75 : 1.88;
    // The margin around the leg: 1.5 is close fitting, 7 is loose, and only variant 3 also flares.
    double g = v == 4 ? 1.5 : (v == 3 ? 7 : 3.5);
    double flare = v == 3 ? 8 : 0;
    // The seat goes under the legs, so that of its lower edge only the crotch between them shows.
    int st = c.fill(1, seat(p, 4));
    c.shade(st, 6);
    for (Side s : { Side::Right, Side::Left }) {
        Segment thigh = thighOf(p, s), shin = shinOf(p, s);
        int leg = c.fill(1, limb(thigh, shin, 0, len, g, true, false, flare));
        c.shade(leg, 7);
        switch (v) {
        case 3:
            c.fill(2, shin.band(0.8, 0.9, 5), 1.8);
            break;
        case 5:
            // The extra 0.2 over the leg's own margin lets the stripes reach its edges, so no
            // sliver of the base colour is left at the sides.
            for (double q : { 0.25, 0.6 })
                c.fill(2, thigh.band(q, q + 0.12, g + 0.2, 0.15), 0);
            for (double q : { 0.15, 0.5 })
                c.fill(2, shin.band(q, q + 0.14, g + 0.2, 0.15), 0);
            break;
        case 6: {
            // The patch sits 72% of the way down the thigh and stays upright however the leg is
            // turned. Its stitching is the same rectangle drawn 3 units further in on each side.
            Pt k = lerp(thigh.a, thigh.b, 0.72);
            int patch = c.fill(2, rect(k + Pt { -12, -10 }, k + Pt { 10, 12 }, false), 1.8);
            c.detail(patch, rect(k + Pt { -9, -7 }, k + Pt { 7, 9 }, false), 1);
            break;
        }
        case 7:
            // Each line crosses from one side of the leg to the other while moving 0.18 down it.
            // The two ends choose their segment separately, because a line can span the knee: the
            // one from q = 0.98 starts on the thigh and ends at 0.16 of the shin.
            for (double q = 0.1; q < 1.6; q += 0.22)
                c.detail(leg, Contour({ q < 1 ? thigh.at(q, -0.9) : shin.at(q - 1, -0.9),
                    q + 0.18 < 1 ? thigh.at(q + 0.18, 0.9) : shin.at(q + 0.18 - 1, 0.9) }, false), 1.3);
            break;
        case 8:
            c.fill(2, shin.band(0.62, 0.86, g + 2), 2);
            break;
        default: break;
        }
    }
    // Comes after the theme choices above, so variant 4 has this first colour in each theme.
    if (v == 4)
        c.colours[0] = 0x3A3A44u;
}

// Draws the front or the back part of one garment, depending on back. Both parts compute the same
// top, half width and hem from the pose, which is what keeps them aligned although they go to
// different layers.
void overTrousers(const Pose& p, int v, bool back, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    c.colours = { t.metal, t.leather1, t.trim };
    double top = p.waistY + (p.hipY - p.waistY) * 0.4;
    double hw = p.hipHalf + 8;
    // The mean of both knees gives one level hem even when the legs are bent differently.
    double knee = (p.right.knee.y + p.left.knee.y) / 2;
    // How far from the middle a skirt reaches on one side at height y: its own flare, or past
    // the leg's outer edge there, so that a wide stance never pokes out through its sides.
    auto reach = [&](Side s, double y, double own) {
        Segment thigh = thighOf(p, s), shin = shinOf(p, s);
        // y grows downwards, so a height at or above the knee is looked up on the thigh and a
        // lower one on the shin.
        const Segment& seg = y <= thigh.b.y ? thigh : shin;
        // The divisor is at least 1, so a segment that lies flat or points upwards cannot cause a
        // division by zero. The clamp makes a height beyond the segment use its nearest end.
        double f = std::clamp((y - seg.a.y) / std::max(seg.b.y - seg.a.y, 1.0), 0.0, 1.0);
        // A leg axis 40 from the middle with radius 14 needs 60 including the 6 of slack, so a
        // flare of 55 would be widened to 60.
        double leg = std::fabs(lerp(seg.a, seg.b, f).x - p.cx) + seg.radius(f) + 6;
        return std::max(own, leg);
    };
    auto skirt = [&](double hem, double spread) {
        // The side point halfway down gets only 40% of the spread, so the sides curve outwards
        // towards the hem. Each side calls reach on its own, so a leg set wide on one side widens
        // that side alone.
        double mid = (top + hem) / 2;
        Contour k;
        k.add({ p.cx - hw + 4, top }, true).add({ p.cx, top + 3 }).add({ p.cx + hw - 4, top }, true);
        k.add({ p.cx + reach(Side::Left, mid, hw + spread * 0.4), mid }).add({ p.cx + reach(Side::Left, hem, hw + spread), hem }, true);
        k.add({ p.cx, hem + 6 });
        k.add({ p.cx - reach(Side::Right, hem, hw + spread), hem }, true).add({ p.cx - reach(Side::Right, mid, hw + spread * 0.4), mid });
        return k;
    };
    switch (v) {
    case 2:
        if (back)
            break;
        // The lower row (i = 1) is filled first, so that the upper plates lie over it. The rows
        // are 26 apart and the plates longer than that, which leaves an overlap of 10.
        for (double d : { -1.0, 1.0 })
            for (int i = 1; i >= 0; --i) {
                double y = top + 6 + i * 26;
                Contour plate;
                plate.add({ p.cx + d * 6, y }, true).add({ p.cx + d * (hw + 6), y - 2 }, true).add({ p.cx + d * (hw + 10), y + 34 }, true).add({ p.cx + d * 10, y + 36 }, true);
                int pl = c.fill(1, plate);
                c.shade(pl, 4);
                c.fill(3, circle({ p.cx + d * (hw * 0.5 + 8), y + 8 }, 2.6), 1.2);
            }
        break;
    case 3: {
        c.colours = { t.cloth1, t.cloth2, t.trim };
        double hem = knee - 10;
        Contour flap;
        flap.add({ p.cx - 24, top }, true).add({ p.cx + 24, top }, true).add({ p.cx + 28, hem }, true).add({ p.cx, hem + 8 }).add({ p.cx - 28, hem }, true);
        if (back) {
            // The back flap is the front outline moved down by 6, so its hem hangs just below the
            // front one.
            Contour bf = transformed(flap, Affine::translate({ 0, 6 }));
            int b = c.fill(2, bf);
            c.shade(b, 4);
            break;
        }
        int f = c.fill(1, flap);
        c.shade(f, 5);
        // The lower edge repeats the flap's own hem points; change the two together or the trim
        // will stand off the cloth.
        c.fill(2, Contour({ { p.cx - 28, hem - 10 }, { p.cx + 28, hem - 10 }, { p.cx + 28, hem }, { p.cx, hem + 8 }, { p.cx - 28, hem } }, true, false), 1.8);
        c.fill(3, circle({ p.cx, top + 26 }, 5), 1.4);
        break;
    }
    case 4:
    case 5:
    case 6: {
        c.colours = { v == 6 ? 0x3E6A4Au : t.cloth1, t.cloth2, t.trim };
        // The long skirt (5) ends 12 above the lower of the two ankles, the larger y; the short
        // ones end 24 above the mean knee.
        double hem = v == 5 ? std::max(p.right.ankle.y, p.left.ankle.y) - 12 : knee - 24;
        double spread = v == 5 ? 44 : 22;
        if (back) {
            if (v == 6)
                break;
            // The back is 4 shorter and flares 6 less than the front, which tucks it in behind the
            // front's hem. Variant 6 has no back part.
            int b = c.fill(2, skirt(hem - 4, spread - 6));
            c.shade(b, 6);
            break;
        }
        int s = c.fill(1, skirt(hem, spread));
        c.shade(s, 8);
        if (v == 5) {
            c.detail(s, Contour({ { p.cx - 30, top + 40 }, { p.cx - 40, hem } }, false), 1.6);
            c.detail(s, Contour({ { p.cx + 30, top + 40 }, { p.cx + 40, hem } }, false), 1.6);
            // Same arguments as the hem corners inside skirt, so the trim ends exactly where the
            // cloth does, even where a wide stance has pushed a side out.
            double rx = reach(Side::Right, hem, hw + spread), lx = reach(Side::Left, hem, hw + spread);
            c.fill(2, Contour({ { p.cx - rx + 4, hem - 12 }, { p.cx, hem - 6 }, { p.cx + lx - 4, hem - 12 }, { p.cx + lx, hem }, { p.cx, hem + 6 }, { p.cx - rx, hem } }, true, false), 1.8);
        }
        if (v == 6) {
            // The pleats fan out towards the hem: a line with x = 40 starts 36 from the middle and
            // ends 50 from it.
            for (double x = -hw; x <= hw; x += 14)
                c.detail(s, Contour({ { p.cx + x * 0.9, top + 8 }, { p.cx + x * 1.25, hem } }, false), 1.4);
            c.fill(2, Contour({ { p.cx - hw - 4, top + 26 }, { p.cx + hw + 4, top + 26 }, { p.cx + hw + 8, top + 32 }, { p.cx - hw - 8, top + 32 } }, true, true), 0);
            int sp = c.fill(3, Contour({ { p.cx - 12, top + 8 }, { p.cx + 12, top + 8 }, { p.cx + 14, top + 40 }, { p.cx, top + 46 }, { p.cx - 14, top + 40 } }, true, false));
            c.shade(sp, 3);
        }
        if (v == 4) {
            // The reaches are worked out again from the same hem and spread, as for variant 5, but
            // the trim is 8 high at the sides instead of 12.
            double rx = reach(Side::Right, hem, hw + spread), lx = reach(Side::Left, hem, hw + spread);
            c.fill(2, Contour({ { p.cx - rx + 2, hem - 8 }, { p.cx, hem - 2 }, { p.cx + lx - 2, hem - 8 }, { p.cx + lx, hem }, { p.cx, hem + 6 }, { p.cx - rx, hem } }, true, false), 1.8);
        }
        break;
    }
    default: break;
    }
}

void knee(const Pose& p, Side s, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    Segment thigh = thighOf(p, s), shin = shinOf(p, s);
    c.colours = { t.metal, t.leather1, t.trim };
    // The guard's centre is the top of the shin moved 2 units along the thigh's direction, and its
    // size comes from the shin's radius at that end.
    Pt k = shin.a + thigh.dir() * 2;
    double r = shin.ra, ang = shin.angle();
    switch (v) {
    case 2:
        jointGuard(c, Guard::Cop, k, ang, r);
        break;
    case 3: {
        c.colours = { t.leather1, t.leather2, t.trim };
        int a = c.fill(1, ellipse(k, r + 5, r + 7, ang));
        c.shade(a, 4);
        c.fill(2, shin.band(0.05, 0.12, 4), 1.6);
        break;
    }
    case 4:
        // The spike stands up over the kneecap, leaning the way the shin faces.
        jointGuard(c, Guard::Spiked, k, ang, r, perp(shin.dir()) * (p.dir(s) * 4) + Pt { 0, -30 });
        break;
    case 5:
        c.colours = { pal::cloth, t.leather2, t.trim };
        // A negative start lies above the top of the shin, so one band wraps above the joint, from
        // -0.1 to -0.01, and the other below it, from 0.04 to 0.13.
        for (double q : { -0.1, 0.04 })
            c.fill(1, shin.band(q, q + 0.09, 4.5), 1.8);
        break;
    case 6:
        jointGuard(c, Guard::Boss, k, ang, r + 1, {}, true);
        break;
    default: break;
    }
}

// Offsets along the foot are multiplied by toe, whose sign decides which way the foot points, and
// most sizes by the body's bulk, so one set of numbers serves both feet and different builds.
void footwear(const Pose& p, Side s, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    const Limbs& l = p.side(s);
    Segment shin = shinOf(p, s);
    c.colours = { t.leather1, t.leather2, t.trim };
    // Runs from t0 on the shin down to the ankle, so a smaller t0 means a taller boot.
    auto shaft = [&](double t0, double g) { return shin.band(t0, 1.0, g, 0.1); };
    auto sole = [&](double g) {
        Contour f = foot(p, s, g);
        return f;
    };
    double toe = l.toe;
    Pt a = l.ankle;
    double b = p.bulk();
    switch (v) {
    case 1:
    case 4:
    case 7: {
        if (v == 7)
            c.colours = { 0x8A6A4Au, pal::fur, t.trim };
        // Variant 4 starts 8% down the shin, the others at 62%. The foot is filled afterwards in
        // the same slot, so it covers the shaft's lower end.
        int sh = c.fill(1, shaft(v == 4 ? 0.08 : 0.62, 4));
        c.shade(sh, 5);
        int f = c.fill(1, sole(3));
        c.shade(f, 4);
        // The sole strip. With b and toe at 1 it runs from 17 behind the ankle to 41 in front of
        // it and from 22 to 31 below it.
        c.fill(2, Contour({ { a.x - toe * (14 * b + 3), a.y + 22 * b }, { a.x + toe * (38 * b + 3), a.y + 22 * b }, { a.x + toe * (38 * b + 2), a.y + 28 * b + 3 }, { a.x - toe * (10 * b + 3), a.y + 28 * b + 3 } }, true, false), 1.8);
        // Must equal the start of the shaft above, as the cuff and the fur are placed from it.
        double top = v == 4 ? 0.08 : 0.62;
        if (v == 4)
            c.fill(2, shin.band(top - 0.04, top + 0.1, 6, 0.15), 2);
        if (v == 7) {
            Contour fur;
            Pt c0 = lerp(l.knee, l.ankle, top);
            // Nine points zigzag evenly from -(rb + 12) to +(rb + 12) around the shin's axis; the
            // odd ones are sharp and 12 lower than the even ones. The two points added after the
            // loop close the shape at the bottom.
            for (int i = 0; i <= 8; ++i)
                fur.add(c0 + Pt { -shin.rb - 12 + i * (shin.rb + 12) / 4.0, (i % 2 ? 10.0 : -2.0) }, i % 2 == 1);
            fur.add(c0 + Pt { shin.rb + 10, 20 }).add(c0 + Pt { -shin.rb - 10, 20 });
            c.fill(2, fur, 2);
        }
        if (v == 1)
            c.fill(3, rect(a + Pt { toe * 2 - 4, -4 }, a + Pt { toe * 2 + 4, 4 }, false), 1.2);
        break;
    }
    case 2: {
        int f = c.fill(1, sole(2.5));
        c.shade(f, 4);
        c.fill(2, Contour({ { a.x - toe * (12 * b + 2), a.y + 23 * b }, { a.x + toe * (38 * b + 2), a.y + 23 * b }, { a.x + toe * (37 * b + 2), a.y + 28 * b + 2.5 }, { a.x - toe * (9 * b + 2), a.y + 28 * b + 2.5 } }, true, false), 1.6);
        c.fill(3, circle({ a.x + toe * 16 * b, a.y + 8 * b }, 3.5), 1.2);
        break;
    }
    case 3: {
        c.fill(2, Contour({ { a.x - toe * (12 * b + 2), a.y + 24 * b }, { a.x + toe * (38 * b + 2), a.y + 23 * b }, { a.x + toe * (38 * b + 1), a.y + 28 * b + 3 }, { a.x - toe * (9 * b + 2), a.y + 28 * b + 3 } }, true, false), 1.6);
        for (double q : { 0.2, 0.55 }) {
            // With b and toe at 1 the straps start 2 and 16 in front of the ankle and slant 10
            // forward. They end at 25 below it, inside the sole strip, so no gap shows.
            Pt p0 { a.x + toe * (q * 40 * b - 6), a.y + 2 + q * 10 }, p1 { a.x + toe * (q * 40 * b + 4), a.y + 25 * b };
            c.fill(1, ribbon({ p0, p1 }, { 2.4, 2.4 }), 1.4);
        }
        c.fill(1, shin.band(0.86, 0.93, 2, 0.1), 1.6);
        break;
    }
    case 5: {
        c.colours = { t.cloth1, t.cloth2, t.trim };
        Contour shoe = sole(2.5);
        // Stretch the toe into a curl.
        Contour k;
        k.add({ a.x - toe * (13 * b + 2), a.y - 4 }).add({ a.x - toe * (14 * b + 2), a.y + 18 }).add({ a.x - toe * 6, a.y + 28 * b + 2 }).add({ a.x + toe * 30 * b, a.y + 28 * b + 2 }).add({ a.x + toe * (52 * b), a.y + 18 * b }).add({ a.x + toe * (58 * b), a.y + 2 }, true).add({ a.x + toe * (44 * b), a.y + 10 * b }).add({ a.x + toe * 18 * b, a.y + 2 }).add({ a.x + toe * (12 * b + 2), a.y - 6 });
        // A negative toe mirrors the outline and so turns its direction round; reversing the
        // points gives both feet the same direction again.
        if (toe < 0)
            std::reverse(k.v.begin(), k.v.end());
        int f = c.fill(1, k);
        c.shade(f, 4);
        // Sits on the sharp tip of the curl and has to follow that point if it moves.
        c.fill(3, circle({ a.x + toe * 58 * b, a.y + 2 }, 4), 1.4);
        c.fill(2, shin.band(0.88, 0.98, 3, 0.1), 1.6);
        (void)shoe;
        break;
    }
    case 6: {
        c.colours = { t.metal, pal::darkSteel, t.trim };
        int sh = c.fill(1, shaft(0.66, 4.5));
        c.shade(sh, 4);
        int f = c.fill(1, sole(3.5));
        c.shade(f, 4);
        for (int i = 0; i < 3; ++i) {
            double x = 8 + i * 9;
            c.detail(f, Contour({ { a.x + toe * x * b, a.y + 4 + i }, { a.x + toe * (x + 4) * b, a.y + 27 * b } }, false), 1.6);
        }
        // Covers the shaft's upper edge at 0.66 and stands 1 further out than the shaft.
        c.fill(2, shin.band(0.62, 0.7, 5.5, 0.1), 1.6);
        break;
    }
    case 8: {
        c.colours = { pal::cloth, t.leather2, t.trim };
        int f = c.fill(1, sole(1.5));
        c.shade(f, 3);
        // The four wrappings start 9 apart, from 10 behind the ankle, and each slants 12 forward
        // on its way down, all scaled by b.
        for (int i = 0; i < 4; ++i)
            c.detail(f, Contour({ { a.x + toe * (i * 9 - 10) * b, a.y - 2 }, { a.x + toe * (i * 9 + 2) * b, a.y + 26 * b } }, false), 1.4);
        // Filled after the foot, the reverse of the boots, so here the wrapped shaft lies over the
        // top of the foot.
        c.fill(1, shaft(0.72, 2), 1.8);
        break;
    }
    default: break;
    }
}

void shinPiece(const Pose& p, Side s, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    Segment shin = shinOf(p, s);
    c.colours = { t.metal, t.leather1, t.trim };
    auto b = [&](double t0, double t1, double g) { return shin.band(t0, t1, g, 0.12); };
    switch (v) {
    case 2: {
        int g = c.fill(1, b(0.14, 0.82, 7));
        c.shade(g, 5);
        // The ridge stops 0.04 of the shin short of the plate at both ends, so it does not touch
        // the outline.
        c.detail(g, Contour({ lerp(shin.a, shin.b, 0.18), lerp(shin.a, shin.b, 0.78) }, false), 1.6);
        c.fill(3, circle(lerp(shin.a, shin.b, 0.3), 2.6), 1.2);
        break;
    }
    case 3: {
        c.colours = { t.leather1, t.leather2, t.trim };
        int g = c.fill(1, b(0.18, 0.8, 5.5));
        c.shade(g, 4);
        // The straps stand 1 further out than the guard's margin of 5.5, so they wrap round its
        // edges.
        for (double q : { 0.3, 0.68 })
            c.fill(2, b(q, q + 0.06, 6.5), 1.4);
        break;
    }
    case 4:
        c.colours = { pal::cloth, t.cloth2, t.trim };
        wraps(c, shin, 0.2, 0.12, 5, 4);
        break;
    case 5: {
        c.colours = { 0x5A5A62u, t.leather1, pal::bone };
        int g = c.fill(1, b(0.14, 0.82, 7));
        c.shade(g, 5);
        spikes(c, shin, shin.outwards(p, s), { 0.3, 0.5, 0.7 }, 7, 14);
        break;
    }
    case 6: {
        c.colours = { 0xEDE8DCu, t.leather2, 0xB83A3Au };
        // Each band covers 0.1 of the shin and leaves a gap of 0.04 before the next. The spot
        // drawn after the loop, at 0.42, falls on the second band, from 0.36 to 0.46.
        for (double q : { 0.22, 0.36, 0.5, 0.64 })
            c.fill(1, b(q, q + 0.1, 4.5), 1.6);
        c.fill(3, circle(shin.at(0.42, 0.3), 3), 0);
        break;
    }
    default: break;
    }
}

} // namespace

// The trouser layers cover both legs, so s matters only to the knee, foot and shin layers, where
// the layer itself tells the side. A layer not listed here leaves the canvas untouched.
void leg(const Pose& p, L layer, int v, Canvas& c)
{
    Side s = sideOf(layer);
    switch (layer) {
    case L::calca: calca(p, v, c); break;
    case L::calcaf: overTrousers(p, v, false, c); break;
    case L::calcat: overTrousers(p, v, true, c); break;
    case L::joelhod: case L::joelhoe: knee(p, s, v, c); break;
    case L::ped: case L::pee: footwear(p, s, v, c); break;
    case L::pedf: case L::peef: shinPiece(p, s, v, c); break;
    default: break;
    }
}

} // namespace itemgen::parts
