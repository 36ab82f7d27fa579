// Everything worn on an arm: shoulder pieces (with their backs), sleeves, elbow pieces,
// forearm pieces and gloves (with the glove's fingers over a held item).
#include "body.hpp"
#include "parts.hpp"

namespace itemgen::parts {

namespace {

// Draws one shoulder design chosen by v, or with back set the part of it that belongs behind. A v
// without a case draws nothing. Designs that need other colours replace the set below before their
// first fill.
void shoulder(const Pose& p, Side s, int v, bool back, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    const Limbs& l = p.side(s);
    TorsoSide ts = torsoSide(p, s);
    Segment upper = upperArmOf(p, s);
    // The sign of d gives the side. Horizontal offsets are multiplied by it, so one set of numbers
    // serves both arms, mirrored.
    double d = p.dir(s);
    c.colours = { t.metal, t.leather1, t.trim };
    Pt top = ts.shoulderTop + Pt { d * 4, -2 };
    // Lengths measured along this direction follow the arm when the pose raises or bends it.
    Pt armDir = unit(l.elbow - l.shoulder);
    // A plate cupping the shoulder: from the top of the shoulder out over the upper arm.
    auto cup = [&](double size, double drop) {
        // size sets the spread and drop the reach down the arm. The first two corners hang on the
        // top of the shoulder and the rest follow the arm: for cup(46, 58), o lies 17.4 along it
        // and the lower corners another 58 beyond.
        Pt o = l.shoulder + armDir * (drop * 0.3) + Pt { d * 4, -4 };
        Contour k;
        k.add(top + Pt { -d * size * 0.5, 2 }).add(top + Pt { d * size * 0.4, -size * 0.32 }).add(o + Pt { d * size * 0.95, -size * 0.1 })
            .add(o + armDir * drop + Pt { d * size * 0.7, 0 }, true).add(o + armDir * drop - Pt { d * size * 0.6, 0 }, true).add(o + Pt { -d * size * 0.6, size * 0.3 });
        return k;
    };
    switch (v) {
    case 2: {
        if (back) {
            // Larger than the front plates, whose biggest is cup(40, 40), so it shows around them.
            int b = c.fill(1, cup(46, 58));
            c.shade(b, 6);
            break;
        }
        // Overlapping lames share slot 1, so that each lies over the one below it.
        for (int i = 2; i >= 0; --i) {
            // Drawn from the lowest up: sizes 34, 37 and 40, moved 24, 12 and 0 along the arm.
            // Reversing the loop would put the lower lames on top.
            int pl = c.fill(1, transformed(cup(40 - i * 3, 40), Affine::translate(armDir * (i * 12.0))));
            c.shade(pl, 5);
        }
        c.fill(3, circle(top + Pt { d * 12, 6 }, 3), 1.2);
        c.fill(3, circle(top + Pt { d * 24, 14 }, 3), 1.2);
        break;
    }
    case 3: {
        c.colours = { t.leather1, t.leather2, t.trim };
        // This design has no back, so nothing is drawn for that layer.
        if (back)
            break;
        int pad = c.fill(1, cup(36, 36));
        c.shade(pad, 5);
        c.detail(pad, transformed(Contour({ top + Pt { d * 6, 10 }, l.shoulder + armDir * 20 + Pt { d * 22, 0 } }, false), Affine()), 1.6);
        c.fill(2, upper.band(0.42, 0.5, 3), 2);
        break;
    }
    case 4: {
        c.colours = { pal::fur, 0xB89870u, t.trim };
        Contour fur;
        Pt o = l.shoulder + Pt { d * 6, -4 };
        for (int i = 0; i <= 12; ++i) {
            // Thirteen points 17 degrees apart. With d = 1 they run from -150 to 54 degrees and
            // with d = -1 from -30 to -234, which is the mirror image.
            double a = (d > 0 ? -150 : -30) + d * i * 17.0;
            // Odd points stand 7 further out than even ones, which gives the ragged edge: 38 and
            // 45 in front, 48 and 55 behind. The back so shows as a rim, in the second colour.
            fur.add(o + polar(a, (back ? 48 : 38) + (i % 2 ? 7 : 0)), i % 2 == 1);
        }
        fur.add(ts.neckBase + Pt { d * 2, 4 });
        int f = c.fill(back ? 2 : 1, fur);
        c.shade(f, 8);
        break;
    }
    case 5: {
        // Plain steel is swapped for a fixed colour here; any other theme metal is kept.
        c.colours = { t.metal == pal::steel ? 0x6D6868u : t.metal, t.leather2, pal::bone };
        if (back) {
            int b = c.fill(2, cup(44, 50));
            (void)b;
            break;
        }
        int pl = c.fill(1, cup(42, 42));
        c.shade(pl, 6);
        for (int i = 0; i < 3; ++i) {
            Pt base = top + Pt { d * (4 + i * 14), 2.0 + i * 8 };
            // Spikes of length 26 fan out by 25 degrees each: -70, -45, -20 on one side and -110,
            // -135, -160 on the other, again mirrored. Their bases step outwards and down along
            // the plate.
            Pt tip = base + polar(d > 0 ? -70 + i * 25 : -110 - i * 25, 26);
            c.fill(3, Contour({ base + Pt { -5, 3 }, tip, base + Pt { 5, 3 } }, true, true), 1.8);
        }
        break;
    }
    case 6: {
        c.colours = { t.cloth1, t.cloth2, t.trim };
        if (back)
            break;
        Contour ep;
        ep.add(top + Pt { -d * 12, 4 }).add(top + Pt { d * 14, -6 }).add(l.shoulder + Pt { d * 26, 6 }, true).add(l.shoulder + Pt { -d * 6, 12 }, true);
        int e = c.fill(1, ep);
        c.shade(e, 4);
        // These repeat the two lower corners of the outline above, so the fringe starts on its
        // edge. Change both together.
        Pt a = l.shoulder + Pt { -d * 6, 12 }, b = l.shoulder + Pt { d * 26, 6 };
        for (int i = 0; i <= 6; ++i) {
            // Dividing by 6 puts the seven strands at even steps with one on each corner. They
            // hang straight along y, whatever the direction of the arm.
            Pt q = lerp(a, b, i / 6.0);
            c.fill(3, ribbon({ q, q + Pt { 0, 16 } }, { 1.8, 1.2 }), 1.2);
        }
        c.fill(2, circle(top + Pt { d * 4, 4 }, 4), 1.4);
        break;
    }
    default: break;
    }
}

// Draws the cloth first and the trim over it, so that the trim covers the hem. A v without a case
// draws nothing.
void sleeve(const Pose& p, Side s, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    Segment upper = upperArmOf(p, s), fore = forearmOf(p, s);
    c.colours = { t.cloth1, t.cloth2, t.trim };
    // Every sleeve rounds over the shoulder and runs down the arm in one outline, past the elbow
    // for the longer ones, to a hem at t1 (0 at the shoulder, 1 at the elbow, 2 at the wrist).
    auto tube = [&](double t1, double g, double flare = 0) { return limb(upper, fore, 0, t1, g, true, false, flare); };
    switch (v) {
    case 1: {
        int s1 = c.fill(1, tube(0.5, 3));
        c.shade(s1, 6);
        // The sleeve ends at 0.5, so a band from 0.42 to 0.52 hides the hem. Its wider margin, 3.6
        // against 3, lets it stand out from the cloth.
        c.fill(2, upper.band(0.42, 0.52, 3.6), 1.8);
        break;
    }
    case 2:
    case 4: {
        // end is a fraction of the forearm. The tube counts from the shoulder, so it gets 1 + end,
        // 1.92 or 1.45, while the band on the forearm uses end itself: 0.80 to 0.94 for the long
        // sleeve.
        double end = v == 2 ? 0.92 : 0.45;
        int u = c.fill(1, tube(1 + end, 3));
        c.shade(u, 6);
        c.fill(2, fore.band(end - 0.12, end + 0.02, 4.2), 1.8);
        if (v == 4)
            c.detail(u, Contour({ fore.at(end - 0.2, -1, 3), fore.at(end - 0.16, 1, 3) }, false), 1.4);
        break;
    }
    case 3: {
        int puff = c.fill(1, ellipse(lerp(upper.a, upper.b, 0.25), upper.ra + 9, upper.ra + 5, upper.angle() + 90));
        c.shade(puff, 6);
        // Three folds that spread as they go down: an outer one starts 0.45 off the middle line
        // and ends at 0.54.
        for (double a : { -0.45, 0.0, 0.45 })
            c.detail(puff, Contour({ upper.at(0.02, a), upper.at(0.44, a * 1.2) }, false), 1.5);
        c.fill(2, upper.band(0.46, 0.56, 2.5), 1.8);
        break;
    }
    case 5: {
        // A wizard's bell sleeve, widening from the elbow to a trimmed hem past the wrist.
        int u = c.fill(1, tube(2.08, 3, 16));
        c.shade(u, 6);
        // The sleeve ends at 2.08, which is 1.08 on the forearm, so the trim up to 1.1 covers the
        // hem. Its margin of 3 + 16 * 0.95 = 18.2 follows the flare of 16; change the two
        // together.
        c.fill(2, fore.band(0.94, 1.1, 3 + 16 * 0.95, 0.3), 1.8);
        break;
    }
    case 6: {
        // Just a cap over the shoulder. The arm ring below is separate from it, with its stone at
        // 0.55, the middle of the ring.
        c.fill(1, tube(0.12, 2.5), 2);
        c.fill(2, upper.band(0.5, 0.6, 2.2), 1.8);
        c.fill(3, circle(upper.at(0.55, 0), 3.2), 1.2);
        break;
    }
    default: break;
    }
}

void elbowPiece(const Pose& p, Side s, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    const Limbs& l = p.side(s);
    Segment fore = forearmOf(p, s);
    // The radius of the forearm at its elbow end sets the scale, so the pieces fit thick and thin
    // arms alike.
    double r = fore.ra, ang = fore.angle();
    Pt e = l.elbow;
    c.colours = { t.metal, t.leather1, t.trim };
    switch (v) {
    case 2:
        jointGuard(c, Guard::Cop, e, ang, r);
        break;
    case 3: {
        c.colours = { t.leather1, t.leather2, t.trim };
        int a = c.fill(1, ellipse(e, r + 5, r + 2, ang + 90));
        c.shade(a, 4);
        // Both radii are 5 less than those of the pad, which leaves an even rim.
        c.detail(a, ellipse(e, r, r - 3, ang + 90), 1.2);
        break;
    }
    case 4:
        // The spike stands out of the bend, away from the line from shoulder to wrist.
        jointGuard(c, Guard::Spiked, e, ang, r, unit(e - lerp(l.shoulder, l.wrist, 0.5)) * 30);
        break;
    case 5:
        c.colours = { t.leather2, t.leather1, t.trim };
        // A negative start reaches back past the elbow, so the strap covers the joint itself.
        c.fill(1, fore.band(-0.12, 0.06, 2.5), 2);
        // Centred on the joint and kept square to the picture: it does not turn with the arm.
        c.fill(3, rect(e + Pt { -5, -5 }, e + Pt { 5, 5 }, true), 1.4);
        break;
    case 6:
        jointGuard(c, Guard::Boss, e, ang, r);
        break;
    default: break;
    }
}

// Positions are fractions of the forearm, 0 at the elbow and 1 at the wrist. The bands drawn here
// stop at 0.96 or before, short of the hand.
void forearmPiece(const Pose& p, Side s, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    Segment fore = forearmOf(p, s);
    c.colours = { t.leather1, t.leather2, t.trim };
    switch (v) {
    case 2: {
        int br = c.fill(1, fore.band(0.38, 0.95, 2.5));
        c.shade(br, 4);
        // Gives four slanted laces, at 0.48, 0.61, 0.74 and 0.87; the next step would pass 0.9 and
        // run over the end of the bracer.
        for (double q = 0.48; q < 0.9; q += 0.13)
            c.line(3, Contour({ fore.at(q, -0.6, 2), fore.at(q + 0.06, 0.6, 2) }, false), 1.8);
        break;
    }
    case 3: {
        c.colours = { t.metal, pal::darkSteel, t.trim };
        int br = c.fill(1, fore.band(0.3, 0.96, 3.5));
        c.shade(br, 5);
        // The two trims share the plate's ends, 0.3 and 0.96, and stand one unit further out. They
        // need to move with the plate.
        c.fill(2, fore.band(0.3, 0.38, 4.5), 1.6);
        c.fill(2, fore.band(0.88, 0.96, 4.5), 1.6);
        c.fill(3, circle(fore.at(0.62, 0), 3), 1.2);
        break;
    }
    case 4:
        c.colours = { pal::cloth, t.cloth2, t.trim };
        wraps(c, fore, 0.42, 0.11, 5, 2);
        break;
    case 5:
        c.colours = { pal::gold, t.cloth2, pal::gem };
        for (double q : { 0.5, 0.62, 0.74 })
            c.fill(1, fore.band(q, q + 0.05, 1.5), 1.6);
        // Sits in the gap between the first ring, which ends at 0.55, and the second, which starts
        // at 0.62.
        c.fill(3, circle(fore.at(0.565, 0), 3), 1.2);
        break;
    case 6: {
        c.colours = { t.leather2, t.leather1, t.metal };
        int br = c.fill(1, fore.band(0.36, 0.95, 3));
        c.shade(br, 4);
        // The three positions lie inside the bracer's span of 0.36 to 0.95, so no spike stands on
        // bare arm.
        spikes(c, fore, fore.outwards(p, s), { 0.45, 0.62, 0.79 }, 3, 16);
        break;
    }
    default: break;
    }
}

// Called once per layer: with front unset it draws the palm and cuff, with front set what lies on
// the fingers. Both calls must get the same v, or the halves come from different gloves. Design 1
// has nothing in front.
void glove(const Pose& p, Side s, int v, bool front, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    Segment fore = forearmOf(p, s);
    c.colours = { t.leather1, t.leather2, t.trim };
    // The end is fixed just past the wrist, so a smaller t0 means a longer cuff: 0.64 in design 3
    // is the longest.
    auto cuff = [&](double t0, double g) { return fore.band(t0, 1.06, g); };
    auto fingerSet = [&](double g, int slot) {
        for (const Contour& f : fingers(p, s, g))
            c.fill(slot, f, 2);
        // The thumb is drawn last, so it lies over the fingers where they meet.
        c.fill(slot, thumb(p, s, g), 2);
    };
    switch (v) {
    case 1:
        if (!front) {
            c.colours = { pal::cloth, t.cloth2, t.trim };
            int w = c.fill(1, cuff(0.8, 2));
            c.detail(w, Contour({ fore.at(0.84, -1, 2), fore.at(0.95, 1, 2) }, false), 1.3);
        }
        break;
    case 2:
        if (front)
            fingerSet(1.2, 1);
        else {
            int pm = c.fill(1, palm(p, s, 1.5));
            c.shade(pm, 4);
            c.fill(2, cuff(0.74, 4), 2);
        }
        break;
    case 3:
        c.colours = { t.metal, pal::darkSteel, t.trim };
        if (front) {
            fingerSet(1.6, 1);
        } else {
            int pm = c.fill(1, palm(p, s, 2));
            c.shade(pm, 4);
            int cf = c.fill(2, cuff(0.64, 6));
            c.shade(cf, 3);
            c.fill(3, circle(fore.at(0.8, 0), 2.6), 1.2);
        }
        break;
    case 4:
        if (front) {
            // Only the glove's knuckle band: the fingertips stay bare.
            std::vector<Contour> fs = fingers(p, s, 1.2);
            Fist f = fist(p, s);
            for (Contour& k : fs) {
                std::vector<Pt> poly = flatten(k, 3);
                Pt mid {};
                // The mean of the points of the flattened outline stands for the middle of the
                // finger.
                for (Pt q : poly)
                    mid = mid + q * (1.0 / static_cast<double>(poly.size()));
                (void)f;
                c.fill(1, circle(mid, f.size * 0.28), 1.6);
            }
        } else {
            int pm = c.fill(1, palm(p, s, 1.5));
            c.shade(pm, 4);
            c.fill(2, cuff(0.82, 3), 2);
        }
        break;
    case 5:
        c.colours = { 0x4A4A52u, pal::darkSteel, pal::bone };
        if (front) {
            fingerSet(1.4, 1);
            Fist f = fist(p, s);
            // Turns f.across to the side the arm is on, whichever way it points. With a direction
            // of 1 and across.x = -0.8, side is -1 and the spikes go towards positive x.
            double side = p.dir(s) * (f.across.x >= 0 ? 1 : -1);
            for (int i = 0; i < 4; ++i) {
                // The four bases lie at -0.72, -0.25, 0.22 and 0.69 of the fist's size along the
                // knuckles, close to its edge at 0.95 across.
                Pt base = f.c + f.along * (f.size * (-0.72 + i * 0.47)) + f.across * (f.size * 0.95 * side);
                c.fill(3, Contour({ base - f.along * 3.5, base + f.across * (side * 11), base + f.along * 3.5 }, true, true), 1.4);
            }
        } else {
            int pm = c.fill(1, palm(p, s, 2));
            c.shade(pm, 4);
            c.fill(2, cuff(0.72, 5), 2);
        }
        break;
    case 6:
        c.colours = { pal::gold, t.cloth2, pal::gem };
        if (front) {
            std::vector<Contour> fs = fingers(p, s);
            // Rings go on the second and third contours, so fingers has to return at least three.
            for (size_t i : { 1u, 2u }) {
                std::vector<Pt> poly = flatten(fs[i], 3);
                Box b;
                for (Pt q : poly)
                    b.add(q);
                // The middle of the bounding box, which does not depend on how the points are
                // spread along the outline. The stone below goes on the third contour's ring
                // alone.
                Pt mid { (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2 };
                c.fill(1, circle(mid, 3.6), 1.2);
                if (i == 2)
                    c.fill(3, circle(mid, 1.8), 0);
            }
        } else {
            c.fill(1, cuff(0.86, 1.5), 1.6);
        }
        break;
    default: break;
    }
}

} // namespace

// The layer settles both the side and the piece, and v the design within the piece. Left and right
// layers share a case because sideOf has already told them apart; a layer that is not on the arm
// draws nothing.
void arm(const Pose& p, L layer, int v, Canvas& c)
{
    Side s = sideOf(layer);
    switch (layer) {
    case L::ombrod: case L::ombroe: shoulder(p, s, v, false, c); break;
    case L::ombrodt: case L::ombroet: shoulder(p, s, v, true, c); break;
    case L::bracod: case L::bracoe: sleeve(p, s, v, c); break;
    case L::cotovelod: case L::cotoveloe: elbowPiece(p, s, v, c); break;
    case L::anted: case L::antee: forearmPiece(p, s, v, c); break;
    case L::maod: case L::maoe: glove(p, s, v, false, c); break;
    case L::maodf: case L::maoef: glove(p, s, v, true, c); break;
    default: break;
    }
}

} // namespace itemgen::parts
