// The face and everything that sits on it: face shape, eyes, eyebrows, nose, mouth, ears,
// forehead, beard, moustache and mask. All are drawn in head units around the neck joint.
#include "headgeom.hpp"
#include "parts.hpp"

#include <algorithm>

namespace itemgen::parts {

namespace {

// Lists one half of the outline from crown to chin in head units, y growing downwards, and lets
// the pen mirror it. The cheek, jaw and chin widths of the face shape set how far each height
// reaches sideways.
Contour facePath(const HeadPen& h, const FaceShape& f)
{
    Contour c = h.mirrored({ { 0, -f.crown }, { f.cheek * 0.62, -f.crown + 4 }, { f.cheek * 0.93, -78 },
        { f.cheek, -54 }, { f.cheek * 0.96, -38 }, { f.jaw, -16 }, { f.chin, f.chinY - 4 }, { 0, f.chinY } });
    // A square jaw is the same outline with corners at the jaw. Those vertices are found by their
    // height, so the -16 here has to stay equal to the jaw point's y in the list above; otherwise
    // no vertex matches and the jaw stays round.
    if (f.square)
        for (Vtx& v : c.v)
            if (std::fabs(v.p.y - h.at(0, -16).y) < 0.1)
                v.sharp = true;
    return c;
}

// Lays the skin area first and keeps its handle, since the creases of the variants are details
// owned by it. Variants without a case below add no marks of their own.
void rosto(const Pose& p, int v, Canvas& c)
{
    HeadPen h = headPen(p);
    FaceShape f = faceShape(p, v);
    c.colours = { pal::skin, pal::blush, v == 6 ? pal::bone : 0x8A5A3Au };
    int face = c.fill(1, facePath(h, f));
    c.shade(face, h.u(8));
    // The blush comes with variants 3 and 5, and with every variant on a female figure.
    if (v == 3 || v == 5 || p.female)
        for (double d : { -1.0, 1.0 })
            c.fill(2, h.ellipse(d * 26, -30, 7, 4), 0);
    switch (v) {
    case 2:
        for (double d : { -1.0, 1.0 })
            c.detail(face, h.open({ { d * 30, -22 }, { d * 36, -14 } }), 1.5);
        break;
    case 4:
        // The first three freckles go to the negative side and the last three to the positive, at
        // x 20, 25 and 30. The height follows the parity of i over all six: -34, -31, -34 on one
        // cheek and -31, -34, -31 on the other, so the cheeks do not mirror each other.
        for (int i = 0; i < 6; ++i) {
            double d = i < 3 ? -1 : 1;
            c.fill(3, h.ellipse(d * (20 + (i % 3) * 5), -34 + (i % 2) * 3, 1.3, 1.3), 0);
        }
        break;
    case 6:
        for (double d : { -1.0, 1.0 })
            c.fill(3, h.shape({ { d * 12, -8 }, { d * 15, -21 }, { d * 18, -7 } }, true, true), 1.6);
        break;
    case 7:
        c.detail(face, h.open({ { 0, f.chinY - 9 }, { 0, f.chinY - 3 } }), 1.6);
        break;
    case 8:
        for (double d : { -1.0, 1.0 })
            c.detail(face, h.open({ { d * 38, -38 }, { d * 30, -26 }, { d * 27, -18 } }), 1.5);
        // Drawn once, outside the loop over both sides, so the mark crosses one cheek only.
        c.fill(3, h.shape({ { 26, -62 }, { 30, -61 }, { 22, -30 }, { 19, -31 } }, true, true), 0);
        break;
    default: break;
    }
}

// Measures in head units: w is half the eye's width, h the rise of the upper lid above the eye's
// middle, r the iris radius, and tilt how far the outer corner is lifted.
struct EyeStyle {
    double w, h, r, tilt;
    int kind; // 0 plain, 1 lashes, 2 glowing, 3 slit, 4 heavy lid, 5 fierce
};

// Builds each eye as an almond outline and derives the rest from it: the white is the almond less
// the iris disc, the iris is the disc cut to the almond, and the lids run along the almond's own
// points.
void olhos(const Pose& p, int v, Canvas& c)
{
    static const EyeStyle styles[] = {
        { 9, 5.4, 5.4, 0.8, 0 }, { 10, 4.6, 5, 2, 0 }, { 9.5, 6.6, 6, 0.2, 0 }, { 9.5, 5.2, 5.2, 2.5, 5 },
        { 9.5, 4.4, 5.2, 0, 4 }, { 9.5, 5.6, 5.4, 1.2, 1 }, { 9.5, 5.8, 6.4, 1, 2 }, { 10, 6.2, 5.8, 1.5, 3 },
    };
    // Variants count from 1 and the table has eight rows, so v must lie in 1..8.
    EyeStyle e = styles[v - 1];
    HeadPen h = headPen(p);
    c.colours = { v == 7 ? pal::glow : (v == 8 ? 0xC8B830u : 0x4A86C8u), pal::white, 0x3A2A22u };
    for (double d : { 1.0, -1.0 }) {
        double cx = 17;
        // The fierce eye lowers the inner point of the upper lid to 0.55 of its height and makes
        // it a corner, so the lid slants down towards the nose.
        double top = e.kind == 5 ? 0.55 : 1.0;
        // The order of the six points matters further down: 0 is the inner corner, 1 and 2 the
        // upper lid, 3 the outer corner, 4 and 5 the lower lid. They are laid out around y 0 and
        // moved to eye height, -46, afterwards.
        Contour almond = h.shape({ { cx - e.w, 0.8 }, { cx - e.w * 0.45, -e.h * top }, { cx + e.w * 0.35, -e.h - e.tilt },
            { cx + e.w, -e.tilt * 1.3 }, { cx + e.w * 0.4, e.h * 0.8 }, { cx - e.w * 0.5, e.h * 0.75 } });
        almond.v[0].sharp = almond.v[3].sharp = true;
        if (e.kind == 5)
            almond.v[1].sharp = true;
        almond = transformed(almond, Affine::translate({ 0, h.u(-46) }));
        if (d < 0)
            almond = h.flipX(almond);
        // The iris sits a little high, so the upper lid rests on it: a relaxed look, not a stare.
        std::vector<Pt> poly = flatten(almond, 5);
        Pt ic = h.at(d * (cx - 0.4), -46.6 - e.h * 0.18);
        double r = h.u(e.r);
        std::vector<Pt> disc = flatten(circle(ic, r), 5);
        // The app paints the iris (slot 1) under the white (slot 2), so the white leaves a hole for
        // it; the white's outline runs round the eye only, never round the iris.
        int white = -1;
        // The cut can leave several pieces or none. The handle kept is that of the last piece, and
        // it stays -1 where the iris fills the whole almond; the canvas indexes its areas by
        // handle, so -1 must not reach a detail call.
        for (const auto& piece : minusCircle(poly, ic, r))
            white = c.fill(2, Contour::poly(piece, true, false), 0);
        if (white >= 0)
            for (const auto& piece : clipOutside(poly, true, { &disc }))
                c.detail(white, Contour::poly(piece, false, false), 0.9);
        // Cutting the disc to the almond tucks the iris under the lid. In the first style its top
        // would reach -46.6 - 0.97 - 5.4 = about -53, while the highest lid point is at -46 - 5.4
        // - 0.8 = -52.2.
        int iris = c.fill(1, Contour::poly(clipConvex(disc, poly), true, false), 1.2);
        // A slit pupil for kind 3, none for the glowing kind 2, and a round one for the others.
        if (e.kind == 3)
            c.ink(iris, ellipse(ic, h.u(1.2), h.u(e.r * 0.75)));
        else if (e.kind != 2)
            c.ink(iris, circle(ic, r * 0.4));
        // Highlights from the light at the viewer's upper left.
        c.fill(2, circle(ic + Pt { -r * 0.32, -r * 0.34 }, r * 0.24), 0);
        c.fill(2, circle(ic + Pt { r * 0.34, r * 0.3 }, r * 0.1), 0);
        // The upper lid is a lash line that thickens towards the outer corner; the lower lid only
        // a light stroke under the outer half.
        std::vector<Pt> lid;
        // Takes the upper lid from inner to outer corner. A flipped almond is read back to front,
        // so there points 5, 4, 3, 2 stand for 0, 1, 2, 3; the widths below rely on this
        // direction.
        for (int i = 0; i < 4; ++i)
            lid.push_back(almond.v[static_cast<size_t>(d > 0 ? i : 5 - i)].p);
        double k = h.u(1);
        double heavy = e.kind == 4 ? 1.5 : 1;
        // The widths belong to the four lid points in turn. A heavy lid scales only the middle
        // two, from 1.0 and 1.5 to 1.5 and 2.25 units, so the ends stay fine.
        c.fill(3, ribbon(lid, { 0.5 * k, 1.0 * k * heavy, 1.5 * k * heavy, 0.6 * k }, true), 0);
        if (white >= 0) {
            const auto& lo = almond.v;
            // The same reversed numbering: points 4, 3 and 5 of the eye as built are 1, 2 and 0 of
            // the flipped one. The stroke stops at 0.6 of the way to the outer corner.
            size_t a0 = d > 0 ? 4 : 1, a1 = d > 0 ? 3 : 2;
            c.detail(white, Contour({ lerp(lo[a0].p, lo[d > 0 ? 5 : 0].p, 0.2), lo[a0].p, lerp(lo[a0].p, lo[a1].p, 0.6) }, false), 1.0);
        }
        // Three lashes step outwards and down along the lid, each leaning away from the nose. With
        // w 9.5, h 5.6 and tilt 1.2 the first runs from about (20.3, -52.2) to (23.8, -55.9), the
        // last from about (26, -48.9) to (29.8, -52.6).
        if (e.kind == 1)
            for (int i = 0; i < 3; ++i)
                c.fill(3, ribbon({ h.at(d * (cx + e.w * (0.35 + 0.3 * i)), -46 - e.h * (0.9 - 0.3 * i) - e.tilt),
                    h.at(d * (cx + e.w * (0.5 + 0.32 * i) + 2), -46 - e.h * (1.2 - 0.3 * i) - e.tilt - 2) }, { 0.7 * k, 0.2 * k }, true), 0);
    }
}

// Each brow is a ribbon along three points, except the bushy fifth variant, which builds its own
// ragged outline. Variants 6 and 8 then add a mark to the positive side's brow alone.
void sobrancelhas(const Pose& p, int v, Canvas& c)
{
    HeadPen h = headPen(p);
    c.colours = { themeColours(p).hair, pal::skin, pal::silver };
    struct Brow {
        // Inner end, middle and tail of the brow on the positive side, in head units; the other
        // brow negates x. The three numbers after them are the widths at these points.
        Pt a, m, b;
        double wa, wm, wb;
    };
    static const Brow brows[] = {
        { { 7, -56 }, { 17, -60.5 }, { 29, -57 }, 2.4, 2.9, 1.4 }, { { 6, -57 }, { 18, -58.5 }, { 30, -57 }, 3.8, 3.9, 2.8 },
        { { 8, -57 }, { 18, -62 }, { 29, -58 }, 1.3, 1.8, 0.9 }, { { 6, -54 }, { 18, -58 }, { 30, -61.5 }, 3.3, 3, 1.8 },
        { { 6, -56 }, { 18, -60 }, { 31, -57 }, 4.4, 4.6, 3.4 }, { { 7, -56 }, { 17, -60.5 }, { 29, -57 }, 2.6, 3.1, 1.5 },
        { { 6, -60 }, { 18, -59.5 }, { 30, -55 }, 2.6, 2.8, 1.5 }, { { 7, -56 }, { 17, -60.5 }, { 29, -57 }, 2.4, 2.9, 1.4 },
    };
    Brow b = brows[v - 1];
    // Negative y is up, so this raises the female brow by 1.5 units.
    double lift = p.female ? -1.5 : 0;
    for (double d : { 1.0, -1.0 }) {
        std::vector<Pt> spine { h.at(d * b.a.x, b.a.y + lift), h.at(d * b.m.x, b.m.y + lift), h.at(d * b.b.x, b.b.y + lift) };
        std::vector<double> w { h.u(b.wa), h.u(b.wm), h.u(b.wb) };
        if (v == 5) {
            // Bushy brows: a rounded body whose upper edge rises in tufts that sweep towards the
            // tail, pointed at their tips only, so that the brow reads as hair, not as a polygon.
            auto along = [&](double t) {
                // Interpolating twice gives a quadratic curve that starts and ends on the outer
                // points but only bends towards the middle one. With heights -56, -60 and -57 it
                // passes -58.25 at t 0.5, not -60.
                Pt q0 = lerp(spine[0], spine[1], t), q1 = lerp(spine[1], spine[2], t);
                return lerp(q0, q1, t);
            };
            // Runs straight from the first width to the second over the first half, and on to the
            // third over the second half.
            auto halfWidth = [&](double t) { return t < 0.5 ? w[0] + (w[1] - w[0]) * t * 2 : w[1] + (w[2] - w[1]) * (t - 0.5) * 2; };
            constexpr int kSteps = 8;
            Contour rag;
            std::vector<Pt> lower;
            for (int i = 0; i <= kSteps; ++i) {
                double t = double(i) / kSteps;
                // The direction is taken from two nearby points of the curve. Clamping t to 0..1
                // makes the difference one-sided at the ends, so it never samples past them.
                Pt q = along(t), tangent = unit(along(std::min(1.0, t + 0.01)) - along(std::max(0.0, t - 0.01)));
                // Whatever way the normal comes out, it is turned until it points up the screen.
                // Without that the tufts of one brow could hang from its lower edge.
                Pt up = perp(tangent) * (d > 0 ? -1.0 : 1.0);
                if (up.y > 0)
                    up = up * -1.0;
                double hw = halfWidth(t);
                bool tuft = i % 2 == 1;
                // The odd steps, four out of nine, are the tufts: they stand 1.9 units higher and
                // lean 0.9 towards the tail, while even steps stay on the brow's plain edge.
                Pt top = q + up * (tuft ? hw + h.u(1.9) : hw) + (tuft ? tangent * h.u(0.9) : Pt {});
                rag.add(top, tuft || i == kSteps);
                lower.push_back(q - up * hw);
            }
            // The lower edge is added from tail to inner end, so that with the upper edge it
            // closes one loop that does not cross itself. The test before the decrement lets the
            // unsigned index stop at zero.
            for (size_t i = lower.size(); i-- > 0;)
                rag.add(lower[i], i + 1 == lower.size());
            c.fill(1, rag, 1.6);
        } else {
            c.fill(1, ribbon(spine, w), 1.6);
        }
        // A strip in the skin colour laid over the hair reads as a bare gap through the brow. It
        // has to come after the brow's own fill.
        if (v == 6 && d > 0)
            c.fill(2, h.shape({ { 19, -66 }, { 22, -66 }, { 19, -53 }, { 16, -53 } }, true, true), 0);
        if (v == 8 && d > 0)
            for (double x : { 26.0, 31.0 })
                c.fill(3, h.ellipse(x, -62 + (x - 26) * 0.4, 1.6, 1.6), 1.0);
    }
}

// The nose body has no outline, so it merges with the face; the two detail lines along one side of
// the bridge and under the tip give it its form.
void nariz(const Pose& p, int v, Canvas& c)
{
    HeadPen h = headPen(p);
    c.colours = { pal::skin, pal::blush, pal::gold };
    struct Nose {
        // Half-width at the nostrils, height of the tip, half-width of the bridge, and a hook that
        // pushes the bridge line sideways and the tip line down. With bridgeX 5 and hook 3 the
        // line's middle point moves from x 5 to 6.8; a negative hook draws both in.
        double w, tipY, bridgeX, hook;
    };
    static const Nose noses[] = {
        { 6, -27, 3, 0 }, { 6.5, -25, 3.5, 0 }, { 6, -22, 3.5, 0 }, { 6.5, -23, 5, 3 },
        { 9.5, -25, 4, 0 }, { 6, -28, 2.5, -2 }, { 4.5, -25, 2.5, 1.5 }, { 6.5, -25, 3.5, 0 },
    };
    Nose n = noses[v - 1];
    double w = n.w * (p.female ? 0.85 : 1);
    int nose = c.fill(1, h.shape({ { -2, -44 }, { 2, -44 }, { n.bridgeX + 1, -34 }, { w, n.tipY + 1 }, { 0, n.tipY + 3 + n.hook * 0.4 }, { -w, n.tipY + 1 }, { -n.bridgeX, -34 } }), 0);
    c.detail(nose, h.open({ { 2.5, -43 }, { n.bridgeX + n.hook * 0.6, -36 }, { n.bridgeX + 1 + n.hook * 0.3, -30 } }), 1.6);
    c.detail(nose, h.open({ { -w, n.tipY - 1 }, { -w * 0.6, n.tipY + 2 }, { 0, n.tipY + 2.6 + n.hook }, { w * 0.6, n.tipY + 2 }, { w, n.tipY - 1 } }), 1.8);
    c.shadeShape(nose, h.ellipse(1.5, n.tipY + 5, w * 0.8, 2.2), 0.22);
    for (double d : { -1.0, 1.0 }) {
        // The small area in slot 2 exists to own the ink, which takes the outline colour of its
        // owner's slot. The ink is slightly smaller, so a rim of the area shows round it.
        int nostril = c.fill(2, h.ellipse(d * w * 0.5, n.tipY + 1.2, 1.6, 1.0), 0);
        c.ink(nostril, h.ellipse(d * w * 0.5, n.tipY + 1.2, 1.3, 0.8));
    }
    if (v == 7)
        c.detail(nose, h.open({ { -1.5, n.tipY }, { 0, n.tipY + 3 } }), 1.2);
    if (v == 8) {
        Contour ring = h.shape({ { w * 0.3, n.tipY + 1 }, { w * 0.9, n.tipY + 4 }, { w * 0.4, n.tipY + 6 }, { w * 0.1, n.tipY + 3.5 } });
        int r = c.fill(3, ring, 1.2);
        (void)r;
    }
}

// Most mouths are a small lip area with a wider mouth line hung on it as a detail. The open ones,
// 3 and 5, stack lips, dark ink and teeth in that order, because the teeth must cover the ink.
void boca(const Pose& p, int v, Canvas& c)
{
    HeadPen h = headPen(p);
    c.colours = { pal::skin, p.female ? 0xD8707Au : 0xD08A7Au, pal::white };
    double w = p.female ? 10 : 11.5;
    // `up` raises the two peaks of the upper lip and `low` drops the lower one. For 2.2 and 3.2
    // the peaks are at -15.2, the dip between them at -13.5 and the bottom edge at -8.8.
    auto lips = [&](double up, double low) {
        int l = c.fill(2, h.shape({ { -w, -13 }, { -w * 0.4, -13 - up }, { 0, -12.2 - up * 0.6 }, { w * 0.4, -13 - up }, { w, -13 }, { w * 0.3, -12 + low }, { -w * 0.3, -12 + low } }), 1.4);
        c.detail(l, h.open({ { -w * 0.85, -12.8 }, { 0, -11.8 }, { w * 0.85, -12.8 } }), 1.6);
        return l;
    };
    switch (v) {
    case 1: {
        int l = c.fill(2, h.shape({ { -w * 0.45, -11.5 }, { w * 0.45, -11.5 }, { 0, -8.5 } }), 1.2);
        c.detail(l, h.open({ { -w, -14 }, { -w * 0.5, -11.5 }, { w * 0.5, -11.5 }, { w, -14 } }), 2);
        break;
    }
    case 2: {
        int l = c.fill(2, h.shape({ { -w * 0.4, -12 }, { w * 0.4, -12 }, { 0, -9.5 } }), 1.2);
        c.detail(l, h.open({ { -w * 0.9, -12.5 }, { w * 0.9, -12.5 } }), 2);
        break;
    }
    case 3: {
        int m = c.fill(2, h.shape({ { -w, -15 }, { 0, -14 }, { w, -15 }, { w * 0.5, -8 }, { 0, -6.5 }, { -w * 0.5, -8 } }), 1.6);
        c.ink(m, h.shape({ { -w * 0.8, -14 }, { w * 0.8, -14 }, { w * 0.4, -9 }, { -w * 0.4, -9 } }));
        c.fill(3, h.shape({ { -w * 0.78, -14.2 }, { w * 0.78, -14.2 }, { w * 0.7, -11.5 }, { -w * 0.7, -11.5 } }), 1.0);
        (void)m;
        break;
    }
    case 4: {
        int l = c.fill(2, h.shape({ { -w * 0.2, -11.5 }, { w * 0.6, -12.5 }, { w * 0.2, -9.5 } }), 1.2);
        // Only the end on the positive side rises, to -16 against -12 at the other, which makes
        // the smile lopsided.
        c.detail(l, h.open({ { -w * 0.8, -12 }, { 0, -11.5 }, { w * 0.7, -13 }, { w, -16 } }), 2);
        break;
    }
    case 5: {
        int m = c.fill(2, h.ellipse(0, -11, w * 0.55, 5.5), 1.6);
        c.ink(m, h.ellipse(0, -10.6, w * 0.42, 4.2));
        c.fill(3, h.shape({ { -w * 0.4, -14 }, { w * 0.4, -14 }, { w * 0.35, -12 }, { -w * 0.35, -12 } }), 1.0);
        break;
    }
    case 6: lips(2.2, 3.2); break;
    case 7: {
        int l = c.fill(2, h.shape({ { -w * 0.4, -11 }, { w * 0.4, -11 }, { 0, -9 } }), 1.2);
        // The ends lie at -10, below the middle at -12.5, so the corners turn down.
        c.detail(l, h.open({ { -w * 0.9, -10 }, { -w * 0.4, -12.5 }, { w * 0.4, -12.5 }, { w * 0.9, -10 } }), 2);
        break;
    }
    case 8: {
        int l = c.fill(2, h.shape({ { -w * 0.45, -11.5 }, { w * 0.45, -11.5 }, { 0, -8.5 } }), 1.2);
        c.detail(l, h.open({ { -w, -14 }, { -w * 0.5, -11.8 }, { w * 0.5, -11.8 }, { w, -14 } }), 2);
        for (double d : { -1.0, 1.0 })
            c.fill(3, h.shape({ { d * w * 0.62, -12.6 }, { d * w * 0.36, -12.4 }, { d * w * 0.5, -7.5 } }, true, true), 1.0);
        break;
    }
    default: break;
    }
}

// Outer and inner ear are built for the positive side from three table points and flipped for the
// other. The variant then adds a pointed tip, a hoop or studs.
void orelhas(const Pose& p, int v, Canvas& c)
{
    HeadPen h = headPen(p);
    c.colours = { pal::skin, pal::blush, pal::gold };
    // Where the ear meets the head; the outline begins and ends 2 to 3 units further in, so its
    // root overlaps the side of the face.
    double x0 = 41.5;
    struct Ear {
        Pt top, tip, low;
        double lobe;
    };
    static const Ear ears[] = {
        { { 47, -60 }, { 52, -50 }, { 49, -33 }, 0 }, { { 50, -64 }, { 60, -72 }, { 49, -34 }, 0 },
        { { 51, -64 }, { 61, -86 }, { 50, -35 }, 0 }, { { 46, -56 }, { 49, -48 }, { 46, -36 }, 0 },
        { { 51, -64 }, { 57, -50 }, { 52, -31 }, 1 }, { { 50, -56 }, { 62, -40 }, { 48, -31 }, 0 },
        { { 47, -60 }, { 52, -50 }, { 49, -33 }, 0 }, { { 50, -64 }, { 62, -74 }, { 49, -34 }, 0 },
    };
    Ear e = ears[v - 1];
    for (double d : { 1.0, -1.0 }) {
        Contour ear = h.shape({ { x0 - 2, -59 }, e.top, e.tip, { e.tip.x - 1, (e.tip.y + e.low.y) / 2 + 4 }, e.low, { x0 + 2, -29 - e.lobe * 2 }, { x0 - 3, -34 } });
        // Point 2 is the tip in the order written above, so it has to be marked before the flip,
        // after which the points can no longer be counted on to keep their numbers.
        if (v == 2 || v == 3 || v == 6 || v == 8)
            ear.v[2].sharp = true;
        Contour inner = h.shape({ { x0 + 1, -54 }, lerp(e.top, e.tip, 0.4) + Pt { -2, 3 }, { (e.tip.x + x0) / 2 + 1, (e.tip.y + e.low.y) / 2 + 2 }, { x0 + 3.5, -36 } });
        if (d < 0) {
            ear = h.flipX(ear);
            inner = h.flipX(inner);
        }
        int o = c.fill(1, ear, 2.2);
        c.shade(o, h.u(3));
        int in = c.fill(2, inner, 0);
        c.detail(in, inner, 1.4);
        if (v == 7) {
            Pt lobe = h.at(d * (x0 + 3.5), -29);
            // The ribbon goes once round and stops half a unit below its start, since it is an
            // open band. Multiplying the sideways steps by d puts the wider bulge, 5 units against
            // 3, on the side away from the head.
            Contour hoop = ribbon({ lobe, lobe + Pt { d * h.u(5), h.u(5) }, lobe + Pt { 0, h.u(10) }, lobe + Pt { -d * h.u(3), h.u(5) }, lobe + Pt { 0, h.u(0.5) } }, { h.u(0.9), h.u(0.9), h.u(0.9), h.u(0.9), h.u(0.9) });
            c.fill(3, hoop, 1.0);
        }
        if (v == 8)
            for (int i = 0; i < 3; ++i)
                c.fill(3, circle(h.at(d * (x0 + 6 + i * 3.5), -42 - i * 8), h.u(1.6)), 1.0);
    }
}

// Slot 1 changes its meaning with the variant: theme cloth for 3, paint for 4 and gold otherwise.
// A variant without a case leaves the canvas empty.
void testa(const Pose& p, int v, Canvas& c)
{
    HeadPen h = headPen(p);
    const ThemeColours& t = themeColours(p);
    c.colours = { v == 3 ? t.cloth1 : (v == 4 ? 0x3A6AB0u : pal::gold), t.cloth2, pal::gem };
    switch (v) {
    case 2: {
        int b = c.fill(1, h.shape({ { -45, -72 }, { 0, -79 }, { 45, -72 }, { 45, -68 }, { 0, -75 }, { -45, -68 } }), 1.6);
        (void)b;
        c.fill(3, h.shape({ { 0, -82 }, { 4.5, -76 }, { 0, -70 }, { -4.5, -76 } }, true, true), 1.4);
        break;
    }
    case 3: {
        c.fill(1, h.shape({ { -47, -76 }, { 0, -82 }, { 47, -76 }, { 47, -66 }, { 0, -72 }, { -47, -66 } }), 2);
        // The ends of the band hang on one side only, so this piece is not mirrored.
        c.fill(1, h.shape({ { -44, -72 }, { -58, -64 }, { -61, -50 }, { -52, -52 }, { -50, -62 } }), 1.8);
        c.fill(2, h.shape({ { -20, -74 }, { 20, -74 }, { 20, -72.5 }, { -20, -72.5 } }, true, true), 0);
        break;
    }
    case 4:
        for (double d : { -1.0, 1.0 }) {
            // No outline here, so that the strokes lie flat on the skin like paint.
            c.fill(1, h.shape({ { d * 8, -80 }, { d * 36, -70 }, { d * 34, -66 }, { d * 8, -74 } }, true, true), 0);
            c.fill(1, h.shape({ { d * 26, -50 }, { d * 34, -36 }, { d * 30, -36 }, { d * 23, -48 } }, true, true), 0);
        }
        break;
    case 5: {
        c.fill(1, h.shape({ { -44, -72 }, { -12, -78 }, { 0, -90 }, { 12, -78 }, { 44, -72 }, { 44, -68 }, { 0, -75 }, { -44, -68 } }), 1.6);
        for (double x : { -22.0, 22.0 })
            c.fill(1, h.shape({ { x - 4, -76 }, { x, -84 }, { x + 4, -76 } }, true, true), 1.4);
        c.fill(3, h.ellipse(0, -80, 3.2, 4), 1.2);
        break;
    }
    case 6: {
        c.fill(1, h.shape({ { 0, -76 }, { 6, -68 }, { 0, -62 }, { -6, -68 } }, true, true), 1.4);
        c.fill(3, h.ellipse(0, -68.5, 2.6, 3), 1.0);
        break;
    }
    default: break;
    }
}

// The full beards are single loops: the inner edge runs along the cheeks and under the mouth from
// one side to the other, and the outer edge comes back, which leaves the face free.
void barba(const Pose& p, int v, Canvas& c)
{
    HeadPen h = headPen(p);
    const ThemeColours& t = themeColours(p);
    c.colours = { t.hair, 0xB88A58u, pal::gold };
    switch (v) {
    case 2: {
        int b = c.fill(1, h.shape({ { -45, -50 }, { -42, -50 }, { -36, -18 }, { -16, -2 }, { 0, 1 }, { 16, -2 }, { 36, -18 }, { 42, -50 }, { 45, -50 }, { 44, -22 }, { 24, 4 }, { 0, 9 }, { -24, 4 }, { -44, -22 } }), 1.8);
        (void)b;
        break;
    }
    case 3: {
        int b = c.fill(1, h.shape({ { -12, -7 }, { 0, -5.5 }, { 12, -7 }, { 10, 6 }, { 0, 14 }, { -10, 6 } }), 1.8);
        c.detail(b, h.open({ { 0, 0 }, { 0, 9 } }), 1.4);
        break;
    }
    case 4:
    case 6: {
        // Variants 4 and 6 share one shape and differ in its lower end, which comes to y 22 or 38.
        // Everything below that depends on the length is measured from this value.
        double drop = v == 6 ? 34 : 18;
        int b = c.fill(1, h.shape({ { -46, -52 }, { -42, -52 }, { -36, -26 }, { -18, -8 }, { 0, -5 }, { 18, -8 }, { 36, -26 }, { 42, -52 }, { 46, -52 }, { 48, -22 }, { 32, 6 }, { 10, drop }, { 0, drop + 4 }, { -10, drop }, { -32, 6 }, { -48, -22 } }), 2);
        c.shade(b, h.u(6));
        for (double x : { -22.0, -8.0, 8.0, 22.0 })
            c.detail(b, h.open({ { x, -2 + std::fabs(x) * -0.2 }, { x * 1.1, drop - 6 - std::fabs(x) * 0.6 } }), 1.4);
        if (v == 6)
            for (double x : { -7.0, 7.0 }) {
                // Each braid starts 4 units above the drop so that it overlaps the beard, and the
                // gold band is drawn after it to lie on top.
                c.fill(2, h.shape({ { x - 4, drop - 4 }, { x + 4, drop - 4 }, { x + 3, drop + 20 }, { x, drop + 24 }, { x - 3, drop + 20 } }), 1.6);
                c.fill(3, h.ellipse(x, drop + 4, 4.5, 3), 1.2);
            }
        break;
    }
    case 5: {
        int b = c.fill(1, h.shape({ { -46, -52 }, { -42, -52 }, { -34, -26 }, { -16, -9 }, { 0, -6 }, { 16, -9 }, { 34, -26 }, { 42, -52 }, { 46, -52 }, { 48, -20 }, { 36, 30 }, { 16, 80 }, { 0, 96 }, { -16, 80 }, { -36, 30 }, { -48, -20 } }), 2);
        c.shade(b, h.u(8));
        for (double x : { -24.0, -10.0, 4.0, 18.0 })
            c.detail(b, h.open({ { x, 4 }, { x * 0.8, 40 }, { x * 0.4, 76 } }), 1.5);
        break;
    }
    default: break;
    }
}

// Handlebar, thin and drooping moustaches are drawn as two mirrored halves; the other two are one
// piece.
void bigode(const Pose& p, int v, Canvas& c)
{
    HeadPen h = headPen(p);
    const ThemeColours& t = themeColours(p);
    c.colours = { t.hair, 0xB88A58u, pal::gold };
    switch (v) {
    case 2: // handlebar
        for (double d : { -1.0, 1.0 })
            c.fill(1, h.shape({ { 0, -20 }, { d * 10, -21 }, { d * 20, -18 }, { d * 26, -22 }, { d * 24, -15 }, { d * 14, -13.5 }, { 0, -15.5 } }), 1.6);
        break;
    case 3: // thin
        for (double d : { -1.0, 1.0 })
            c.fill(1, h.shape({ { d * 1.5, -18.5 }, { d * 12, -17.5 }, { d * 13, -16 }, { d * 1.5, -16.5 } }), 1.3);
        break;
    case 4: { // walrus
        int m = c.fill(1, h.shape({ { -4, -22 }, { 4, -22 }, { 16, -20 }, { 19, -10 }, { 14, -8 }, { 8, -11 }, { 0, -12 }, { -8, -11 }, { -14, -8 }, { -19, -10 }, { -16, -20 } }), 1.8);
        for (double x : { -10.0, -4.0, 4.0, 10.0 })
            c.detail(m, h.open({ { x * 0.8, -19 }, { x, -12 } }), 1.3);
        break;
    }
    case 5: // chevron
        c.fill(1, h.shape({ { 0, -21 }, { 13, -18 }, { 14, -14 }, { 0, -16.5 }, { -14, -14 }, { -13, -18 } }), 1.6);
        break;
    case 6: // long and drooping
        for (double d : { -1.0, 1.0 })
            c.fill(1, h.shape({ { 0, -20 }, { d * 11, -18 }, { d * 15, -8 }, { d * 16, 14 }, { d * 13, 14 }, { d * 11, -9 }, { d * 5, -15 }, { 0, -16 } }), 1.6);
        break;
    default: break;
    }
}

// Cuts one hole after the other, feeding the second cut with every piece the first one left, so
// the caller must fill each returned polygon. The hole centres, 17 and -46, are those of the eyes
// in `olhos` and have to move with them; r is in head units.
std::vector<std::vector<Pt>> withEyeHoles(const HeadPen& h, const Contour& mask, double r)
{
    std::vector<std::vector<Pt>> pieces { flatten(mask, 5) };
    for (double d : { -1.0, 1.0 }) {
        std::vector<std::vector<Pt>> next;
        for (const auto& piece : pieces)
            for (auto& q : minusCircle(piece, h.at(d * 17, -46), h.u(r)))
                next.push_back(q);
        pieces = next;
    }
    return pieces;
}

void mascara(const Pose& p, int v, Canvas& c)
{
    HeadPen h = headPen(p);
    const ThemeColours& t = themeColours(p);
    c.colours = { v == 5 ? pal::bone : (v == 3 ? t.cloth1 : 0x2E2E3Au), t.cloth2, pal::gold };
    switch (v) {
    case 2: {
        Contour m = h.shape({ { -46, -54 }, { -30, -58 }, { 0, -52 }, { 30, -58 }, { 46, -54 }, { 42, -38 }, { 24, -35 }, { 0, -40 }, { -24, -35 }, { -42, -38 } });
        for (const auto& q : withEyeHoles(h, m, 8.5))
            c.fill(1, Contour::poly(q, true, false), 1.8);
        // The knotted end shows at one side only and is filled on its own, outside the cut for the
        // eyes.
        c.fill(1, h.shape({ { 44, -52 }, { 58, -56 }, { 62, -50 }, { 46, -44 } }), 1.6);
        break;
    }
    case 3: {
        int b = c.fill(1, h.shape({ { -45, -38 }, { 0, -36 }, { 45, -38 }, { 44, -14 }, { 24, 6 }, { 0, 12 }, { -24, 6 }, { -44, -14 } }), 2);
        c.shade(b, h.u(6));
        for (int i = 0; i < 5; ++i)
            c.fill(2, h.ellipse(-24 + i * 12, -16 + (i % 2) * 10, 2.2, 2.2), 0);
        c.detail(b, h.open({ { -20, -8 }, { -6, 2 } }), 1.4);
        c.detail(b, h.open({ { 18, -10 }, { 8, 0 } }), 1.4);
        break;
    }
    case 4: {
        c.fill(1, h.shape({ { -45, -60 }, { 45, -48 }, { 45, -45 }, { -45, -57 } }, true, true), 1.2);
        // The patch sits on the eye centre and comes after the strap, so the canvas hides the
        // strap's outline beneath it.
        int patch = c.fill(1, h.ellipse(17, -46, 10.5, 9), 1.8);
        c.shade(patch, h.u(3));
        break;
    }
    case 5: {
        Contour m = h.shape({ { -44, -66 }, { 0, -72 }, { 44, -66 }, { 43, -34 }, { 26, -30 }, { 10, -22 }, { 0, -20 }, { -10, -22 }, { -26, -30 }, { -43, -34 } });
        for (const auto& q : withEyeHoles(h, m, 8))
            c.fill(1, Contour::poly(q, true, false), 2);
        for (double d : { -1.0, 1.0 })
            c.ink(c.fill(1, h.shape({ { d * 1, -32 }, { d * 5, -28 }, { d * 1, -26 } }, true, true), 0), h.shape({ { d * 1, -32 }, { d * 5, -28 }, { d * 1, -26 } }, true, true));
        for (double d : { -1.0, 1.0 })
            c.fill(3, h.shape({ { d * 30, -68 }, { d * 36, -84 }, { d * 40, -66 } }, true, true), 1.4);
        break;
    }
    case 6: {
        int veil = c.fill(1, h.shape({ { -44, -36 }, { 0, -33 }, { 44, -36 }, { 42, 0 }, { 24, 24 }, { 0, 30 }, { -24, 24 }, { -42, 0 } }), 1.8);
        c.detail(veil, h.open({ { -18, -30 }, { -14, 20 } }), 1.2);
        c.detail(veil, h.open({ { 18, -30 }, { 14, 20 } }), 1.2);
        for (int i = 0; i < 7; ++i)
            c.fill(3, h.ellipse(-30 + i * 10, -34.5 + std::fabs(i - 3) * 0.4, 2.6, 2.6), 1.0);
        break;
    }
    default: break;
    }
}

} // namespace

// The way in to all the parts above. v counts from 1; the eyes, eyebrows, nose and ears look up
// tables of eight rows with v - 1, so it must not go beyond 8. Each part sets the three slot
// colours before it draws, and a layer not listed here leaves the canvas as it was.
void face(const Pose& p, L layer, int v, Canvas& c)
{
    switch (layer) {
    case L::rosto: rosto(p, v, c); break;
    case L::olhos: olhos(p, v, c); break;
    case L::sobrancelhas: sobrancelhas(p, v, c); break;
    case L::nariz: nariz(p, v, c); break;
    case L::boca: boca(p, v, c); break;
    case L::orelhas: orelhas(p, v, c); break;
    case L::testa: testa(p, v, c); break;
    case L::barba: barba(p, v, c); break;
    case L::bigode: bigode(p, v, c); break;
    case L::mascara: mascara(p, v, c); break;
    default: break;
    }
}

} // namespace itemgen::parts
