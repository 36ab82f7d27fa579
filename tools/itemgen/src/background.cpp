// The backgrounds behind the figure, drawn over the whole design area in full colour: they are
// never tinted, so every shape carries its own colour.
#include "parts.hpp"
#include "pathdata.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace itemgen {

namespace {

struct Scene {
    std::string out;
    // Names this picture's gradients apart from the other frames' in the same file.
    std::string idPrefix;
    int gradients { 0 };
    // Where set, every shape is cut to this box: a thumbnail shows that part of the scene, and
    // the ink measure, which no clip limits, sees only what lies in it.
    Box cut;
    // Strokes at least this wide: librsvg measures a stroke thinner than half a unit where it is
    // shown as reaching to the origin, and a thumbnail shows the scene small.
    double minStroke { 0 };

    // The closed outline cut to the box; empty where it lies wholly outside.
    std::vector<Pt> cutArea(const Contour& c) const
    {
        Box b = cut;
        return clipConvex(flatten(c, 8), { { b.x0, b.y0 }, { b.x1, b.y0 }, { b.x1, b.y1 }, { b.x0, b.y1 } });
    }

    void attr(const char* name, double value)
    {
        out += std::string(" ") + name + "=\"";
        appendNumber(out, value);
        out += "\"";
    }
    // Opens a path element on the contour; the caller adds its paint and closes it. False,
    // and nothing opened, where the cut leaves nothing of a shape.
    bool path(const Contour& c)
    {
        if (cut.valid() && c.closed) {
            std::vector<Pt> area = cutArea(c);
            // A shape cut down to its edge on the box has no area left to paint.
            double twice = 0;
            for (size_t i = 0; i < area.size(); ++i)
                twice += cross(area[i], area[(i + 1) % area.size()]);
            if (area.size() < 3 || std::fabs(twice) < 2)
                return false;
            out += "<path d=\"";
            appendPolyline(out, area, true);
            out += "\"";
            return true;
        }
        out += "<path d=\"";
        appendContour(out, c);
        out += "\"";
        return true;
    }
    // A stroke along a line, cut to the box where one is set.
    void stroke(const Contour& c, const std::string& paint)
    {
        if (!cut.valid()) {
            path(c);
            out += paint + "/>";
            return;
        }
        for (const std::vector<Pt>& part : clipInside(flatten(c, 8), c.closed, cut)) {
            if (part.size() < 2)
                continue;
            out += "<path d=\"";
            appendPolyline(out, part, false);
            out += "\"" + paint + "/>";
        }
    }
    void opacity(double o)
    {
        if (o < 1)
            out += " opacity=\"" + std::to_string(static_cast<int>(std::round(o * 100))) + "%\"";
    }

    void fill(Rgb colour, const Contour& c, bool outline = true)
    {
        std::string outlinePaint = "\" stroke-width=\"";
        appendNumber(outlinePaint, std::max(3.0, minStroke));
        outlinePaint += "\" stroke-linejoin=\"round\"";
        if (cut.valid()) {
            // The outline runs along the shape's own edge, not along the cut.
            if (!path(c))
                return;
            out += " fill=\"" + hex(colour) + "\"/>";
            if (outline)
                stroke(c, " fill=\"none\" stroke=\"" + hex(lineColour(colour)) + outlinePaint);
            return;
        }
        path(c);
        out += " fill=\"" + hex(colour) + "\"";
        if (outline)
            out += " stroke=\"" + hex(lineColour(colour)) + outlinePaint;
        out += "/>";
    }
    void line(Rgb colour, const Contour& c, double w, double o = 1)
    {
        std::string paint = " fill=\"none\" stroke=\"" + hex(colour) + "\"";
        paint += " stroke-width=\"";
        appendNumber(paint, std::max(w, minStroke));
        paint += "\" stroke-linecap=\"round\"";
        if (o < 1)
            paint += " opacity=\"" + std::to_string(static_cast<int>(std::round(o * 100))) + "%\"";
        stroke(c, paint);
    }
    // A see-through area: light, haze and shadow laid over what is painted already.
    void veil(Rgb colour, const Contour& c, double o)
    {
        if (!path(c))
            return;
        out += " fill=\"" + hex(colour) + "\"";
        opacity(o);
        out += "/>";
    }
    // A gradient of one colour from `from` to `to` opacity, along the shape's own box (from a to
    // b in fractions of it) or, radial, out from centre a to radius b.x in design units; returns
    // the paint to fill with.
    std::string gradient(Rgb colour, double from, double to, Pt a, Pt b, bool radial = false)
    {
        std::string id = idPrefix + "g" + std::to_string(++gradients);
        if (radial) {
            out += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\"";
            attr("cx", a.x);
            attr("cy", a.y);
            attr("r", b.x);
        } else {
            out += "<linearGradient id=\"" + id + "\"";
            attr("x1", a.x);
            attr("y1", a.y);
            attr("x2", b.x);
            attr("y2", b.y);
        }
        out += ">";
        for (auto [offset, stop] : { std::pair { 0.0, from }, { 1.0, to } }) {
            out += "<stop";
            attr("offset", offset);
            out += " stop-color=\"" + hex(colour) + "\"";
            attr("stop-opacity", std::round(stop * 100) / 100);
            out += "/>";
        }
        out += radial ? "</radialGradient>" : "</linearGradient>";
        return "url(#" + id + ")";
    }
    void shaded(const std::string& paint, const Contour& c)
    {
        if (!path(c))
            return;
        out += " fill=\"" + paint + "\"/>";
    }
    void sky(Rgb top, Rgb bottom, double horizon)
    {
        fill(top, rect({ 0, 0 }, { 640, 960 }), false);
        fill(bottom, rect({ 0, horizon }, { 640, 960 }), false);
    }
};

// What gives the editor's own backdrop its depth, for every scene: a glow of light, haze where
// the distance meets the ground, a floor whose joints run towards the horizon and that darkens
// towards the viewer, and a vignette. The figure's feet stand on the floor at about y 800.
void glow(Scene& s, Pt at, double r, Rgb colour)
{
    // A square the glow fades out in, cut to the picture (the app sizes a picture by its ink,
    // clip or no clip); the gradient stands in the picture's own units, so the cut leaves it round.
    double R = r * 3;
    Box square { std::max(0.0, at.x - R), std::max(0.0, at.y - R), std::min(640.0, at.x + R), std::min(960.0, at.y + R) };
    s.shaded(s.gradient(colour, 0.55, 0, at, { R, 0 }, true), rect({ square.x0, square.y0 }, { square.x1, square.y1 }));
}

void haze(Scene& s, double horizon, Rgb colour)
{
    s.shaded(s.gradient(colour, 0, 0.5, { 0, 0 }, { 0, 1 }), rect({ 0, horizon - 100 }, { 640, horizon + 6 }));
}

void floorPlane(Scene& s, double horizon, Rgb joint, double vanishX = 320)
{
    double depth = 960 - horizon;
    for (int i = 1; i <= 7; ++i) {
        double y = horizon + depth * std::pow(i / 7.5, 1.7);
        s.line(joint, Contour({ { 0, y }, { 640, y } }, false), 1.2 + i * 0.4, 0.5);
    }
    for (int k = -7; k <= 7; ++k) {
        // Each joint runs from the horizon to the bottom edge, cut where it leaves the picture.
        Pt top { vanishX + k * 22, horizon }, bottom { vanishX + k * 90, 960 };
        if (bottom.x < 0 || bottom.x > 640) {
            double edge = bottom.x < 0 ? 0 : 640;
            bottom = lerp(top, bottom, (edge - top.x) / (bottom.x - top.x));
        }
        s.line(joint, Contour({ top, bottom }, false), 1.4, 0.4);
    }
    s.shaded(s.gradient(0x000000u, 0, 0.4, { 0, 0 }, { 0, 1 }), rect({ 0, 800 }, { 640, 960 }));
}

void vignette(Scene& s, double strength = 0.45)
{
    constexpr Rgb dark = 0x08060Cu;
    s.shaded(s.gradient(dark, strength, 0, { 0, 0 }, { 1, 0 }), rect({ 0, 0 }, { 150, 960 }));
    s.shaded(s.gradient(dark, 0, strength, { 0, 0 }, { 1, 0 }), rect({ 490, 0 }, { 640, 960 }));
    s.shaded(s.gradient(dark, strength, 0, { 0, 0 }, { 0, 1 }), rect({ 0, 0 }, { 640, 150 }));
}

// A wavy band from left to right at height y, down to the bottom of the picture.
Contour hills(double y, double amp, int waves, double phase)
{
    Contour c;
    c.add({ 0, 960 }, true);
    for (int i = 0; i <= waves * 2; ++i) {
        double x = i * 640.0 / (waves * 2);
        c.add({ x, y + ((i + static_cast<int>(phase)) % 2 ? amp : -amp) }, i == 0 || i == waves * 2);
    }
    c.add({ 640, 960 }, true);
    return c;
}

void castle(Scene& s)
{
    s.sky(0x9CCBEFu, 0x7FB04Au, 700);
    glow(s, { 560, 90 }, 50, 0xFFF4C8u);
    s.fill(0xFFFFFFu, ellipse({ 120, 120 }, 70, 26), false);
    s.fill(0xFFFFFFu, ellipse({ 520, 190 }, 90, 28), false);
    // Far hills, pale with distance, behind the castle.
    s.fill(0xA8C8C0u, hills(600, 22, 2, 1), false);
    haze(s, 610, 0xE8F0F8u);
    s.fill(0x8FBF5Au, hills(690, 16, 3, 0));
    Rgb wall = 0xB8B0A8u, dark = 0x8E867Eu, roof = 0x3E55B0u;
    s.fill(wall, rect({ 90, 380 }, { 550, 720 }));
    for (int i = 0; i < 12; ++i)
        s.fill(wall, rect({ 90 + i * 40.0, 360 }, { 110 + i * 40.0, 382 }));
    for (double x : { 40.0, 500.0 }) {
        s.fill(dark, rect({ x, 280 }, { x + 100, 720 }));
        s.fill(roof, Contour({ { x - 12, 282 }, { x + 50, 170 }, { x + 112, 282 } }, true, true));
        s.fill(0x2A2A30u, rect({ x + 38, 360 }, { x + 62, 400 }, true));
    }
    s.fill(dark, rect({ 250, 300 }, { 390, 720 }));
    s.fill(roof, Contour({ { 238, 302 }, { 320, 180 }, { 402, 302 } }, true, true));
    s.fill(0xB0303Au, Contour({ { 320, 180 }, { 320, 130 }, { 360, 142 }, { 320, 154 } }, true, true));
    s.fill(0x4A3A2Au, Contour({ { 280, 720 }, { 280, 600 }, { 320, 566 }, { 360, 600 }, { 360, 720 } }, true, false));
    for (double y = 420; y < 700; y += 40)
        s.line(dark, Contour({ { 92, y }, { 248, y } }, false), 2);
    // The road from the gate runs past the viewer.
    s.fill(0xC8B890u, Contour({ { 290, 712 }, { 350, 712 }, { 560, 960 }, { 80, 960 } }, true, true), false);
    floorPlane(s, 712, 0x5A7A34u);
    vignette(s);
}

void forest(Scene& s)
{
    s.sky(0xBFE3D0u, 0x4E7A34u, 720);
    // Distant trees in the haze, and shafts of light through the canopy.
    for (int i = 0; i < 9; ++i) {
        double x = -20 + i * 80.0;
        s.fill(0x9CC4A8u, Contour({ { x - 30, 700 }, { x + 30, 420.0 + (i % 3) * 40 }, { x + 90, 700 } }, true, true), false);
    }
    haze(s, 700, 0xE8F4E8u);
    s.fill(0x6A9A4Au, hills(700, 20, 2, 1));
    for (int i = 0; i < 7; ++i) {
        double x = 20 + i * 100.0, h = 300 + (i % 3) * 60;
        s.fill(0x6A4A2Au, rect({ x + 32, 720 - 40 }, { x + 52, 760 }));
        Rgb leaf = i % 2 ? 0x2E6A3Au : 0x3E7E44u;
        for (int k = 0; k < 3; ++k) {
            double y = 720 - h + k * 90;
            s.fill(leaf, Contour({ { x - 10 - k * 8, y + 140 }, { x + 42, y }, { x + 94 + k * 8, y + 140 } }, true, true));
        }
    }
    s.fill(0x5E8A3Au, rect({ 0, 740 }, { 640, 960 }), false);
    s.fill(0x8A7A50u, Contour({ { 300, 740 }, { 340, 740 }, { 520, 960 }, { 120, 960 } }, true, false), false);
    floorPlane(s, 740, 0x2E4A1Eu);
    for (double x : { 80.0, 250.0, 470.0, 590.0 })
        s.fill(0xE8E0A0u, circle({ x, 900 }, 6));
    for (double x : { 120.0, 300.0, 470.0 })
        s.veil(0xFFF8D0u, Contour({ { x, 0 }, { x + 50, 0 }, { x + 170, 760 }, { x + 90, 760 } }, true, true), 0.12);
    vignette(s);
}

void dungeon(Scene& s)
{
    s.sky(0x3A3440u, 0x2A2630u, 760);
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 6; ++col) {
            double x = col * 120.0 + (row % 2 ? 60 : 0) - 60, y = row * 64.0;
            s.fill(row % 3 ? 0x4E4858u : 0x585264u, rect({ x + 3, y + 3 }, { x + 117, y + 61 }, true));
        }
    s.fill(0x3A3440u, rect({ 0, 760 }, { 640, 960 }));
    floorPlane(s, 760, 0x16141Au);
    for (double x : { 90.0, 550.0 }) {
        s.fill(0x6A4A2Au, rect({ x - 6, 300 }, { x + 6, 360 }));
        s.fill(0xFF9A1Fu, Contour({ { x - 16, 300 }, { x, 250 }, { x + 16, 300 } }, true, false));
        s.fill(0xFFE060u, Contour({ { x - 7, 300 }, { x, 275 }, { x + 7, 300 } }, true, false), false);
        glow(s, { x, 285 }, 40, 0xFFA040u);
    }
    s.fill(0x1A1820u, Contour({ { 230, 760 }, { 230, 470 }, { 320, 400 }, { 410, 470 }, { 410, 760 } }, true, false));
    for (double x = 250; x < 400; x += 32)
        s.line(0x7A7480u, Contour({ { x, 440 }, { x, 760 } }, false), 6);
    vignette(s, 0.7);
}

void mountains(Scene& s)
{
    s.sky(0xA8CDEEu, 0xD8E8F0u, 600);
    glow(s, { 500, 140 }, 46, 0xFFF4C8u);
    s.fill(0xF8F0C0u, circle({ 500, 140 }, 46));
    s.fill(0x8A98B0u, Contour({ { -40, 700 }, { 160, 300 }, { 360, 700 } }, true, true));
    s.fill(0x7A88A0u, Contour({ { 220, 700 }, { 440, 240 }, { 680, 700 } }, true, true));
    s.fill(0xF4F1EAu, Contour({ { 440, 240 }, { 490, 340 }, { 460, 320 }, { 430, 350 }, { 400, 320 } }, true, true));
    s.fill(0xF4F1EAu, Contour({ { 160, 300 }, { 200, 380 }, { 170, 364 }, { 140, 390 }, { 124, 372 } }, true, true));
    haze(s, 690, 0xF0F4F8u);
    s.fill(0x6A9A5Au, hills(700, 24, 2, 0));
    s.fill(0x5E8E4Eu, rect({ 0, 730 }, { 640, 960 }), false);
    floorPlane(s, 730, 0x3E6A34u);
    vignette(s);
}

void tavern(Scene& s)
{
    s.sky(0x8A5A36u, 0x5A3A22u, 720);
    glow(s, { 505, 660 }, 70, 0xFFB050u);
    for (double x = 0; x < 640; x += 80)
        s.line(0x6A4226u, Contour({ { x, 0 }, { x, 720 } }, false), 4);
    s.fill(0x4A2E1Au, rect({ 0, 120 }, { 640, 150 }));
    s.fill(0x7A4A2Au, rect({ 0, 720 }, { 640, 960 }));
    floorPlane(s, 720, 0x4A2A16u);
    s.fill(0x3A2A20u, rect({ 440, 380 }, { 600, 720 }));
    s.fill(0xFF9A1Fu, Contour({ { 470, 720 }, { 500, 620 }, { 520, 680 }, { 540, 600 }, { 570, 720 } }, true, false));
    s.fill(0x9A6A3Au, rect({ 40, 300 }, { 220, 320 }));
    for (int i = 0; i < 4; ++i) {
        double x = 60 + i * 42.0;
        s.fill(i % 2 ? 0x3A8A4Au : 0xB83A3Au, Contour({ { x, 300 }, { x + 4, 262 }, { x + 10, 250 }, { x + 16, 262 }, { x + 20, 300 } }, true, false));
    }
    s.fill(0xE8B820u, circle({ 320, 60 }, 26));
    glow(s, { 320, 60 }, 30, 0xFFD870u);
    vignette(s);
}

void skyScene(Scene& s)
{
    s.sky(0x5A8AE0u, 0x9CC8F4u, 480);
    glow(s, { 420, 120 }, 60, 0xFFF8D8u);
    haze(s, 700, 0xFFFFFFu);
    // A floor of cloud tops to stand on, its rows running to the horizon.
    s.fill(0xE4F0FCu, rect({ 0, 700 }, { 640, 960 }), false);
    floorPlane(s, 700, 0x9CB8D8u);
    for (auto [x, y, r] : { std::tuple { 110.0, 200.0, 50.0 }, { 500.0, 320.0, 64.0 }, { 200.0, 820.0, 90.0 }, { 520.0, 760.0, 70.0 } }) {
        for (int i = -1; i <= 1; ++i)
            s.fill(0xFFFFFFu, circle({ x + i * r * 0.9, y + (i == 0 ? -r * 0.3 : 0) }, r * (i == 0 ? 0.8 : 0.6)), false);
        s.fill(0xFFFFFFu, rect({ x - r * 1.4, y }, { x + r * 1.4, y + r * 0.5 }, true), false);
    }
    for (auto [x, y] : { std::pair { 420.0, 120.0 }, { 80.0, 520.0 }, { 580.0, 560.0 } })
        s.fill(0xFFF8C0u, star({ x, y }, 12, 5, 4), false);
    vignette(s);
}

} // namespace

std::string backgroundFrame(int v, const Box& cut)
{
    Scene s;
    s.cut = cut;
    if (cut.valid())
        s.minStroke = 0.6 * (cut.x1 - cut.x0) / 58;
    s.idPrefix = "cenario" + std::to_string(v) + "-";
    switch (v) {
    case 2: castle(s); break;
    case 3: forest(s); break;
    case 4: dungeon(s); break;
    case 5: mountains(s); break;
    case 6: tavern(s); break;
    case 7: skyScene(s); break;
    default: break;
    }
    // A viewport of its own cuts whatever runs past the picture's edges; a cut picture needs none.
    return s.out.empty() || cut.valid() ? s.out : "<svg width=\"640\" height=\"960\">" + s.out + "</svg>";
}

Box backgroundThumbView(int v)
{
    // 560 units square, from the towers' roofs, the treetops, the torches, the peaks and the sun,
    // the shelf and the hearth, the clouds, down to the ground the figure stands on.
    double top = 140;
    switch (v) {
    case 3: top = 240; break;
    case 4: top = 220; break;
    case 5: top = 80; break;
    case 6: top = 200; break;
    default: break;
    }
    return { 40, top, 600, top + 560 };
}

} // namespace itemgen
