// Everything worn on an arm: shoulder pieces (with their backs), sleeves, elbow pieces,
// forearm pieces and gloves (with the glove's fingers over a held item).
#include "body.hpp"
#include "parts.hpp"

namespace itemgen::parts {

namespace {

void shoulder(const Pose& p, Side s, int v, bool back, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    const Limbs& l = p.side(s);
    TorsoSide ts = torsoSide(p, s);
    LimbRadii r = radii(p);
    double d = p.dir(s);
    c.colours = { t.metal, t.leather1, t.trim };
    Pt top = ts.shoulderTop + Pt { d * 4, -2 };
    Pt armDir = unit(l.elbow - l.shoulder);
    // A plate cupping the shoulder: from the top of the shoulder out over the upper arm.
    auto cup = [&](double size, double drop) {
        Pt o = l.shoulder + armDir * (drop * 0.3) + Pt { d * 4, -4 };
        Contour k;
        k.add(top + Pt { -d * size * 0.5, 2 }).add(top + Pt { d * size * 0.4, -size * 0.32 }).add(o + Pt { d * size * 0.95, -size * 0.1 })
            .add(o + armDir * drop + Pt { d * size * 0.7, 0 }, true).add(o + armDir * drop - Pt { d * size * 0.6, 0 }, true).add(o + Pt { -d * size * 0.6, size * 0.3 });
        return k;
    };
    switch (v) {
    case 2: {
        if (back) {
            int b = c.fill(1, cup(46, 58));
            c.shade(b, 6);
            break;
        }
        for (int i = 2; i >= 0; --i) {
            int pl = c.fill(i == 0 ? 1 : 2, transformed(cup(40 - i * 3, 40), Affine::translate(armDir * (i * 12.0))));
            c.shade(pl, 5);
        }
        c.fill(3, circle(top + Pt { d * 12, 6 }, 3), 1.2);
        c.fill(3, circle(top + Pt { d * 24, 14 }, 3), 1.2);
        break;
    }
    case 3: {
        c.colours = { t.leather1, t.leather2, t.trim };
        if (back)
            break;
        int pad = c.fill(1, cup(36, 36));
        c.shade(pad, 5);
        c.detail(pad, transformed(Contour({ top + Pt { d * 6, 10 }, l.shoulder + armDir * 20 + Pt { d * 22, 0 } }, false), Affine()), 1.6);
        c.fill(2, band(l.shoulder, l.elbow, r.shoulder, r.elbow, 0.42, 0.5, 3), 2);
        break;
    }
    case 4: {
        c.colours = { pal::fur, 0xB89870u, t.trim };
        Contour fur;
        Pt o = l.shoulder + Pt { d * 6, -4 };
        for (int i = 0; i <= 12; ++i) {
            double a = (d > 0 ? -150 : -30) + d * i * 17.0;
            fur.add(o + polar(a, (back ? 48 : 38) + (i % 2 ? 7 : 0)), i % 2 == 1);
        }
        fur.add(ts.neckBase + Pt { d * 2, 4 });
        int f = c.fill(back ? 2 : 1, fur);
        c.shade(f, 8);
        break;
    }
    case 5: {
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
        Pt a = l.shoulder + Pt { -d * 6, 12 }, b = l.shoulder + Pt { d * 26, 6 };
        for (int i = 0; i <= 6; ++i) {
            Pt q = lerp(a, b, i / 6.0);
            c.fill(3, ribbon({ q, q + Pt { 0, 16 } }, { 1.8, 1.2 }), 1.2);
        }
        c.fill(2, circle(top + Pt { d * 4, 4 }, 4), 1.4);
        break;
    }
    default: break;
    }
}

void sleeve(const Pose& p, Side s, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    const Limbs& l = p.side(s);
    LimbRadii r = radii(p);
    c.colours = { t.cloth1, t.cloth2, t.trim };
    // The sleeve rounds over the shoulder and ends in a hem at t1 along the upper arm.
    auto upper = [&](double t1, double g) {
        Pt end = lerp(l.shoulder, l.elbow, t1);
        return capsule(l.shoulder, end, r.shoulder + g, r.shoulder + (r.elbow - r.shoulder) * t1 + g);
    };
    switch (v) {
    case 1: {
        int s1 = c.fill(1, upper(0.5, 3));
        c.shade(s1, 6);
        c.fill(2, band(l.shoulder, l.elbow, r.shoulder, r.elbow, 0.42, 0.52, 3.6), 1.8);
        break;
    }
    case 2:
    case 4: {
        double end = v == 2 ? 0.92 : 0.45;
        int u = c.fill(1, upper(1.02, 3));
        c.shade(u, 6);
        int f = c.fill(1, band(l.elbow, l.wrist, r.elbow, r.wrist, -0.05, end, 3));
        c.shade(f, 5);
        c.fill(2, band(l.elbow, l.wrist, r.elbow, r.wrist, end - 0.12, end + 0.02, 4.2), 1.8);
        if (v == 4)
            c.detail(f, Contour({ alongLimb(l.elbow, l.wrist, r.elbow + 3, r.wrist + 3, end - 0.2, -1), alongLimb(l.elbow, l.wrist, r.elbow + 3, r.wrist + 3, end - 0.16, 1) }, false), 1.4);
        break;
    }
    case 3: {
        int puff = c.fill(1, ellipse(lerp(l.shoulder, l.elbow, 0.25), r.shoulder + 9, r.shoulder + 5, std::atan2(l.elbow.y - l.shoulder.y, l.elbow.x - l.shoulder.x) * 180 / kPi + 90));
        c.shade(puff, 6);
        for (double a : { -0.45, 0.0, 0.45 })
            c.detail(puff, Contour({ alongLimb(l.shoulder, l.elbow, r.shoulder, r.elbow, 0.02, a), alongLimb(l.shoulder, l.elbow, r.shoulder, r.elbow, 0.44, a * 1.2) }, false), 1.5);
        c.fill(2, band(l.shoulder, l.elbow, r.shoulder, r.elbow, 0.46, 0.56, 2.5), 1.8);
        break;
    }
    case 5: {
        int u = c.fill(1, upper(1.02, 3));
        c.shade(u, 6);
        Pt e = l.elbow, w = l.wrist;
        Pt d = unit(w - e), n = perp(d);
        Contour bell;
        bell.add(e + n * (r.elbow + 3)).add(lerp(e, w, 0.5) + n * (r.elbow + 6)).add(w + d * 6 + n * (r.wrist + 18), true).add(w + d * 12, false).add(w + d * 6 - n * (r.wrist + 18), true).add(lerp(e, w, 0.5) - n * (r.elbow + 6)).add(e - n * (r.elbow + 3));
        int b = c.fill(1, bell);
        c.shade(b, 6);
        Contour trim;
        trim.add(w + d * 0 + n * (r.wrist + 15), true).add(w + d * 6 + n * (r.wrist + 19), true).add(w + d * 13).add(w + d * 6 - n * (r.wrist + 19), true).add(w - n * (r.wrist + 15), true).add(w + d * 6);
        c.fill(2, trim, 1.8);
        break;
    }
    case 6: {
        c.fill(1, upper(0.12, 2.5), 2);
        c.fill(2, band(l.shoulder, l.elbow, r.shoulder, r.elbow, 0.5, 0.6, 2.2), 1.8);
        c.fill(3, circle(alongLimb(l.shoulder, l.elbow, r.shoulder, r.elbow, 0.55, 0), 3.2), 1.2);
        break;
    }
    default: break;
    }
}

void elbowPiece(const Pose& p, Side s, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    const Limbs& l = p.side(s);
    LimbRadii r = radii(p);
    c.colours = { t.metal, t.leather1, t.trim };
    double ang = std::atan2(l.wrist.y - l.elbow.y, l.wrist.x - l.elbow.x) * 180 / kPi;
    Pt e = l.elbow;
    switch (v) {
    case 2: {
        int a = c.fill(1, ellipse(e, r.elbow + 7, r.elbow + 3, ang + 90));
        c.shade(a, 4);
        c.fill(2, Contour({ e + polar(ang + 70, r.elbow + 12), e + polar(ang + 180, r.elbow + 2), e + polar(ang - 70, r.elbow + 12), e + polar(ang + 180, r.elbow + 12) }, true, false), 1.8);
        c.fill(3, circle(e, 3.2), 1.2);
        break;
    }
    case 3: {
        c.colours = { t.leather1, t.leather2, t.trim };
        int a = c.fill(1, ellipse(e, r.elbow + 5, r.elbow + 2, ang + 90));
        c.shade(a, 4);
        c.detail(a, ellipse(e, r.elbow, r.elbow - 3, ang + 90), 1.2);
        break;
    }
    case 4: {
        int a = c.fill(1, ellipse(e, r.elbow + 5, r.elbow + 3, ang + 90));
        c.shade(a, 4);
        Pt out = e + polar(ang + 180, 0) + unit(e - lerp(l.shoulder, l.wrist, 0.5)) * 30;
        c.fill(3, Contour({ e + polar(ang + 90, 6), out, e + polar(ang - 90, 6) }, true, true), 1.8);
        break;
    }
    case 5: {
        c.colours = { t.leather2, t.leather1, t.trim };
        c.fill(1, band(l.elbow, l.wrist, r.elbow, r.wrist, -0.12, 0.06, 2.5), 2);
        c.fill(3, rect(e + Pt { -5, -5 }, e + Pt { 5, 5 }, true), 1.4);
        break;
    }
    case 6: {
        int a = c.fill(1, circle(e, r.elbow + 5));
        c.shade(a, 4);
        c.fill(2, circle(e, r.elbow - 2), 1.6);
        c.fill(3, circle(e, 4), 1.4);
        break;
    }
    default: break;
    }
}

void forearmPiece(const Pose& p, Side s, int v, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    const Limbs& l = p.side(s);
    LimbRadii r = radii(p);
    c.colours = { t.leather1, t.leather2, t.trim };
    auto b = [&](double t0, double t1, double g) { return band(l.elbow, l.wrist, r.elbow, r.wrist, t0, t1, g); };
    switch (v) {
    case 2: {
        int br = c.fill(1, b(0.38, 0.95, 2.5));
        c.shade(br, 4);
        for (double q = 0.48; q < 0.9; q += 0.13)
            c.line(3, Contour({ alongLimb(l.elbow, l.wrist, r.elbow + 2, r.wrist + 2, q, -0.6), alongLimb(l.elbow, l.wrist, r.elbow + 2, r.wrist + 2, q + 0.06, 0.6) }, false), 1.8);
        break;
    }
    case 3: {
        c.colours = { t.metal, pal::darkSteel, t.trim };
        int br = c.fill(1, b(0.3, 0.96, 3.5));
        c.shade(br, 5);
        c.fill(2, b(0.3, 0.38, 4.5), 1.6);
        c.fill(2, b(0.88, 0.96, 4.5), 1.6);
        c.fill(3, circle(alongLimb(l.elbow, l.wrist, r.elbow, r.wrist, 0.62, 0), 3), 1.2);
        break;
    }
    case 4: {
        c.colours = { pal::cloth, t.cloth2, t.trim };
        for (int i = 0; i < 5; ++i) {
            double q = 0.42 + i * 0.11;
            Contour w;
            w.add(alongLimb(l.elbow, l.wrist, r.elbow + 2, r.wrist + 2, q, -1), true).add(alongLimb(l.elbow, l.wrist, r.elbow + 2, r.wrist + 2, q + 0.07, 1), true).add(alongLimb(l.elbow, l.wrist, r.elbow + 2, r.wrist + 2, q + 0.14, 1), true).add(alongLimb(l.elbow, l.wrist, r.elbow + 2, r.wrist + 2, q + 0.07, -1), true);
            c.fill(1, w, 1.6);
        }
        break;
    }
    case 5: {
        c.colours = { pal::gold, t.cloth2, pal::gem };
        for (double q : { 0.5, 0.62, 0.74 })
            c.fill(1, b(q, q + 0.05, 1.5), 1.6);
        c.fill(3, circle(alongLimb(l.elbow, l.wrist, r.elbow, r.wrist, 0.565, 0), 3), 1.2);
        break;
    }
    case 6: {
        c.colours = { t.leather2, t.leather1, t.metal };
        int br = c.fill(1, b(0.36, 0.95, 3));
        c.shade(br, 4);
        Pt d = unit(l.wrist - l.elbow), n = perp(d);
        double outSign = (n.x * p.dir(s)) > 0 ? 1 : -1;
        for (double q : { 0.45, 0.62, 0.79 }) {
            Pt base = alongLimb(l.elbow, l.wrist, r.elbow + 3, r.wrist + 3, q, outSign);
            c.fill(3, Contour({ base - d * 6, base + n * (outSign * 16) + d * 2, base + d * 6 }, true, true), 1.6);
        }
        break;
    }
    default: break;
    }
}

void glove(const Pose& p, Side s, int v, bool front, Canvas& c)
{
    const ThemeColours& t = themeColours(p);
    const Limbs& l = p.side(s);
    LimbRadii r = radii(p);
    c.colours = { t.leather1, t.leather2, t.trim };
    auto cuff = [&](double t0, double g) { return band(l.elbow, l.wrist, r.elbow, r.wrist, t0, 1.06, g); };
    auto fingerSet = [&](double g, int slot) {
        for (const Contour& f : fingers(p, s, g))
            c.fill(slot, f, 2);
        c.fill(slot, thumb(p, s, g), 2);
    };
    switch (v) {
    case 1:
        if (!front) {
            c.colours = { pal::cloth, t.cloth2, t.trim };
            int w = c.fill(1, cuff(0.8, 2));
            c.detail(w, Contour({ alongLimb(l.elbow, l.wrist, r.elbow + 2, r.wrist + 2, 0.84, -1), alongLimb(l.elbow, l.wrist, r.elbow + 2, r.wrist + 2, 0.95, 1) }, false), 1.3);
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
            c.fill(3, circle(alongLimb(l.elbow, l.wrist, r.elbow, r.wrist, 0.8, 0), 2.6), 1.2);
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
            double side = p.dir(s) * (f.across.x >= 0 ? 1 : -1);
            for (int i = 0; i < 4; ++i) {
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
            for (size_t i : { 1u, 2u }) {
                std::vector<Pt> poly = flatten(fs[i], 3);
                Box b;
                for (Pt q : poly)
                    b.add(q);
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
