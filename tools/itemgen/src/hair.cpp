// Hair in three layers: cabelo on the head, cabelof strands over the face, cabelot the mass
// that falls behind the body.
#include "headgeom.hpp"
#include "parts.hpp"

namespace itemgen::parts {

namespace {

// Names the haircut that front, over and behind each switch on, so that the three layers of one
// variant belong together.
enum class Style { Crop, Spiky, Long, Ponytail, Mohawk, Curly, Bun, Swept };

// v counts from 1 to 8 and indexes the table directly. Both tables hold all eight styles in a
// different order: variant 3 is Long for a male pose and Bun for a female one. Reordering a table
// changes which drawing a variant number gives.
Style styleFor(const Pose& p, int v)
{
    static const Style male[] = { Style::Crop, Style::Spiky, Style::Long, Style::Ponytail, Style::Mohawk, Style::Curly, Style::Bun, Style::Swept };
    static const Style female[] = { Style::Long, Style::Ponytail, Style::Bun, Style::Swept, Style::Curly, Style::Crop, Style::Spiky, Style::Mohawk };
    return (p.female ? female : male)[v - 1];
}

// Half an outline, starting and ending on x = 0: out over the crown to (side, -56), then back
// along the hairline to (0, -78). y grows downwards and `top` is a positive height, so 103 puts
// the crown at y = -103.
Contour cap(const HeadPen& h, double top, double side)
{
    return h.mirrored({ { 0, -top }, { 34, -top + 4 }, { 49, -84 }, { side, -56 }, { 45, -52 }, { 41, -66 }, { 22, -76 }, { 0, -78 } });
}

// Light falls from the viewer's upper left: a sheen of slot 2 (a warm white at partial opacity,
// so that it lightens whatever colour the hair is tinted) along the crown.
constexpr double kSheen = 0.34;

// Unlike cap, this takes `top` as a signed coordinate: Crop passes 103 there and -103 here. The
// larger patch lies at negative x, towards the light, and the smaller one opposite is fainter.
void crownSheen(const HeadPen& h, Canvas& c, double top)
{
    c.sheen(2, h.shape({ { -40, top + 22 }, { -30, top + 9 }, { -12, top + 3 }, { -2, top + 4 }, { -14, top + 9 }, { -28, top + 18 } }), kSheen);
    c.sheen(2, h.shape({ { 6, top + 4 }, { 18, top + 6 }, { 24, top + 10 }, { 14, top + 9 } }), kSheen * 0.8);
}

// A ringlet drawn into the mass `owner`: a curl that winds in on itself, and a glint on its lit
// side. Lines rather than round locks of their own, which would hide each other's outlines.
void ringlet(const HeadPen& h, Canvas& c, int owner, double x, double y, double r)
{
    // All offsets are fractions of r, so the curl keeps its form at any size. The line ends near
    // the centre, at (x, y - 0.35r).
    c.detail(owner, h.open({ { x + r, y + r * 0.1 }, { x + r * 0.2, y - r * 0.9 }, { x - r * 0.85, y - r * 0.1 }, { x - r * 0.1, y + r * 0.8 }, { x + r * 0.5, y + r * 0.05 }, { x, y - r * 0.35 } }), 1.4);
    c.sheen(2, h.ellipse(x - r * 0.45, y - r * 0.5, r * 0.34, r * 0.2, -30), kSheen);
}

// Draws something for each style. fill returns the number of the shape it made, and shade and
// detail take that number to attach to it, so the fill has to come first.
void front(const Pose& p, Style st, Canvas& c)
{
    HeadPen h = headPen(p);
    switch (st) {
    case Style::Crop: {
        int a = c.fill(1, cap(h, 103, 48));
        c.shade(a, h.u(5));
        c.detail(a, h.open({ { -18, -96 }, { -10, -86 } }), 1.4);
        c.detail(a, h.open({ { 10, -98 }, { 16, -88 } }), 1.4);
        c.detail(a, h.open({ { -34, -90 }, { -28, -80 } }), 1.3);
        c.detail(a, h.open({ { 30, -92 }, { 34, -82 } }), 1.3);
        crownSheen(h, c, -103);
        break;
    }
    case Style::Spiky: {
        Contour s;
        double pts[][2] = { { -50, -56 }, { -52, -80 }, { -50, -90 }, { -40, -98 }, { -36, -112 }, { -20, -104 }, { -8, -120 }, { 4, -106 },
            { 20, -118 }, { 26, -104 }, { 38, -108 }, { 42, -94 }, { 50, -86 }, { 50, -74 }, { 50, -56 }, { 45, -52 }, { 40, -66 },
            { 30, -70 }, { 24, -62 }, { 16, -74 }, { 4, -68 }, { -6, -76 }, { -16, -68 }, { -24, -76 }, { -40, -66 }, { -45, -52 } };
        // Each point is a corner, which makes the edges between them straight and the tips
        // pointed.
        for (auto& q : pts)
            s.add(h.at(q[0], q[1]), true);
        int a = c.fill(1, s, 2.6);
        c.shade(a, h.u(6));
        for (double x : { -22.0, -6.0, 12.0 })
            c.detail(a, h.open({ { x, -78 }, { x - 4, -96 } }), 1.3);
        c.sheen(2, h.shape({ { -36, -100 }, { -24, -104 }, { -10, -112 }, { -16, -102 }, { -30, -96 } }), kSheen);
        break;
    }
    case Style::Long: {
        // The last two points, (4, -80) and (0, -72), dip the hairline at the centre, where the
        // line below draws the parting.
        int a = c.fill(1, h.mirrored({ { 0, -104 }, { 36, -100 }, { 52, -82 }, { 54, -50 }, { 56, -10 }, { 46, -6 }, { 44, -40 }, { 42, -64 }, { 24, -76 }, { 4, -80 }, { 0, -72 } }));
        c.shade(a, h.u(6));
        c.detail(a, h.open({ { 2, -102 }, { 0, -80 } }), 1.6);
        // d flips the sign of x, so one list of points draws the strands on both sides.
        for (double d : { -1.0, 1.0 }) {
            c.detail(a, h.open({ { d * 16, -98 }, { d * 38, -80 }, { d * 48, -40 } }), 1.3);
            c.detail(a, h.open({ { d * 30, -94 }, { d * 48, -72 }, { d * 52, -30 } }), 1.2);
        }
        crownSheen(h, c, -104);
        // A second sheen runs down the negative x side only, the side the light comes from.
        c.sheen(2, h.shape({ { -50, -60 }, { -46, -74 }, { -44, -50 }, { -46, -20 }, { -50, -24 } }), kSheen * 0.8);
        break;
    }
    case Style::Ponytail: {
        int a = c.fill(1, cap(h, 102, 47));
        c.shade(a, h.u(4));
        for (double x : { -26.0, -10.0, 10.0, 26.0 })
            c.detail(a, h.open({ { x * 0.6, -99 }, { x, -80 } }), 1.3);
        crownSheen(h, c, -102);
        break;
    }
    case Style::Mohawk: {
        int sides = c.fill(2, cap(h, 99, 47), 1.6);
        (void)sides;
        Contour crest;
        // The crest stands on the shaved cap: slot 2 is painted over slot 1.
        double pts[][2] = { { -11, -97 }, { -14, -104 }, { -8, -114 }, { 4, -124 }, { 8, -112 }, { 14, -104 }, { 11, -97 } };
        for (auto& q : pts)
            crest.add(h.at(q[0], q[1]));
        // Index 3 is the tip at (4, -124), the one corner in an otherwise smooth crest. A point
        // inserted ahead of it in the list would move the corner elsewhere.
        crest.v[3].sharp = true;
        int a = c.fill(1, crest, 2.4);
        c.shade(a, h.u(4));
        break;
    }
    case Style::Curly: {
        // A mass of tight curls: a bumpy outline, and ringlets over its crown and sides.
        Contour s;
        // Sweeps 27 points over the top from left to right. Even ones are sharp at radius 52 and
        // odd ones smooth at 58, giving round bumps with notches between them. The middle point, i
        // = 13, lies at y = -58 - 58 * 0.95, about -113.
        for (int i = 0; i <= 26; ++i) {
            double ang = 180 + i * 180.0 / 26;
            double r = 52 + (i % 2 ? 6 : 0);
            Pt q = polar(ang, r);
            s.add(h.at(q.x, -58 + q.y * 0.95), i % 2 == 0);
        }
        // Returns from right to left along the hairline, so that the outline closes without
        // crossing itself.
        s.add(h.at(52, -44)).add(h.at(44, -52)).add(h.at(38, -68)).add(h.at(0, -74)).add(h.at(-38, -68)).add(h.at(-44, -52)).add(h.at(-52, -44));
        int a = c.fill(1, s, 2.6);
        c.shade(a, h.u(8));
        // The first entry names its type because the bare braces after it cannot be deduced on
        // their own.
        for (auto [x, y] : { std::pair { -30.0, -96.0 }, { -10.0, -102.0 }, { 12.0, -101.0 }, { 31.0, -95.0 }, { -44.0, -78.0 }, { 45.0, -77.0 }, { -20.0, -86.0 }, { 2.0, -88.0 }, { 23.0, -85.0 } })
            ringlet(h, c, a, x, y, 8.5);
        break;
    }
    case Style::Bun: {
        int a = c.fill(1, cap(h, 101, 47));
        c.shade(a, h.u(4));
        c.detail(a, h.open({ { -30, -84 }, { -12, -98 } }), 1.3);
        c.detail(a, h.open({ { 30, -84 }, { 12, -98 } }), 1.3);
        crownSheen(h, c, -101);
        break;
    }
    case Style::Swept: {
        int a = c.fill(1, cap(h, 104, 49));
        c.shade(a, h.u(5));
        crownSheen(h, c, -104);
        break;
    }
    }
}

// Crop, Spiky and Mohawk leave the face free and draw nothing in this layer.
void over(const Pose& p, Style st, Canvas& c)
{
    HeadPen h = headPen(p);
    switch (st) {
    case Style::Long: {
        // Each lock starts 4 units from the centre line, which leaves a gap of 8 at the parting.
        for (double d : { -1.0, 1.0 }) {
            int s = c.fill(1, h.shape({ { d * 4, -82 }, { d * 28, -78 }, { d * 46, -62 }, { d * 52, -30 }, { d * 50, 10 }, { d * 44, 14 }, { d * 42, -30 }, { d * 36, -60 }, { d * 18, -68 } }));
            c.shade(s, h.u(4));
        }
        break;
    }
    case Style::Swept: {
        int s = c.fill(1, h.shape({ { -46, -70 }, { -30, -90 }, { 0, -96 }, { 30, -88 }, { 48, -70 }, { 46, -48 }, { 34, -40 }, { 28, -56 }, { 14, -66 }, { -10, -68 }, { -30, -66 } }));
        c.shade(s, h.u(5));
        c.detail(s, h.open({ { -20, -80 }, { 10, -76 }, { 30, -60 } }), 1.4);
        break;
    }
    case Style::Curly: {
        // Five small locks from x = -28 to 28, every second one 3 lower. Each ringlet is given its
        // own lock as owner, and its radius of 5 is less than the lock's 9 by 7.
        for (int i = 0; i < 5; ++i) {
            int k = c.fill(1, h.ellipse(-28 + i * 14, -78 + (i % 2) * 3, 9, 7), 2.2);
            ringlet(h, c, k, -28 + i * 14, -78 + (i % 2) * 3, 5);
        }
        break;
    }
    // Both styles share one pair of short locks at the sides of the face.
    case Style::Ponytail:
    case Style::Bun: {
        for (double d : { -1.0, 1.0 })
            c.fill(1, h.shape({ { d * 38, -66 }, { d * 46, -58 }, { d * 45, -30 }, { d * 42, -30 }, { d * 41, -54 } }), 1.6);
        break;
    }
    default: break;
    }
}

// Crop, Spiky and Mohawk have no hair in this layer, and neither does Swept on a male pose.
void behind(const Pose& p, Style st, Canvas& c)
{
    HeadPen h = headPen(p);
    switch (st) {
    case Style::Long: {
        int a = c.fill(1, h.mirrored({ { 0, -100 }, { 40, -94 }, { 55, -70 }, { 58, -20 }, { 60, 50 }, { 54, 74 }, { 30, 70 }, { 0, 64 } }));
        c.shade(a, h.u(8));
        // The strands spread as they fall: the one at 36 for y = 0 reaches 40 at y = 60.
        for (double x : { -40.0, -20.0, 20.0, 40.0 })
            c.detail(a, h.open({ { x * 0.9, 0 }, { x, 60 } }), 1.4);
        break;
    }
    case Style::Ponytail: {
        // ribbon works in the same coordinates as its spine, so the half widths go through h.u
        // just as the points go through h.at. The last width narrows the tail.
        std::vector<Pt> spine { h.at(30, -88), h.at(46, -80), h.at(50, -40), h.at(47, 20), h.at(40, 70) };
        int a = c.fill(1, ribbon(spine, { h.u(9), h.u(10), h.u(10), h.u(9), h.u(2) }));
        c.shade(a, h.u(5));
        // The tie uses slot 3 and lies across the root of the tail.
        c.fill(3, h.shape({ { 40, -88 }, { 54, -82 }, { 50, -76 }, { 38, -82 } }), 1.6);
        break;
    }
    case Style::Curly: {
        Contour s;
        // The upper edge runs left to right from 190 to 350 degrees, with the same notches and
        // bumps as in front, here at radius 55 and 61.
        for (int i = 0; i <= 20; ++i) {
            double ang = 190 + i * 160.0 / 20;
            Pt q = polar(ang, 55 + (i % 2 ? 6 : 0));
            s.add(h.at(q.x, -50 + q.y), i % 2 == 0);
        }
        // The lower edge falls in curls too.
        for (int i = 0; i <= 8; ++i)
            s.add(h.at(58 - i * 14.5, i % 2 ? 22 : 12), i % 2 == 0);
        int a = c.fill(1, s, 2.6);
        c.shade(a, h.u(8));
        for (double d : { -1.0, 1.0 })
            for (double y : { -36.0, -14.0, 6.0 })
                ringlet(h, c, a, d * 48, y, 7.5);
        break;
    }
    case Style::Bun: {
        // Behind the head, so that a hood or a helmet drawn over the head covers it.
        int b = c.fill(1, h.ellipse(0, -101, 19, 11));
        c.shade(b, h.u(4));
        c.detail(b, h.open({ { -11, -104 }, { 0, -98 }, { 11, -105 } }), 1.4);
        c.fill(3, h.shape({ { -12, -94 }, { 12, -94 }, { 11, -90 }, { -11, -90 } }, true, true), 1.4);
        break;
    }
    case Style::Swept:
        if (p.female) {
            int a = c.fill(1, h.mirrored({ { 0, -100 }, { 42, -92 }, { 54, -60 }, { 56, -10 }, { 46, 14 }, { 0, 10 } }));
            c.shade(a, h.u(6));
        }
        break;
    default: break;
    }
}

} // namespace

void hair(const Pose& p, L layer, int v, Canvas& c)
{
    // The colours are set before any drawing because the layers name them by slot, and slot n is
    // colours[n - 1].
    const ThemeColours& t = themeColours(p);
    c.colours = { t.hair, 0xFFF4E0u, pal::gold };
    Style st = styleFor(p, v);
    // Mohawk fills its shaved cap with slot 2, so the sheen colour gives way here. None of its
    // drawing calls sheen, so that colour is not missed.
    if (st == Style::Mohawk)
        c.colours[1] = 0xA08878u;
    // Any layer other than cabelo and cabelof is drawn as the mass behind the body.
    if (layer == L::cabelo)
        front(p, st, c);
    else if (layer == L::cabelof)
        over(p, st, c);
    else
        behind(p, st, c);
}

} // namespace itemgen::parts
