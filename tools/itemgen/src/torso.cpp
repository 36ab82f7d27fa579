// What is worn on the torso: shirt, chest piece, belt, neck piece, and what hangs on the back.
#include "body.hpp"
#include "headgeom.hpp"
#include "parts.hpp"

namespace itemgen::parts {

namespace {

// The belt line, 55% of the way from waist to hip: waist 400 and hip 440 give 422. Belts, the
// bandolier, the laced waist piece and the coat's opening all take it from here, so moving it
// moves them together.
double beltY(const Pose& p) { return p.waistY + (p.hipY - p.waistY) * 0.55; }

// A garment over the torso from the neckline to hemY, flaring by `flare` below the hips.
Contour garment(const Pose& p, double g, double hemY, double flare, double neckDrop, double vDepth = 0)
{
    // The outline starts at the middle of the neckline, goes down the character's right side (the
    // viewer's left), across the hem and back up the left side. Points added out of this order
    // would make the outline cross itself.
    TorsoSide r = torsoSide(p, Side::Right), l = torsoSide(p, Side::Left);
    // Growth by g is sideways only. Heights stay on the body's own points, and the shoulder tops
    // and neck base are raised by g separately.
    auto out = [&](Pt q, double d) { return Pt { q.x + d * g, q.y }; };
    Contour c;
    // The neckline's lowest point is 24 + neckDrop + vDepth below the neck joint; a drop of 4 with
    // a V of 40 puts it 68 below. Only a V passes true here.
    c.add({ p.neck.x, p.neck.y + 24 + neckDrop + vDepth }, vDepth > 0);
    c.add({ r.neckBase.x - 3, r.neckBase.y - g + 2 });
    c.add(out(r.shoulderTop, -1) + Pt { 0, -g });
    c.add(out(r.shoulderOut, -1));
    c.add(out(r.armpit, -1));
    c.add(out(r.chest, -1));
    c.add(out(r.waist, -1));
    Pt rh = out(r.hip, -1), lh = out(l.hip, 1);
    // A hem at or above the hip cuts the side edge between waist and hip, so the garment keeps to
    // the body there and flare has no effect. With the waist at 400, the hip at 440 and the hem at
    // 424, t is 0.6. The hem must not lie above the waist, as t would turn negative after the
    // waist point has already been added.
    if (hemY <= r.hip.y) {
        double t = (hemY - r.waist.y) / (r.hip.y - r.waist.y);
        c.add({ lerp(out(r.waist, -1), rh, t).x, hemY }, true);
        c.add({ lerp(out(l.waist, 1), lh, t).x, hemY }, true);
    } else {
        c.add(rh);
        // Flare is the widening per side for each 100 units below the hip: a hem 150 below with
        // flare 20 stands 30 further out on each side. The hem's middle dips 3 units, which trims
        // along the hem have to match.
        double k = (hemY - r.hip.y) / 100.0;
        c.add({ rh.x - flare * k, hemY }, true);
        c.add({ p.cx, hemY + 3 });
        c.add({ lh.x + flare * k, hemY }, true);
        c.add(lh);
    }
    c.add(out(l.waist, 1));
    c.add(out(l.chest, 1));
    c.add(out(l.armpit, 1));
    c.add(out(l.shoulderOut, 1));
    c.add(out(l.shoulderTop, 1) + Pt { 0, -g });
    c.add({ l.neckBase.x + 3, l.neckBase.y - g + 2 });
    return c;
}

// Half the torso's width at height y, straight-lined between chest, waist and hip and constant
// above the chest and below the hip. With half-widths of 50, 40 and 48 at heights 100, 200 and
// 240, y = 150 gives 45 and y = 220 gives 44. The three heights must increase, since their
// differences are divisors. Garment flare is not included.
double halfAt(const Pose& p, double y)
{
    if (y <= p.chestY)
        return p.chestHalf;
    if (y <= p.waistY)
        return p.chestHalf + (p.waistHalf - p.chestHalf) * (y - p.chestY) / (p.waistY - p.chestY);
    return p.waistHalf + (p.hipHalf - p.waistHalf) * std::min(1.0, (y - p.waistY) / (p.hipY - p.waistY));
}

// A horizontal band across the torso between y0 and y1.
Contour across(const Pose& p, double y0, double y1, double g)
{
    // Each edge takes its own half-width, so the band's ends follow the taper of the body. The
    // middle points lie 2 lower, which curves the band around the torso.
    double a = halfAt(p, y0) + g, b = halfAt(p, y1) + g;
    return Contour({ { p.cx - a, y0 }, { p.cx, y0 + 2 }, { p.cx + a, y0 }, { p.cx + b, y1 }, { p.cx, y1 + 2 }, { p.cx - b, y1 } }, true, false)
        .add({ p.cx - b, y1 }, true);
}

// The same six points as across, but the four outer ones are added with true, so the band keeps
// square ends, as leather belts need.
Contour acrossSharp(const Pose& p, double y0, double y1, double g)
{
    double a = halfAt(p, y0) + g, b = halfAt(p, y1) + g;
    Contour c;
    c.add({ p.cx - a, y0 }, true).add({ p.cx, y0 + 2 }).add({ p.cx + a, y0 }, true).add({ p.cx + b, y1 }, true).add({ p.cx, y1 + 2 }).add({ p.cx - b, y1 }, true);
    return c;
}

// Fills from the bottom up, so later calls cover earlier ones. The slot numbers 1 to 3 passed to
// the canvas stand for colours[0] to colours[2], and the number returned by a fill is what shade
// and detail use to refer to that shape. A variant without a case adds no shapes.
void camisa(const Pose& p, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    c.colours = { t.cloth1, t.cloth2, t.trim };
    double hip = p.hipY + 22;
    switch (v) {
    case 1:
    case 7: {
        int s = c.fill(1, garment(p, 3, hip, 10, 6));
        c.shade(s, 10);
        c.fill(2, across(p, hip - 9, hip, 3.5), 2);
        if (v == 7) {
            // Drawn keeps one colour per slot for a whole layer, so this swap concerns the shirt
            // and its hem band as well as the panel added below.
            c.colours = { t.cloth2, t.cloth1, t.trim };
            Contour tab;
            tab.add({ p.cx - 26, p.neck.y + 40 }, true).add({ p.cx + 26, p.neck.y + 40 }, true).add({ p.cx + 30, hip + 30 }, true).add({ p.cx, hip + 44 }, true).add({ p.cx - 30, hip + 30 }, true);
            int tb = c.fill(2, tab);
            c.shade(tb, 6);
            c.fill(3, star({ p.cx, p.chestY + 10 }, 16, 7, 4, -90), 2);
        }
        break;
    }
    case 2: {
        int s = c.fill(1, garment(p, 3, hip, 10, 4, 40));
        c.shade(s, 10);
        // Three laces inside the V, with half-widths 10, 7.5 and 5 as it narrows. The last runs
        // from 52 to 58 below the neck joint, still above the V's point at 68.
        for (int i = 0; i < 3; ++i) {
            double y = p.neck.y + 34 + i * 9;
            c.line(3, Contour({ { p.neck.x - 10 + i * 2.5, y }, { p.neck.x + 10 - i * 2.5, y + 6 } }, false), 2);
        }
        c.fill(2, across(p, hip - 7, hip, 3.5), 2);
        break;
    }
    case 3: {
        // The robe's upper part, to above the knee pieces: its long skirt is worn as over-trousers
        // (variant 5), which lie above boots, shins and knees in every model.
        double hem = (p.right.knee.y + p.left.knee.y) / 2 - 40;
        int s = c.fill(1, garment(p, 3, hem, 20, 6));
        c.shade(s, 12);
        double hw = 14;
        Contour stripe;
        stripe.add({ p.neck.x - 12, p.neck.y + 30 }, true).add({ p.neck.x + 12, p.neck.y + 30 }, true).add({ p.cx + hw + 6, hem }, true).add({ p.cx - hw - 6, hem }, true);
        c.fill(2, stripe, 2);
        // Stars start 40 below the chest and stop 40 short of the hem, which keeps them clear of
        // the hem band.
        for (double y = p.chestY + 40; y < hem - 40; y += 70)
            c.fill(3, star({ p.cx, y }, 9, 4, 4, -90), 1.4);
        // Repeats the garment's widening outside garment(): the 3 and the 20 here are the growth
        // and flare passed to it above, and hem + 3 is its dipped middle. Change them together, or
        // the band leaves the skirt's edge.
        double k = (hem - p.hipY) / 100.0;
        double rx = p.cx - p.hipHalf - 3 - 20 * k, lx = p.cx + p.hipHalf + 3 + 20 * k;
        Contour hemBand;
        hemBand.add({ rx + 1, hem - 12 }, true).add({ p.cx, hem - 9 }).add({ lx - 1, hem - 12 }, true).add({ lx, hem }, true).add({ p.cx, hem + 3 }).add({ rx, hem }, true);
        c.fill(2, hemBand, 2);
        break;
    }
    case 4: {
        int s = c.fill(1, garment(p, 3, hip + 6, 8, 2, 12));
        c.shade(s, 10);
        c.detail(s, Contour({ { p.cx, p.neck.y + 60 }, { p.cx, hip + 8 } }, false), 2);
        for (double y = p.neck.y + 70; y < hip; y += 32)
            c.fill(3, circle({ p.cx + 5, y }, 3.5), 1.4);
        // Drawn last so that the collar covers the neckline, whose lowest point is 24 + 2 + 12 =
        // 38 below the neck joint; the collar's middle runs from 28 to 42.
        c.fill(2, across(p, p.neck.y + 26, p.neck.y + 40, 1), 0);
        break;
    }
    case 5: {
        c.colours = { pal::steel, t.cloth1, t.trim };
        Contour g = garment(p, 4, hip + 14, 14, 6);
        int s = c.fill(1, g);
        c.shade(s, 10);
        for (double y = p.neck.y + 50; y < hip + 6; y += 14) {
            // Each row starts 6 units inside the torso's edge. A step adds points at x and x + 6,
            // so the last one reaches at most halfAt, within the garment's own growth of 4. With
            // halfAt 46 the steps run from -40 to 32 and the last point is at 38.
            double hw = halfAt(p, y) - 6;
            Contour row;
            // Left open, as a closed row would draw a straight line back across the chest.
            row.closed = false;
            for (double x = -hw; x <= hw; x += 12)
                row.add({ p.cx + x, y + 4 }, false).add({ p.cx + x + 6, y + 8 }, true);
            c.detail(s, row, 1.3);
        }
        c.fill(2, across(p, p.neck.y + 24, p.neck.y + 36, 2), 2);
        break;
    }
    case 6: {
        // Ends above the knee pieces, which are drawn over the coat.
        double hem = (p.right.knee.y + p.left.knee.y) / 2 - 34;
        int s = c.fill(1, garment(p, 4, hem, 30, 4, 30));
        c.shade(s, 12);
        // The opening starts at the belt line and ends at hem + 3, the lowest point of the
        // garment's dipped hem.
        c.detail(s, Contour({ { p.cx, beltY(p) }, { p.cx, hem + 3 } }, false), 2.4);
        for (double d : { -1.0, 1.0 }) {
            Contour lapel;
            lapel.add({ p.neck.x + d * 18, p.neck.y + 22 }, true).add({ p.neck.x + d * 4, p.neck.y + 54 }, true).add({ p.neck.x + d * 26, p.neck.y + 80 }, true).add({ p.neck.x + d * 34, p.neck.y + 34 }, true);
            c.fill(2, lapel, 2);
        }
        for (double y : { p.chestY + 10, p.chestY + 40, p.waistY })
            c.fill(3, circle({ p.cx - 14, y }, 3.2), 1.2);
        break;
    }
    case 8: {
        int s = c.fill(1, garment(p, 3, hip, 10, 4));
        c.shade(s, 10);
        // The wrapped front's edge ends at the waist, 4 units inside the side. The sash drawn next
        // spans the waist from 8 above to 10 below and hides that end.
        c.detail(s, Contour({ { p.neck.x - 16, p.neck.y + 26 }, { p.cx + 10, p.chestY + 30 }, { p.cx + halfAt(p, p.waistY) - 4, p.waistY } }, false), 2.2);
        c.fill(2, across(p, p.waistY - 8, p.waistY + 10, 3.5), 2);
        c.fill(2, Contour({ { p.cx + 20, p.waistY + 6 }, { p.cx + 34, p.waistY + 6 }, { p.cx + 40, p.waistY + 60 }, { p.cx + 26, p.waistY + 62 } }, true, false), 2);
        break;
    }
    default: break;
    }
}

void peitoral(const Pose& p, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    c.colours = { t.metal, t.leather1, t.trim };
    double top = p.neck.y + 30;
    switch (v) {
    case 2:
    case 7: {
        // Grown by 6 where the shirts use 3 or 4, so a shirt does not show past the plate's sides.
        // Flare is 0 because the plate ends only 24 below the waist.
        Contour plate = garment(p, 6, p.waistY + 24, 0, 10);
        int s = c.fill(1, plate);
        c.shade(s, 12);
        c.detail(s, Contour({ { p.cx, top + 12 }, { p.cx, p.waistY + 16 } }, false), 2);
        if (p.female)
            for (double d : { -1.0, 1.0 })
                c.detail(s, Contour({ { p.cx + d * p.chestHalf * 0.9, p.chestY - 6 }, { p.cx + d * p.chestHalf * 0.45, p.chestY + 18 }, { p.cx + d * 4, p.chestY + 10 } }, false), 2);
        // Covers the plate's lower edge: the band ends 26 below the waist, just past the hem at
        // 24, and its middle dips to 28.
        c.fill(2, across(p, p.waistY + 12, p.waistY + 26, 6.5), 2);
        if (v == 7) {
            int sun = c.fill(3, star({ p.cx, p.chestY + 4 }, 22, 11, 8, -90), 2);
            c.detail(sun, circle({ p.cx, p.chestY + 4 }, 8), 1.6);
        } else {
            for (double d : { -1.0, 1.0 })
                c.fill(3, circle({ p.cx + d * (p.chestHalf - 8), top + 20 }, 3.2), 1.2);
        }
        break;
    }
    case 3:
    case 8: {
        // Both variants share the panels; they differ in the colour of slot 2 and in having a fur
        // edge instead of studs.
        c.colours = { t.leather1, v == 8 ? pal::fur : t.leather2, t.trim };
        for (double d : { -1.0, 1.0 }) {
            // The sign of d and the side must agree: -1 is the viewer's left and so the
            // character's right. Outward offsets are written as d times a distance, and a mismatch
            // would pull the panel across the body.
            TorsoSide s = torsoSide(p, d < 0 ? Side::Right : Side::Left);
            Contour panel;
            panel.add({ p.cx + d * 14, top + 16 }, true).add({ s.neckBase.x + d * 2, s.neckBase.y + 2 }).add({ s.shoulderTop.x - d * 2, s.shoulderTop.y + 4 }).add({ s.armpit.x + d * 5, s.armpit.y }).add({ s.chest.x + d * 5, s.chest.y }).add({ s.waist.x + d * 5, s.waist.y }).add({ s.waist.x + d * 7, p.waistY + 34 }, true).add({ p.cx + d * 20, p.waistY + 30 }, true);
            int pn = c.fill(1, panel);
            c.shade(pn, 8);
            if (v == 8) {
                Contour furEdge;
                furEdge.add({ p.cx + d * 10, top + 14 }).add({ p.cx + d * 22, top + 12 }).add({ p.cx + d * 26, p.waistY + 30 }).add({ p.cx + d * 14, p.waistY + 32 });
                c.fill(2, furEdge, 2);
            } else {
                for (double y = top + 50; y < p.waistY + 20; y += 30)
                    c.fill(3, circle({ p.cx + d * 24, y }, 2.8), 1.2);
            }
        }
        break;
    }
    case 4: {
        c.colours = { t.leather1, t.leather2, t.trim };
        for (double d : { -1.0, 1.0 }) {
            TorsoSide s = torsoSide(p, d < 0 ? Side::Right : Side::Left);
            // The start uses + d and the end - d, so each strap crosses from one shoulder to the
            // opposite side of the waist, stopping 4 units inside the torso's edge.
            Pt a { s.shoulderTop.x + d * 4, s.shoulderTop.y + 6 }, b { p.cx - d * (halfAt(p, p.waistY) - 4), p.waistY + 8 };
            c.fill(1, ribbon({ a, lerp(a, b, 0.5), b }, { 7, 7, 7 }, true), 2);
        }
        // Comes after the loop so that the medallion lies over both straps.
        int med = c.fill(3, circle({ p.cx, (top + p.waistY) / 2 + 20 }, 9), 2);
        c.detail(med, circle({ p.cx, (top + p.waistY) / 2 + 20 }, 4), 1.4);
        break;
    }
    case 5: {
        c.colours = { t.leather2, t.leather1, t.trim };
        TorsoSide s = torsoSide(p, Side::Right);
        // A single strap from the right shoulder to the belt line on the left. Its end takes both
        // height and width from beltY, so it meets whatever belt is worn.
        Pt a { s.shoulderTop.x + 4, s.shoulderTop.y + 4 }, b { p.cx + halfAt(p, beltY(p)) - 2, beltY(p) };
        c.fill(1, ribbon({ a, lerp(a, b, 0.5), b }, { 8, 8, 8 }, true), 2);
        for (int i = 0; i < 3; ++i) {
            // The pouches sit at 0.3, 0.48 and 0.66 of the strap's length. Each is upright and
            // does not turn with the strap.
            Pt q = lerp(a, b, 0.3 + i * 0.18);
            int pouch = c.fill(2, rect(q + Pt { -8, -4 }, q + Pt { 8, 12 }, true), 1.8);
            c.shade(pouch, 3);
            c.fill(3, circle(q + Pt { 0, 2 }, 2.2), 1);
        }
        break;
    }
    case 6: {
        c.colours = { t.leather2, t.cloth2, t.trim };
        int s = c.fill(1, acrossSharp(p, p.chestY + 14, beltY(p) - 4, 5));
        c.shade(s, 8);
        // Each lace drops 7 units, so starting above beltY - 12 ends it above beltY - 5, just
        // inside the piece's lower edge at beltY - 4.
        for (double y = p.chestY + 24; y < beltY(p) - 12; y += 14)
            c.line(3, Contour({ { p.cx - 7, y }, { p.cx + 7, y + 7 } }, false), 2);
        c.detail(s, Contour({ { p.cx - 7, p.chestY + 18 }, { p.cx - 7, beltY(p) - 6 } }, false), 1.4);
        c.detail(s, Contour({ { p.cx + 7, p.chestY + 18 }, { p.cx + 7, beltY(p) - 6 } }, false), 1.4);
        break;
    }
    case 9: {
        c.colours = { t.cloth2, t.cloth1, t.trim };
        for (double d : { -1.0, 1.0 }) {
            Contour strip;
            double x = p.neck.x + d * 20;
            strip.add({ x - d * 6, p.neck.y + 20 }).add({ x + d * 12, p.neck.y + 22 }).add({ p.cx + d * 26, p.hipY + 60 }, true).add({ p.cx + d * 8, p.hipY + 62 }, true);
            int st = c.fill(1, strip);
            c.shade(st, 5);
            c.fill(3, star({ p.cx + d * 17, p.hipY + 30 }, 6, 2.5, 4), 1.2);
            // The trim's lower two points are the strip's own lower corners, at 26 and 8 from the
            // middle, and must move with them. The star's offset of 17 is halfway between those
            // two.
            c.fill(2, Contour({ { p.cx + d * 8, p.hipY + 54 }, { p.cx + d * 26, p.hipY + 52 }, { p.cx + d * 26, p.hipY + 60 }, { p.cx + d * 8, p.hipY + 62 } }, true, true), 1.4);
        }
        break;
    }
    default: break;
    }
}

void cintura(const Pose& p, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    c.colours = { t.leather1, t.cloth2, t.trim };
    double y = beltY(p);
    // w is half the buckle's width and the height follows from it: w = 10 gives a 20 x 16 plate
    // with a 9 x 7 opening inked into it. Call it after the strap is filled, or the strap will
    // cover it.
    auto buckle = [&](Pt at, double w) {
        int b = c.fill(3, rect(at + Pt { -w, -w * 0.8 }, at + Pt { w, w * 0.8 }, true), 2);
        c.ink(b, rect(at + Pt { -w * 0.45, -w * 0.35 }, at + Pt { w * 0.45, w * 0.35 }, false));
    };
    switch (v) {
    case 1: {
        int b = c.fill(1, acrossSharp(p, y - 8, y + 8, 5));
        c.shade(b, 4);
        buckle({ p.cx, y + 1 }, 10);
        break;
    }
    case 2: {
        c.fill(1, acrossSharp(p, y - 7, y + 7, 5), kLine);
        buckle({ p.cx, y + 1 }, 9);
        Pt q { p.cx - halfAt(p, y) * 0.55, y + 6 };
        int pouch = c.fill(2, rect(q + Pt { -13, -4 }, q + Pt { 13, 26 }, true));
        c.shade(pouch, 4);
        // The flap is one unit wider than the pouch on each side and drawn after it, so it
        // overlaps the pouch's upper edge.
        c.fill(2, Contour({ q + Pt { -14, -5 }, q + Pt { 14, -5 }, q + Pt { 12, 9 }, q + Pt { 0, 12 }, q + Pt { -12, 9 } }, true, false), 2);
        c.fill(3, circle(q + Pt { 0, 8 }, 2.5), 1.2);
        break;
    }
    case 3: {
        c.colours = { t.cloth2, t.cloth1, t.trim };
        int s = c.fill(1, across(p, y - 12, y + 10, 6));
        c.shade(s, 5);
        // The sash's knot sits halfway out on the viewer's right. The two tails are filled first
        // and the knot last, hiding where they begin.
        Pt k { p.cx + halfAt(p, y) * 0.5, y };
        c.fill(1, Contour({ k + Pt { -4, 4 }, k + Pt { 6, 6 }, k + Pt { 14, 46 }, k + Pt { 2, 48 } }, true, false), 2);
        c.fill(1, Contour({ k + Pt { 2, 4 }, k + Pt { 10, 4 }, k + Pt { 28, 38 }, k + Pt { 18, 42 } }, true, false), 2);
        c.fill(2, ellipse(k, 9, 8), 2);
        break;
    }
    case 4: {
        // Two straps, each 10 high, from y - 14 to y - 4 and from y + 4 to y + 14, leaving a gap
        // of 8. Their buckles sit 1 below each strap's centre, following the band's lower middle.
        for (double dy : { -9.0, 9.0 }) {
            int b = c.fill(1, acrossSharp(p, y + dy - 5, y + dy + 5, 5));
            c.shade(b, 3);
        }
        buckle({ p.cx - 16, y - 8 }, 7);
        buckle({ p.cx + 14, y + 10 }, 7);
        break;
    }
    case 5: {
        c.colours = { 0xC8A868u, t.cloth2, t.trim };
        int r = c.fill(1, across(p, y - 5, y + 5, 5));
        for (double x = -halfAt(p, y); x < halfAt(p, y); x += 10)
            c.detail(r, Contour({ { p.cx + x, y - 5 }, { p.cx + x + 6, y + 5 } }, false), 1.4);
        Pt k { p.cx + 12, y + 2 };
        c.fill(1, circle(k, 7), 2);
        c.fill(1, ribbon({ k, k + Pt { 2, 24 }, k + Pt { -2, 44 } }, { 3, 3, 2.5 }), 1.8);
        // The tassel reaches up to 42 below the knot, over the cord's end at 44, so no gap shows
        // between them.
        c.fill(3, ellipse(k + Pt { -2, 48 }, 5, 6), 1.6);
        break;
    }
    case 6: {
        c.colours = { t.leather2, t.leather1, t.trim };
        int b = c.fill(1, acrossSharp(p, y - 15, y + 13, 6));
        c.shade(b, 5);
        double hw = halfAt(p, y) - 4;
        // Studs are counted from the viewer's left edge and not from the middle, so they need not
        // be symmetrical. With halfAt 50 they stand at -46, -30, -14, 2, 18 and 34; the plate
        // drawn afterwards, 14 to each side, hides the one at 2 and half of the one at -14.
        for (double x = -hw; x <= hw; x += 16)
            c.fill(3, circle({ p.cx + x, y - 1 }, 3.2), 1.2);
        c.fill(2, rect({ p.cx - 14, y - 12 }, { p.cx + 14, y + 10 }, true), 2);
        break;
    }
    default: break;
    }
}

void pescoco(const Pose& p, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    Head h = head(p);
    // Everything here is placed by fixed offsets from the neck joint, the point that the body
    // presets leave in place. Apart from the scarf's upper edge, which uses bulk(), sizes are the
    // same in every pose.
    Pt n = p.neck;
    c.colours = { pal::gold, t.cloth2, pal::gem };
    switch (v) {
    case 2: {
        Contour chain;
        chain.closed = false;
        chain.add({ n.x - 20, n.y + 20 }).add({ n.x - 12, n.y + 52 }).add({ n.x, n.y + 62 }).add({ n.x + 12, n.y + 52 }).add({ n.x + 20, n.y + 20 });
        c.fill(1, ribbon({ chain.v[0].p, chain.v[1].p, chain.v[2].p, chain.v[3].p, chain.v[4].p }, { 1.4, 1.4, 1.4, 1.4, 1.4 }), 1.2);
        // The pendant starts at 58, above the chain's lowest point at 62, and covers the join.
        c.fill(1, Contour({ { n.x, n.y + 58 }, { n.x + 12, n.y + 70 }, { n.x, n.y + 88 }, { n.x - 12, n.y + 70 } }, true, true), 2);
        c.fill(3, ellipse({ n.x, n.y + 72 }, 5, 7), 1.4);
        break;
    }
    case 3: {
        // A theme whose first cloth colour is exactly this value gets a fixed scarf colour; the
        // others use their second cloth colour. The test is on the value itself, so editing that
        // palette entry alone silently switches the theme to the other branch.
        c.colours = { t.cloth1 == 0xB0303Au ? 0x3E6AB0u : t.cloth2, t.cloth1, t.trim };
        int s = c.fill(1, Contour({ { n.x - 26 * p.bulk(), n.y - 2 }, { n.x, n.y + 4 }, { n.x + 26 * p.bulk(), n.y - 2 }, { n.x + 34, n.y + 26 }, { n.x, n.y + 36 }, { n.x - 34, n.y + 26 } }, true, false));
        c.shade(s, 5);
        int tail = c.fill(1, Contour({ { n.x + 6, n.y + 24 }, { n.x + 22, n.y + 26 }, { n.x + 30, n.y + 96 }, { n.x + 12, n.y + 98 } }, true, false));
        c.shade(tail, 4);
        for (double y : { n.y + 60.0, n.y + 80.0 })
            c.fill(2, Contour({ { n.x + 13, y }, { n.x + 27, y - 1 }, { n.x + 28, y + 5 }, { n.x + 14, y + 6 } }, true, true), 0);
        (void)h;
        break;
    }
    case 4: {
        Contour torc = ribbon({ { n.x - 24, n.y + 14 }, { n.x - 14, n.y + 32 }, { n.x, n.y + 36 }, { n.x + 14, n.y + 32 }, { n.x + 24, n.y + 14 } }, { 4, 5, 5, 5, 4 });
        int tc = c.fill(1, torc);
        c.shade(tc, 3);
        c.fill(3, circle({ n.x - 25, n.y + 12 }, 5), 1.6);
        c.fill(3, circle({ n.x + 25, n.y + 12 }, 5), 1.6);
        break;
    }
    case 5: {
        c.colours = { pal::steel, t.cloth1, t.trim };
        int g = c.fill(1, Contour({ { n.x - 30, n.y - 4 }, { n.x, n.y + 2 }, { n.x + 30, n.y - 4 }, { n.x + 46, n.y + 28 }, { n.x, n.y + 48 }, { n.x - 46, n.y + 28 } }, true, false));
        c.shade(g, 6);
        c.detail(g, Contour({ { n.x - 40, n.y + 20 }, { n.x, n.y + 36 }, { n.x + 40, n.y + 20 } }, false), 1.8);
        c.fill(3, circle({ n.x, n.y + 38 }, 4), 1.4);
        break;
    }
    case 6: {
        c.colours = { 0xE8E0D0u, t.cloth1, 0x3A8AB0u };
        for (int i = 0; i <= 10; ++i) {
            // Eleven beads on a half ellipse from 180 to 0 degrees. As y grows downwards, a
            // positive sine hangs them below the neck: bead 5, at 90 degrees, is the lowest, 22 +
            // 30 = 52 under the joint, and the larger one. Beads 0, 3, 6 and 9 take slot 3.
            double a = 180 - i * 18;
            Pt q = n + Pt { 0, 22 } + Pt { std::cos(a * kPi / 180) * 26, std::sin(a * kPi / 180) * 30 };
            c.fill(i % 3 == 0 ? 3 : 1, circle(q, i == 5 ? 6 : 4), 1.4);
        }
        break;
    }
    default: break;
    }
}

void costas(const Pose& p, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    TorsoSide r = torsoSide(p, Side::Right), l = torsoSide(p, Side::Left);
    c.colours = { t.cloth1, t.cloth2, t.trim };
    switch (v) {
    case 2:
    case 5: {
        // The short cape ends halfway between the right knee and ankle, so 700 and 840 give 770.
        // The long one ends 10 below the lower ankle, whichever foot that is.
        double hem = v == 2 ? (p.right.knee.y + p.right.ankle.y) / 2 : std::max(p.right.ankle.y, p.left.ankle.y) + 10;
        double spread = v == 2 ? 44 : 70;
        Contour cape;
        cape.add({ r.neckBase.x, r.neckBase.y - 4 }).add({ r.shoulderOut.x - 6, r.shoulderTop.y + 6 }).add({ r.shoulderOut.x - spread * 0.6, (r.shoulderTop.y + hem) / 2 }).add({ p.cx - p.hipHalf - spread, hem }, true).add({ p.cx, hem + 12 }).add({ p.cx + p.hipHalf + spread, hem }, true).add({ l.shoulderOut.x + spread * 0.6, (l.shoulderTop.y + hem) / 2 }).add({ l.shoulderOut.x + 6, l.shoulderTop.y + 6 }).add({ l.neckBase.x, l.neckBase.y - 4 });
        int cp = c.fill(1, cape);
        c.shade(cp, 14);
        for (double d : { -1.0, 1.0 })
            c.detail(cp, Contour({ { p.cx + d * (p.hipHalf + 2), p.hipY }, { p.cx + d * (p.hipHalf + spread * 0.7), hem - 4 } }, false), 2);
        Contour lining;
        // The turned-up lining shows at one corner only, on the viewer's left. Its points are
        // measured from the cape's hem corner and depend on the same spread and hem.
        lining.add({ p.cx - p.hipHalf - spread + 4, hem - 2 }, true).add({ p.cx - p.hipHalf - spread * 0.2, hem - 10 }).add({ p.cx - p.hipHalf - spread * 0.35, hem + 2 }, true);
        c.fill(2, lining, 2);
        if (v == 5)
            c.fill(2, Contour({ { r.neckBase.x - 16, r.neckBase.y - 16 }, { p.neck.x, p.neck.y + 10 }, { l.neckBase.x + 16, l.neckBase.y - 16 }, { l.neckBase.x + 22, l.neckBase.y + 10 }, { r.neckBase.x - 22, r.neckBase.y + 10 } }, true, false));
        break;
    }
    case 3: {
        c.colours = { t.leather1, pal::wood, 0xE8E0D0u };
        Pt top { l.shoulderTop.x + 4, l.shoulderTop.y - 50 }, bottom { r.waist.x + 10, p.waistY + 20 };
        // Arrows go in before the quiver, which then hides the lower part of their shafts. They
        // stand at -12, -4, 4 and 12 across the mouth, alternately 6 higher, so the ends do not
        // line up.
        for (int i = 0; i < 4; ++i) {
            Pt a = top + Pt { -12.0 + i * 8, -6.0 + (i % 2) * 6 };
            // top - bottom points up and out of the quiver, so each shaft ends 26 units beyond its
            // start along the quiver's own slant.
            Pt b = a + unit(top - bottom) * 26;
            c.fill(2, ribbon({ lerp(a, bottom, 0.1), b }, { 2, 2 }), 1.4);
            c.fill(3, Contour({ b + Pt { -6, 4 }, b + Pt { 0, -12 }, b + Pt { 6, 4 } }, true, true), 1.4);
        }
        int q = c.fill(1, ribbon({ top, lerp(top, bottom, 0.5), bottom }, { 16, 15, 13 }));
        c.shade(q, 5);
        c.fill(1, band(top, bottom, 16, 13, 0.0, 0.08, 2), 2);
        break;
    }
    case 4: {
        c.colours = { t.leather1, t.cloth2, t.trim };
        // Wider than the chest by 12 on each side so that the pack shows past the body; the roll
        // on top reaches a further 10.
        double w = p.chestHalf + 12;
        int pack = c.fill(1, rect({ p.cx - w, r.shoulderTop.y + 6 }, { p.cx + w, p.waistY + 10 }, true));
        c.shade(pack, 8);
        int roll = c.fill(2, capsule({ p.cx - w - 10, r.shoulderTop.y - 6 }, { p.cx + w + 10, r.shoulderTop.y - 6 }, 15, 15));
        c.shade(roll, 4);
        for (double d : { -0.5, 0.5 })
            c.detail(roll, Contour({ { p.cx + d * w * 1.3, r.shoulderTop.y - 20 }, { p.cx + d * w * 1.3, r.shoulderTop.y + 8 } }, false), 2);
        c.fill(3, rect({ p.cx - w - 4, p.waistY - 50 }, { p.cx - w + 8, p.waistY - 30 }, false), 1.4);
        break;
    }
    case 6: {
        c.colours = { t.leather2, pal::steel, t.trim };
        Pt top { r.shoulderTop.x - 14, r.shoulderTop.y - 80 }, bottom { l.hip.x + 40, p.hipY + 60 };
        // Points from the hilt down the blade. The guard lies 50 units along it and the crosspiece
        // is perpendicular to it, so moving top or bottom turns the whole sword. The two points
        // must differ for the direction to exist.
        Pt dir = unit(bottom - top);
        Pt hiltEnd = top, guard = top + dir * 50;
        int sc = c.fill(1, ribbon({ guard, lerp(guard, bottom, 0.5), bottom }, { 12, 11, 8 }));
        c.shade(sc, 4);
        c.fill(3, band(guard, bottom, 12, 8, 0.9, 1.0, 1), 1.6);
        // Hilt, crosspiece and pommel follow the scabbard so that they cover its mouth, which
        // starts exactly at the guard.
        c.fill(2, ribbon({ hiltEnd, guard }, { 5, 5 }), 2);
        c.fill(3, ribbon({ guard - perp(dir) * 22, guard + perp(dir) * 22 }, { 4.5, 4.5 }), 2);
        c.fill(3, circle(hiltEnd, 7), 2);
        break;
    }
    default: break;
    }
}

} // namespace

void torso(const Pose& p, L layer, int v, Canvas& c)
{
    // Each function sets all three colours itself, so a call does not depend on what the canvas
    // held before. Any other layer leaves the canvas untouched, colours included.
    switch (layer) {
    case L::camisa: camisa(p, v, c); break;
    case L::peitoral: peitoral(p, v, c); break;
    case L::cintura: cintura(p, v, c); break;
    case L::pescoco: pescoco(p, v, c); break;
    case L::costas: costas(p, v, c); break;
    default: break;
    }
}

} // namespace itemgen::parts
