// Wings and tails: both stand behind the body, rooted at the back and the lower back.
#include "parts.hpp"

namespace itemgen::parts {

namespace {

// Draws the pair by running the chosen case twice, with d at -1 for the viewer's left and 1 for
// the right. Shapes mirror only where they go through at() or use d, so a new one must do the
// same.
void wings(const Pose& p, int v, Canvas& c)
{
    c.colours = { pal::white, 0xC8D0DCu, pal::gold };
    Pt root { p.cx, p.chestY - 10 };
    double s = p.female ? 0.9 : 1.0;
    for (double d : { -1.0, 1.0 }) {
        // x runs outward from the root and negative y is up. With the female scale of 0.9, at(110,
        // -110) lands 99 units out and 99 up.
        auto at = [&](double x, double y) { return root + Pt { d * x * s, y * s }; };
        // Variant 1 has no case and paints nothing, in keeping with the catalogue, where the first
        // variant of this group is "nothing". Raising the group's count of 6 there needs a new
        // case here, or the added frame stays blank.
        switch (v) {
        case 2: {
            Contour w;
            w.add(at(20, -20)).add(at(90, -110)).add(at(190, -150), true).add(at(200, -120)).add(at(180, -40), true).add(at(160, 20), true).add(at(130, 80), true).add(at(90, 110), true).add(at(40, 40));
            int wi = c.fill(1, w);
            c.shade(wi, 12);
            for (int i = 0; i < 5; ++i) {
                // The lines fan out, their lower ends 26 units apart in x and the upper ones 18.
                // Each stops at 0.8 of the way to b: the first runs from (60, 110) towards (110,
                // -70) and ends at (100, -34), before scaling.
                Pt a = at(60 + i * 26, 110 - i * 30), b = at(110 + i * 18, -70 - i * 10);
                c.detail(wi, Contour({ a, lerp(a, b, 0.5) + Pt { 0, -6 }, lerp(a, b, 0.8) }, false), 1.6);
            }
            Contour tips;
            // The first four points retrace the outer edge of w backwards, so the tips end on the
            // wing's own outline; the last four return 12 to 14 units nearer the body. Change both
            // contours together.
            tips.add(at(130, 80), true).add(at(160, 20), true).add(at(180, -40), true).add(at(200, -120)).add(at(186, -100)).add(at(166, -36)).add(at(146, 20)).add(at(118, 70));
            c.fill(2, tips, 1.8);
            break;
        }
        case 3:
        case 5: {
            c.colours = v == 3 ? Colours { 0x5A3A5Au, 0x3A2A3Au, pal::bone } : Colours { 0x3E7A4Au, 0x2A4A30u, 0xE8C070u };
            // Enlarges variant 5 on top of s, moving its elbow from 110 to 126.5 units out. The
            // points next to the body leave k out, so both variants attach at the same place.
            double k = v == 5 ? 1.15 : 1.0;
            Pt elbow = at(110 * k, -110 * k), tip = at(210 * k, -70 * k);
            Contour m;
            m.add(at(20, -10)).add(elbow, true).add(tip, true).add(at(190 * k, 10 * k)).add(at(170 * k, 0), true).add(at(150 * k, 60 * k)).add(at(120 * k, 40 * k), true).add(at(90 * k, 100 * k)).add(at(60 * k, 70 * k), true).add(at(30, 60));
            int mi = c.fill(1, m);
            c.shade(mi, 10);
            c.fill(2, ribbon({ at(18, -6), elbow, tip }, { 7, 6, 2 }), 2);
            // The ribs end on three points of the lower edge of m, so moving one of those points
            // means changing it in both places.
            for (Pt q : { at(170 * k, 0), at(120 * k, 40 * k), at(60 * k, 70 * k) })
                c.fill(2, ribbon({ elbow, q }, { 3.5, 1.5 }), 1.6);
            c.fill(3, Contour({ elbow + Pt { -4, 2 }, elbow + Pt { d * 6, -18 }, elbow + Pt { 6, 2 } }, true, true), 1.6);
            break;
        }
        case 4:
        case 6: {
            c.colours = v == 4 ? Colours { 0xBCE8F0u, 0x7AB8D0u, 0xF0D0F0u } : Colours { 0xF09A30u, 0x4A2A1Au, pal::white };
            // at() mirrors and scales positions only, so the radii need s and the tilt needs d of
            // their own.
            int up = c.fill(1, ellipse(at(90, -70), 88 * s, 48 * s, d * -35));
            int lo = c.fill(1, ellipse(at(70, 50), 56 * s, 34 * s, d * 35));
            c.shade(up, 8);
            c.shade(lo, 6);
            if (v == 4) {
                for (Pt q : { at(150, -110), at(130, -60), at(110, 70) })
                    c.detail(up, Contour({ at(20, -10), q }, false), 1.4);
            } else {
                c.fill(2, ellipse(at(140, -100), 34 * s, 20 * s, d * -35), 1.8);
                c.fill(2, ellipse(at(100, 66), 24 * s, 14 * s, d * 35), 1.8);
                for (Pt q : { at(142, -100), at(170, -80), at(100, 66) })
                    c.fill(3, circle(q, 6), 1.4);
            }
            break;
        }
        default: break;
        }
    }
}

// Each case sets the whole palette, then lays a spine from the root and widens it into a ribbon.
// The width list pairs one to one with the spine points, so a point added to one needs an entry in
// the other.
void tail(const Pose& p, int v, Canvas& c)
{
    Pt root { p.cx + 10, p.hipY };
    double d = 1; // tails curl out to the viewer's right
    auto at = [&](double x, double y) { return root + Pt { d * x, y }; };
    switch (v) {
    case 2: {
        c.colours = { 0x8A6A4Au, 0x3A2A22u, pal::gold };
        std::vector<Pt> spine { at(0, 0), at(60, 40), at(110, 10), at(130, -60), at(118, -110) };
        int t = c.fill(1, ribbon(spine, { 8, 8, 8, 7, 5 }));
        c.shade(t, 4);
        c.fill(2, ribbon({ at(128, -70), at(124, -96), at(116, -114) }, { 7, 6, 4 }), 2);
        break;
    }
    case 3: {
        c.colours = { 0x4E8A4Au, 0xD8C888u, 0xE8E0C0u };
        std::vector<Pt> spine { at(0, 0), at(70, 70), at(150, 110), at(220, 100), at(250, 60) };
        for (size_t i = 1; i + 1 < spine.size(); ++i) {
            // The lift shrinks as the tail narrows: 15, 12 and 9 units above the spine for i = 1,
            // 2 and 3. The first and last spine points get no spike.
            Pt q = spine[i] + Pt { 0, -18 + static_cast<double>(i) * 3 };
            c.fill(3, Contour({ q + Pt { -10, 6 }, q + Pt { 0, -18 }, q + Pt { 10, 6 } }, true, true), 1.6);
        }
        int t = c.fill(1, ribbon(spine, { 24, 20, 15, 9, 0 }));
        c.shade(t, 6);
        c.fill(2, ribbon({ at(40, 50), at(100, 100), at(160, 118), at(210, 110) }, { 6, 6, 5, 2 }), 1.6);
        break;
    }
    case 4: {
        c.colours = { 0xE0782Au, pal::white, 0x3A2A22u };
        std::vector<Pt> spine { at(0, 0), at(70, 20), at(140, -20), at(170, -90) };
        int t = c.fill(1, ribbon(spine, { 10, 26, 30, 18 }));
        c.shade(t, 8);
        c.fill(2, ellipse(at(168, -96), 20, 26, d * 20), 2.4);
        break;
    }
    case 5: {
        // Slots 1 and 3 hold the same colour, so the tip matches the tail although it is a
        // separate slot.
        c.colours = { 0xB02A2Au, 0x6A1A1Au, 0xB02A2Au };
        std::vector<Pt> spine { at(0, 0), at(60, 60), at(130, 50), at(160, -10) };
        c.fill(1, ribbon(spine, { 6, 5, 4, 3 }), 2.2);
        Pt tip = at(166, -30);
        c.fill(3, Contour({ tip + Pt { 0, -22 }, tip + Pt { 16, 4 }, tip + Pt { 0, -2 }, tip + Pt { -16, 4 } }, true, true), 2);
        break;
    }
    case 6: {
        c.colours = { 0x6AA84Au, 0x3A6A2Au, 0xE8C040u };
        std::vector<Pt> spine { at(0, 0), at(80, 80), at(180, 120), at(260, 110) };
        int t = c.fill(1, ribbon(spine, { 16, 13, 8, 0 }));
        c.shade(t, 5);
        for (double q : { 0.3, 0.5, 0.7 }) {
            // The factor spreads the spots a little: 0.3, 0.5 and 0.7 become 0.26, 0.5 and 0.74 of
            // the way along the middle stretch, which puts the first at (106, 90.4) from the root.
            // They have no outline.
            Pt a = lerp(spine[1], spine[2], q * 1.2 - 0.1);
            c.fill(2, ellipse(a, 5, 9, 20), 0);
        }
        break;
    }
    default: break;
    }
}

} // namespace

// Any layer other than asas is drawn as a tail, so a further kind of extra needs its own branch
// here.
void extra(const Pose& p, L layer, int v, Canvas& c)
{
    if (layer == L::asas)
        wings(p, v, c);
    else
        tail(p, v, c);
}

} // namespace itemgen::parts
