// Helmets and hats: elmo on top of everything on the head, elmot the part behind the body
// (the back of a hood or of a wide brim).
#include "headgeom.hpp"
#include "parts.hpp"

namespace itemgen::parts {

namespace {

// A dome over the skull, from its rim at rimY up over the crown.
Contour dome(const HeadPen& h, double rimY, double top, double w)
{
    // top is a positive height and rimY a negative y. With rimY -64, top 124 and w 51 the crown
    // sits at y -124, the sides reach 51 at y -86 and the rim flares to 53.
    return h.mirrored({ { 0, -top }, { w * 0.7, -top + 5 }, { w, rimY - 22 }, { w + 2, rimY } });
}

// Called once for each of the two layers. Only the hats with a brim behind and the hood (4, 5 and
// 8) draw in the back pass; the other variants leave before their first fill. A variant without a
// case draws nothing but still sets the theme's colours.
void elmo(const Pose& p, int v, bool back, Canvas& c)
{
    HeadPen h = headPen(p);
    const ThemeColours& t = themeColours(p);
    c.colours = { t.metal, t.leather1, t.trim };
    switch (v) {
    case 2: { // open helm with a nasal
        if (back)
            break;
        int d = c.fill(1, dome(h, -64, 124, 51));
        c.shade(d, h.u(8));
        c.detail(d, h.open({ { 0, -122 }, { 0, -70 } }), 1.8);
        // Multiplying x by s gives the mirrored cheek plate from one list of points.
        for (double s : { -1.0, 1.0 })
            c.fill(1, h.shape({ { s * 50, -66 }, { s * 51, -34 }, { s * 42, -24 }, { s * 38, -40 }, { s * 40, -64 } }), 2.4);
        // At the sides the band spans y -72 to -62, which covers both the dome's rim at -64 and
        // the tops of the cheek plates at -66.
        c.fill(2, h.shape({ { -53, -72 }, { 0, -76 }, { 53, -72 }, { 53, -62 }, { 0, -66 }, { -53, -62 } }), 2.2);
        c.fill(2, h.shape({ { -5, -66 }, { 5, -66 }, { 4, -34 }, { 0, -31 }, { -4, -34 } }), 2);
        for (double x : { -40.0, -20.0, 20.0, 40.0 })
            c.fill(3, h.ellipse(x, -68.5, 2.2, 2.2), 1.0);
        break;
    }
    case 3: { // horned
        if (back)
            break;
        c.colours = { t.metal, pal::bone, t.trim };
        for (double s : { -1.0, 1.0 }) {
            // The spine goes through at() and the widths through u(), so the horn scales with the
            // head; the last width of 0 brings it to a point.
            std::vector<Pt> spine { h.at(s * 44, -80), h.at(s * 56, -94), h.at(s * 58, -118), h.at(s * 50, -140) };
            c.fill(2, ribbon(spine, { h.u(9), h.u(8), h.u(5), 0 }), 2.2);
        }
        int d = c.fill(1, dome(h, -66, 124, 51));
        c.shade(d, h.u(8));
        c.fill(3, h.shape({ { -53, -74 }, { 0, -78 }, { 53, -74 }, { 53, -64 }, { 0, -68 }, { -53, -64 } }), 2.2);
        c.fill(3, h.shape({ { -4, -122 }, { 4, -122 }, { 4, -78 }, { -4, -78 } }, true, true), 1.8);
        break;
    }
    case 4: { // pointed hat
        c.colours = { t.cloth1, t.cloth2, t.trim };
        // Chosen before the back branch, so that the brim behind the body and the cone in front of
        // it get the same colour.
        if (p.theme == Theme::Warrior)
            c.colours[0] = 0x3E55B0u;
        if (back) {
            // The half width of 60 and the centre at y -80 match the tips of the front brim below,
            // so the two halves meet at the sides. Move them together.
            int b = c.fill(1, h.ellipse(0, -80, 60, 12), 2.4);
            c.shade(b, h.u(3));
            break;
        }
        Contour cone = h.shape({ { -44, -82 }, { -28, -108 }, { -6, -126 }, { 24, -138 }, { 42, -140 }, { 30, -128 }, { 26, -112 }, { 38, -96 }, { 44, -82 } });
        // Index 4 is the tip at (42, -140). A point added or removed before it in the list means
        // changing this index too.
        cone.v[4].sharp = true;
        int cn = c.fill(1, cone);
        c.shade(cn, h.u(10));
        c.fill(2, h.shape({ { -47, -96 }, { 0, -100 }, { 47, -96 }, { 46, -82 }, { 0, -86 }, { -46, -82 } }), 2);
        c.fill(1, h.shape({ { -60, -80 }, { -44, -88 }, { 0, -90 }, { 44, -88 }, { 60, -80 }, { 36, -72 }, { 0, -70 }, { -36, -72 } }), 2.4);
        c.fill(3, star(h.at(4, -116), h.u(8), h.u(3.2), 5), 1.6);
        c.fill(3, star(h.at(-18, -106), h.u(5), h.u(2), 5), 1.4);
        break;
    }
    case 5: { // hood
        c.colours = { t.cloth1, t.cloth2, t.trim };
        if (p.theme == Theme::Rogue)
            c.colours[0] = 0x3A4A30u;
        if (back) {
            // Both end points lie on the axis and are placed once, so these seven points give an
            // outline of twelve.
            int b = c.fill(1, h.mirrored({ { 0, -128 }, { 44, -118 }, { 58, -84 }, { 60, -20 }, { 60, 30 }, { 40, 44 }, { 0, 46 } }));
            c.shade(b, h.u(8));
            break;
        }
        // One outline runs up over the outside of the hood and back along the edge of the face
        // opening, from (44, 8) over (0, -94) to (-44, 8). The face stays uncovered without a hole
        // in the fill.
        int hd = c.fill(1, h.shape({ { -58, 12 }, { -60, -40 }, { -53, -94 }, { -30, -122 }, { 0, -128 }, { 30, -122 }, { 53, -94 }, { 60, -40 }, { 58, 12 }, { 44, 8 },
            { 46, -36 }, { 42, -72 }, { 24, -90 }, { 0, -94 }, { -24, -90 }, { -42, -72 }, { -46, -36 }, { -44, 8 } }));
        c.shade(hd, h.u(8));
        c.detail(hd, h.open({ { 0, -126 }, { 4, -104 } }), 1.8);
        c.fill(2, h.shape({ { -48, -36 }, { -44, -76 }, { -24, -94 }, { 0, -98 }, { 24, -94 }, { 44, -76 }, { 48, -36 }, { 44, -36 }, { 41, -72 }, { 24, -89 }, { 0, -93 }, { -24, -89 }, { -41, -72 }, { -44, -36 } }), 1.6);
        break;
    }
    case 6: { // crown
        if (back)
            break;
        c.colours = { pal::gold, 0xB83A5Au, 0x3AB0E0u };
        Contour cr;
        double pts[][2] = { { -46, -74 }, { -48, -104 }, { -34, -90 }, { -22, -116 }, { -10, -94 }, { 0, -122 }, { 10, -94 }, { 22, -116 }, { 34, -90 }, { 48, -104 }, { 46, -74 }, { 0, -80 } };
        // The tips and the valleys between them come out sharp, while the two base corners at y
        // -74 and the middle of the lower edge at (0, -80) stay smooth.
        for (auto& q : pts)
            cr.add(h.at(q[0], q[1]), q[1] < -100 || (q[0] != 0 && q[1] > -100 && q[1] < -80));
        int k = c.fill(1, cr);
        c.shade(k, h.u(5));
        // The velvet cap shows between the points, under a dome lower than their tips. It must not
        // overlap the gold: the app paints slot 2 over slot 1.
        auto dome = [](double x) { return -100 - 12 * (1 - (x / 48) * (x / 48)); };
        // Finds by bisection where a crown edge crosses the dome line. It needs the valley below
        // that line and the peak above it, as y grows downwards: at x 34 the valley is at -90 and
        // the line near -106. lo stays on the valley's side and hi on the peak's, and 24 halvings
        // leave a negligible gap.
        auto meet = [&](Pt valley, Pt peak) {
            double lo = 0, hi = 1;
            for (int i = 0; i < 24; ++i) {
                double m = (lo + hi) / 2;
                Pt q = lerp(valley, peak, m);
                (q.y > dome(q.x) ? lo : hi) = m;
            }
            return lerp(valley, peak, (lo + hi) / 2);
        };
        // pts alternates tip and valley from index 1 to 9, so i = 0 takes 1, 2 and 3 and i = 3
        // takes 7, 8 and 9. A change to the number or order of the points breaks this indexing.
        for (int i = 0; i < 4; ++i) {
            Pt left { pts[2 * i + 1][0], pts[2 * i + 1][1] }, valley { pts[2 * i + 2][0], pts[2 * i + 2][1] }, right { pts[2 * i + 3][0], pts[2 * i + 3][1] };
            Pt a = meet(valley, left), b = meet(valley, right);
            Contour velvet;
            velvet.add(h.at(a.x, a.y), true).add(h.at(valley.x, valley.y), true).add(h.at(b.x, b.y), true);
            // Returns from b to a along the dome line at the quarter points; the ends are left out
            // because they are already in the outline.
            for (int j = 1; j < 4; ++j) {
                double x = b.x + (a.x - b.x) * j / 4;
                velvet.add(h.at(x, dome(x)));
            }
            c.fill(2, velvet, 1.6);
        }
        for (double x : { -22.0, 0.0, 22.0 })
            c.fill(3, h.ellipse(x, -82, 4, 4.5), 1.4);
        // The heights repeat those of the five tips in pts, -104, -116 and -122, so a tip that
        // moves needs its ball moved as well.
        for (double x : { -48.0, -22.0, 0.0, 22.0, 48.0 })
            c.fill(2, h.ellipse(x, x == 0 ? -122 : (std::fabs(x) > 40 ? -104 : -116), 3, 3), 1.2);
        break;
    }
    case 7: { // feathered cap
        if (back)
            break;
        c.colours = { t.cloth1, 0xE8E0C0u, t.trim };
        std::vector<Pt> feather { h.at(28, -88), h.at(44, -106), h.at(50, -126), h.at(44, -142) };
        int f = c.fill(2, ribbon(feather, { h.u(2), h.u(9), h.u(8), 0 }));
        // The quill runs through the same four points as the ribbon's spine, which keeps it in the
        // middle of the feather.
        c.detail(f, Contour({ feather[0], feather[1], feather[2], feather[3] }, false), 1.4);
        int cap = c.fill(1, h.shape({ { -52, -74 }, { -46, -100 }, { -10, -118 }, { 36, -112 }, { 57, -92 }, { 56, -76 }, { 20, -84 }, { -20, -82 } }));
        c.shade(cap, h.u(6));
        // The lower edge shares the points (20, -84) and (-20, -82) with the cap, so that band and
        // cap end on the same line there.
        c.fill(3, h.shape({ { -50, -80 }, { -16, -88 }, { 22, -90 }, { 54, -82 }, { 55, -76 }, { 20, -84 }, { -20, -82 }, { -51, -74 } }), 1.6);
        break;
    }
    case 8: { // wide-brimmed hat
        c.colours = { p.theme == Theme::Mage ? 0x4A3A6Au : 0x6A4A30u, t.cloth2, t.trim };
        if (back) {
            // Centred at y -84 with half width 60, like the tips of the front brim, so that the
            // two join at the sides.
            int b = c.fill(1, h.ellipse(0, -84, 60, 12), 2.4);
            c.shade(b, h.u(3));
            break;
        }
        int cr = c.fill(1, h.shape({ { -44, -82 }, { -46, -116 }, { -20, -130 }, { 0, -124 }, { 20, -130 }, { 46, -116 }, { 44, -82 } }));
        c.shade(cr, h.u(6));
        c.fill(2, h.shape({ { -45, -96 }, { 0, -98 }, { 45, -96 }, { 45, -84 }, { 0, -86 }, { -45, -84 } }), 2);
        c.fill(1, h.shape({ { -60, -84 }, { -48, -92 }, { 0, -94 }, { 48, -92 }, { 60, -84 }, { 48, -75 }, { 0, -72 }, { -48, -75 } }), 2.4);
        c.fill(3, h.ellipse(30, -90, 5, 4.5), 1.4);
        break;
    }
    case 9: { // winged helm
        if (back)
            break;
        c.colours = { t.metal, 0xF4F1EAu, t.trim };
        for (double s : { -1.0, 1.0 }) {
            Contour wing;
            // The sharp points at y -132, -120 and -98 are the feather tips, each further out than
            // the one above; the smooth points between them form the notches.
            wing.add(h.at(s * 44, -84)).add(h.at(s * 52, -132), true).add(h.at(s * 55, -112)).add(h.at(s * 59, -120), true).add(h.at(s * 58, -100)).add(h.at(s * 61, -98), true).add(h.at(s * 50, -70));
            int w = c.fill(2, wing);
            c.detail(w, h.open({ { s * 48, -84 }, { s * 53, -112 } }), 1.4);
        }
        int d = c.fill(1, dome(h, -64, 124, 52));
        c.shade(d, h.u(8));
        c.fill(3, h.shape({ { -52, -72 }, { 0, -76 }, { 52, -72 }, { 52, -62 }, { 0, -66 }, { -52, -62 } }), 2);
        c.fill(3, h.shape({ { 0, -110 }, { 8, -92 }, { 0, -78 }, { -8, -92 } }, true, true), 1.6);
        break;
    }
    default: break;
    }
}

} // namespace

// elmot alone selects the back pass; another layer passed here would draw the front.
void headwear(const Pose& p, L layer, int v, Canvas& c) { elmo(p, v, layer == L::elmot, c); }

} // namespace itemgen::parts
