// Hand-held items. Each is drawn once in the fist's own frame (u along the grip towards the
// business end, v across it) and split into the parts that the pose sends to different layers:
// behind the body, in the hand, and in front of the fingers.
#include "body.hpp"
#include "parts.hpp"

namespace itemgen::parts {

namespace {

using Part = Slot3;

// Local shapes: a straight rod from u0 to u1 of half width w.
Contour rod(double u0, double u1, double w) { return Contour({ { u0, -w }, { u1, -w }, { u1, w }, { u0, w } }, true, true); }

// A ring as two C-shaped halves, so that no fill needs a hole.
void ring(Canvas& c, int slot, Pt ctr, double r0, double r1)
{
    for (int half = 0; half < 2; ++half) {
        Contour k;
        for (int i = 0; i <= 6; ++i)
            k.add(ctr + polar(half * 180 + i * 30, r1), i == 0 || i == 6);
        for (int i = 6; i >= 0; --i)
            k.add(ctr + polar(half * 180 + i * 30, r0), i == 0 || i == 6);
        c.fill(slot, k, 1.8);
    }
}

void blade(Canvas& c, double u0, double len, double w, bool fuller)
{
    int b = c.fill(1, Contour({ { u0, -w }, { u0 + len * 0.82, -w * 0.9 }, { u0 + len, 0 }, { u0 + len * 0.82, w * 0.9 }, { u0, w } }, true, true));
    c.shade(b, w * 0.7);
    if (fuller)
        c.detail(b, Contour({ { u0 + 6, 0 }, { u0 + len * 0.75, 0 } }, false), 1.6);
}

// Right-hand items.
void rightItem(int v, Part part, Canvas& c)
{
    c.colours = { pal::steel, pal::leather, pal::gold };
    switch (v) {
    case 2: // sword
    case 8: // dagger
        if (part == Part::Grip) {
            c.fill(2, rod(-20, 16, 4.5), 2);
            c.fill(3, circle({ -24, 0 }, 6.5), 2);
        } else if (part == Part::Body) {
            double len = v == 2 ? 190 : 78;
            blade(c, 22, len, v == 2 ? 9 : 7, true);
            c.fill(3, Contour({ { 15, -22 }, { 22, -24 }, { 23, 24 }, { 15, 22 } }, true, false), 2);
            c.fill(3, circle({ 19, 0 }, 4), 1.4);
        }
        break;
    case 3: // axe
        c.colours = { pal::steel, pal::wood, pal::leather };
        if (part == Part::Grip)
            c.fill(2, rod(-44, 16, 5), 2);
        else if (part == Part::Body) {
            c.fill(2, rod(16, 156, 5), 2);
            int h = c.fill(1, Contour({ { 112, -6 }, { 106, -40 }, { 96, -58 }, { 136, -56 }, { 160, -44 }, { 150, -6 } }, true, false));
            c.shade(h, 6);
            c.fill(1, Contour({ { 118, 5 }, { 150, 5 }, { 140, 22 }, { 124, 22 } }, true, true), 2);
            c.fill(3, rod(-40, -30, 6.5), 1.8);
            c.fill(3, rod(150, 160, 6.5), 1.8);
        }
        break;
    case 4: // mace
        c.colours = { pal::darkSteel, pal::leather, pal::steel };
        if (part == Part::Grip)
            c.fill(2, rod(-26, 16, 5), 2);
        else if (part == Part::Body) {
            c.fill(2, rod(16, 100, 5.5), 2);
            for (int i = 0; i < 6; ++i) {
                Pt q = Pt { 118, 0 } + polar(i * 60.0, 20);
                c.fill(3, Contour({ Pt { 118, 0 } + polar(i * 60.0 - 14, 14), q + polar(i * 60.0, 10), Pt { 118, 0 } + polar(i * 60.0 + 14, 14) }, true, true), 1.6);
            }
            int h = c.fill(1, circle({ 118, 0 }, 19));
            c.shade(h, 6);
            c.fill(3, circle({ 118, 0 }, 6), 1.4);
        }
        break;
    case 5: // spear
        c.colours = { pal::steel, pal::wood, 0xB8262Cu };
        if (part == Part::Grip)
            c.fill(2, rod(-16, 16, 4.5), 2);
        else if (part == Part::Body) {
            c.fill(2, rod(16, 230, 4.5), 2);
            c.fill(2, rod(-200, -16, 4.5), 2);
            int h = c.fill(1, Contour({ { 226, -10 }, { 250, -12 }, { 290, 0 }, { 250, 12 }, { 226, 10 } }, true, false));
            c.shade(h, 4);
            c.fill(3, Contour({ { 214, -6 }, { 228, -7 }, { 222, -20 }, { 206, -24 } }, true, false), 1.6);
            c.fill(3, Contour({ { 214, 6 }, { 228, 7 }, { 222, 20 }, { 206, 24 } }, true, false), 1.6);
        }
        break;
    case 6: // staff
        c.colours = { 0x7AE0F0u, pal::wood, pal::gold };
        if (part == Part::Grip)
            c.fill(2, rod(-16, 16, 5.5), 2);
        else if (part == Part::Body) {
            Contour shaft;
            shaft.add({ -300, -4.5 }, true).add({ -16, -5.5 }, true).add({ -16, 5.5 }, true).add({ -300, 4.5 }, true);
            c.fill(2, shaft, 2);
            int up = c.fill(2, Contour({ { 16, -5.5 }, { 160, -6.5 }, { 190, -14 }, { 200, -6 }, { 200, 6 }, { 190, 14 }, { 160, 6.5 }, { 16, 5.5 } }, true, false), kLine);
            c.shade(up, 3);
            for (double s : { -1.0, 1.0 })
                c.fill(3, ribbon({ { 186, s * 10 }, { 206, s * 20 }, { 228, s * 12 } }, { 3.5, 3, 1 }), 1.6);
            int gem = c.fill(1, Contour({ { 200, 0 }, { 216, -12 }, { 240, 0 }, { 216, 12 } }, true, true));
            c.detail(gem, Contour({ { 204, 0 }, { 236, 0 } }, false), 1.2);
        }
        break;
    case 7: // wand
        c.colours = { 0xE8E0C0u, 0x5A3A2Au, 0xF0D040u };
        if (part == Part::Grip)
            c.fill(2, rod(-18, 16, 4), 2);
        else if (part == Part::Body) {
            c.fill(1, Contour({ { 16, -3.5 }, { 80, -2 }, { 80, 2 }, { 16, 3.5 } }, true, true), 2);
            c.fill(2, rod(14, 22, 5), 1.8);
            c.fill(3, star({ 88, 0 }, 13, 5.5, 5, 0), 1.8);
        }
        break;
    case 9: // bow
        c.colours = { pal::wood, pal::leather, 0xE8E0D0u };
        if (part == Part::Grip)
            c.fill(2, rod(-16, 16, 5.5), 2);
        else if (part == Part::Body) {
            for (double s : { -1.0, 1.0 }) {
                std::vector<Pt> limb { { s * 14, -1 }, { s * 80, -14 }, { s * 140, -10 }, { s * 168, 6 } };
                c.fill(1, ribbon(limb, { 5, 4.5, 3.5, 2 }), 2);
            }
        } else if (part == Part::Back) {
            c.line(3, Contour({ { -168, 6 }, { 168, 6 } }, false), 1.4);
        }
        break;
    default: break;
    }
}

void leftItem(int v, Part part, Canvas& c, const Affine& toFist, Pt fistCentre, double outward)
{
    c.colours = { pal::wood, pal::steel, pal::gold };
    (void)toFist;
    Affine inv; // drawn in design units around the fist for the pieces that hang or face the viewer
    Pt f = fistCentre;
    switch (v) {
    case 2: { // round shield
        c.colours = { 0xA8733Eu, pal::steel, pal::gold };
        if (part != Part::Front)
            break;
        Pt ctr = f + Pt { outward * 12, 4 };
        int face = c.fill(1, circle(ctr, 62));
        c.shade(face, 10);
        for (double a : { -60.0, 0.0, 60.0 })
            c.detail(face, Contour({ ctr + polar(a - 90, 58), ctr + polar(a + 90, 58) }, false), 1.5);
        ring(c, 2, ctr, 54, 64);
        int boss = c.fill(2, circle(ctr, 15));
        c.shade(boss, 4);
        for (int i = 0; i < 8; ++i)
            c.fill(3, circle(ctr + polar(i * 45.0, 59), 2.4), 1);
        break;
    }
    case 3: { // kite shield
        c.colours = { 0xE8E0D0u, 0xB0303Au, pal::gold };
        if (part != Part::Front)
            break;
        Pt ctr = f + Pt { outward * 14, 0 };
        Contour kite;
        kite.add(ctr + Pt { -46, -62 }, true).add(ctr + Pt { 0, -70 }).add(ctr + Pt { 46, -62 }, true).add(ctr + Pt { 44, 10 }).add(ctr + Pt { 0, 96 }, true).add(ctr + Pt { -44, 10 });
        int k = c.fill(1, kite);
        c.shade(k, 10);
        c.fill(2, Contour({ ctr + Pt { -10, -67 }, ctr + Pt { 10, -67 }, ctr + Pt { 10, 76 }, ctr + Pt { 0, 92 }, ctr + Pt { -10, 76 } }, true, true), 0);
        c.fill(2, Contour({ ctr + Pt { -45, -24 }, ctr + Pt { 45, -24 }, ctr + Pt { 45, -6 }, ctr + Pt { -45, -6 } }, true, true), 0);
        c.fill(3, circle(ctr + Pt { 0, -15 }, 12), 2);
        break;
    }
    case 4: { // book
        c.colours = { 0x7A2A3Au, 0xF0E8D0u, pal::gold };
        if (part != Part::Body)
            break;
        Pt ctr = f + Pt { outward * 4, 26 };
        // The pages show beside the cover only: slot 2 is painted over slot 1.
        int pages = c.fill(2, rect(ctr + Pt { 24, -34 }, ctr + Pt { 31, 37 }, false), 2);
        c.detail(pages, Contour({ ctr + Pt { 27.5, -31 }, ctr + Pt { 27.5, 34 } }, false), 1);
        int cover = c.fill(1, rect(ctr + Pt { -32, -38 }, ctr + Pt { 24, 40 }, true));
        c.shade(cover, 5);
        c.fill(3, star(ctr + Pt { -4, 0 }, 12, 5, 4), 1.6);
        c.fill(3, rect(ctr + Pt { 18, -6 }, ctr + Pt { 30, 6 }, false), 1.4);
        break;
    }
    case 5: { // lantern
        c.colours = { 0x3A3A40u, pal::gold, 0xFFD060u };
        if (part != Part::Body)
            break;
        Pt top = f + Pt { 0, 12 };
        c.fill(2, ribbon({ f + Pt { -10, 2 }, f + Pt { 0, -10 }, f + Pt { 10, 2 } }, { 2, 2, 2 }), 1.4);
        c.fill(2, ribbon({ f, top + Pt { 0, 12 } }, { 2, 2 }), 1.4);
        c.fill(1, Contour({ top + Pt { -16, 12 }, top + Pt { 16, 12 }, top + Pt { 8, 2 }, top + Pt { -8, 2 } }, true, true), 2);
        c.fill(1, rect(top + Pt { -20, 62 }, top + Pt { 20, 72 }, false), 2);
        // Two panes of light between the bars, which they would cover (slot 3 over slot 2).
        for (double x : { -15.0, 0.0, 15.0 })
            c.fill(2, rect(top + Pt { x - 2, 12 }, top + Pt { x + 2, 62 }, false), 1.2);
        for (double x : { -13.0, 2.0 })
            c.fill(3, rect(top + Pt { x, 12 }, top + Pt { x + 11, 62 }, false), 1.2);
        break;
    }
    case 6: // dagger
        c.colours = { pal::steel, pal::leather, pal::gold };
        if (part == Part::Grip) {
            c.fill(2, rod(-20, 16, 4.5), 2);
            c.fill(3, circle({ -24, 0 }, 6), 2);
        } else if (part == Part::Body) {
            blade(c, 22, 76, 7, true);
            c.fill(3, Contour({ { 15, -18 }, { 22, -20 }, { 23, 20 }, { 15, 18 } }, true, false), 2);
        }
        break;
    case 7: { // orb
        c.colours = { 0x9A6AE0u, pal::gold, 0xF4F1EAu };
        if (part == Part::Front) {
            Pt ctr = f + Pt { 0, -30 };
            int orb = c.fill(1, circle(ctr, 22));
            c.shade(orb, 7);
            c.fill(3, circle(ctr + Pt { -8, -8 }, 5), 0);
            c.fill(3, star(ctr + Pt { 8, 6 }, 5, 2, 4), 0);
        } else if (part == Part::Body) {
            Pt ctr = f + Pt { 0, -30 };
            for (double s : { -1.0, 1.0 })
                c.fill(2, ribbon({ f + Pt { s * 8, -8 }, ctr + Pt { s * 22, 4 }, ctr + Pt { s * 16, -14 } }, { 3.5, 3, 1.5 }), 1.6);
        }
        break;
    }
    case 8: // torch
        c.colours = { 0xFF9A1Fu, pal::wood, 0xE8D8B8u };
        if (part == Part::Grip)
            c.fill(2, rod(-50, 16, 5), 2);
        else if (part == Part::Body) {
            c.fill(2, Contour({ { 16, -5 }, { 60, -7 }, { 60, 7 }, { 16, 5 } }, true, true), 2);
            c.fill(3, rod(52, 74, 9), 2);
        } else if (part == Part::Front) {
            Contour flame;
            flame.add({ 70, -12 }).add({ 96, -16 }).add({ 110, -4 }, true).add({ 122, 0 }, true).add({ 104, 8 }, true).add({ 98, 16 }).add({ 72, 12 });
            int fl = c.fill(1, flame);
            c.fill(3, Contour({ { 76, -6 }, { 94, -6 }, { 104, 2 }, { 90, 8 }, { 76, 6 } }, true, false), 0);
            (void)fl;
        }
        break;
    case 9: { // potion
        c.colours = { 0xD83A6Au, 0xD8ECF0u, pal::wood };
        if (part != Part::Front)
            break;
        Pt ctr = f + Pt { outward * 4, -34 };
        c.fill(3, rect(ctr + Pt { -6, -34 }, ctr + Pt { 6, -22 }, true), 1.6);
        // The flask is empty glass above the potion's level and potion below it; the two never
        // overlap, as the glass (slot 2) would be painted over the potion (slot 1).
        std::vector<Pt> flask = flatten(Contour({ ctr + Pt { -7, -24 }, ctr + Pt { 7, -24 }, ctr + Pt { 8, -12 }, ctr + Pt { 20, 2 }, ctr + Pt { 0, 20 }, ctr + Pt { -20, 2 }, ctr + Pt { -8, -12 } }, true, false), 5);
        auto below = [&](double y0, double y1) {
            return Contour::poly(clipConvex(flask, { ctr + Pt { -40, y0 }, ctr + Pt { 40, y0 }, ctr + Pt { 40, y1 }, ctr + Pt { -40, y1 } }), true, false);
        };
        c.fill(2, below(-40, -1), kLine);
        int liquid = c.fill(1, below(-1, 40), kLine);
        c.shade(liquid, 4);
        c.fill(2, circle(ctr + Pt { -9, 6 }, 2.5), 0);
        break;
    }
    default: break;
    }
    (void)inv;
}

bool longItem(Side s, int v) { return s == Side::Right && (v == 5 || v == 6 || v == 9); }

// A flame burns upwards, a wand shows its star and a spear, a staff or a bow stands beside the
// body (turned up across it, it would hide behind the torso): these stand up out of the fist,
// leaning a little outwards, whichever way the pose holds its grip.
bool uprightItem(Side s, int v) { return (s == Side::Right && (v == 7 || longItem(s, v))) || (s == Side::Left && v == 8); }

} // namespace

void item(const Pose& p, L layer, int v, Canvas& c)
{
    Side s = sideOf(layer);
    const auto& route = s == Side::Right ? p.itemRight : p.itemLeft;
    Fist f = fist(p, s);
    Pt along = f.along;
    // Long items keep their business end up whichever way the fist points.
    if (longItem(s, v) && along.y > 0)
        along = Pt { -along.x, -along.y };
    if (uprightItem(s, v))
        along = polar(-90 + 12 * p.dir(s), 1);
    double ang = std::atan2(along.y, along.x) * 180 / kPi;
    Affine toFist = Affine::frame(f.c, ang);
    for (Part part : { Part::Back, Part::Body, Part::Grip, Part::Front }) {
        if (route[static_cast<size_t>(part)] != layer)
            continue;
        Canvas piece;
        if (s == Side::Right) {
            rightItem(v, part, piece);
            piece.transform(toFist);
        } else {
            // Shields, books and lanterns face the viewer; only blades, torches and orbs follow the grip.
            bool followsGrip = v == 6 || v == 8;
            leftItem(v, part, piece, toFist, followsGrip ? Pt {} : f.c, p.dir(s));
            if (followsGrip)
                piece.transform(toFist);
        }
        c.colours = piece.colours;
        c.append(piece);
    }
    if (c.empty()) {
        // Keep the frame's colours meaningful even where this layer has no part of the item.
        Canvas probe;
        if (s == Side::Right)
            rightItem(v, Part::Body, probe);
        else
            leftItem(v, Part::Body, probe, toFist, f.c, p.dir(s));
        c.colours = probe.colours;
    }
}

} // namespace itemgen::parts

namespace itemgen {

bool shieldItem(Side s, int v) { return s == Side::Left && (v == 2 || v == 3); }

} // namespace itemgen
