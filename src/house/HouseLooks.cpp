/*
 * Draws the app's backdrops, panels, buttons, frames and icons as vector pictures computed in
 * code, with two factories for text fields and shapes. A picture function gathers operations in a
 * local PictureBuilder from back to front, so later ones cover earlier ones, and returns what
 * build() gives. Rims and bevels come from filling the same outline several times, each time
 * further inset and in another colour, which is why the order of the fills matters. Coordinates
 * are picture units with y growing downwards. Nothing is kept between calls, so equal arguments
 * give equal drawings.
 */
#include "house/HouseLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace orv::house {

using engine::LinearGradient;
using engine::Path;
using engine::PictureBuilder;
using engine::Rgba;

namespace {

constexpr double kPi = 3.14159265358979323846;

Rgba alpha(Rgba c, double a) { return c.withAlpha(std::uint8_t(std::clamp(a, 0.0, 1.0) * 255 + 0.5)); }

// Both ends share one x, so the colour changes with y alone. The ends are picture coordinates, not
// fractions of the filled shape, so nested layers given the same y0 and y1 shade over the same
// span.
LinearGradient vertical(double y0, double y1, std::initializer_list<engine::GradientStop> stops)
{
    return { 0, y0, 0, y1, stops };
}

LinearGradient horizontal(double x0, double x1, std::initializer_list<engine::GradientStop> stops)
{
    return { x0, 0, x1, 0, stops };
}

// A straight bar of the given thickness between two points, as a filled outline with
// round ends (the stroke operation has no caps of its own).
void bar(PictureBuilder& b, double x1, double y1, double x2, double y2, double t, const engine::Paint& paint)
{
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    // Two equal points have no direction, and dividing by the zero length would give NaN, so
    // nothing is drawn, not even the round ends.
    if (len <= 0)
        return;
    // The unit normal scaled to half the thickness: a bar from (0, 0) to (10, 0) with t = 4 gets
    // (0, 2), so its outline lies between y = -2 and y = 2.
    double nx = -dy / len * t / 2, ny = dx / len * t / 2;
    b.fill(Path().moveTo(x1 + nx, y1 + ny).lineTo(x2 + nx, y2 + ny).lineTo(x2 - nx, y2 - ny).lineTo(x1 - nx, y1 - ny).close(), paint);
    // The end discs stick out t / 2 beyond the two points, so the bar is longer than their
    // distance by t.
    b.fillEllipse(x1, y1, t / 2, t / 2, paint);
    b.fillEllipse(x2, y2, t / 2, t / 2, paint);
}

// A circular arc approximated by cubic segments of at most a quarter turn.
Path& arc(Path& p, double cx, double cy, double r, double a0, double a1, bool moveFirst)
{
    // One cubic follows a circle closely up to about a quarter turn, so longer sweeps are split:
    // 1.3 * kPi gives ceil(2.6) = 3 pieces. The minimum of one keeps the next division valid when
    // both angles are equal.
    int segments = std::max(1, int(std::ceil(std::abs(a1 - a0) / (kPi / 2))));
    double step = (a1 - a0) / segments;
    // Handle length as a fraction of the radius; a quarter turn gives about 0.5523. It takes the
    // sign of step, so sweeps in either direction bend the right way.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double x = cx + r * std::cos(a0), y = cy + r * std::sin(a0);
    // Without moveFirst a line joins the path's current point to the start of the arc, so that an
    // outline already begun runs on into it.
    if (moveFirst)
        p.moveTo(x, y);
    else
        p.lineTo(x, y);
    for (int i = 0; i < segments; ++i) {
        double s = a0 + step * i, e = s + step;
        double sx = cx + r * std::cos(s), sy = cy + r * std::sin(s);
        double ex = cx + r * std::cos(e), ey = cy + r * std::sin(e);
        // The handles lie on the tangents, forwards from the start point and backwards from the
        // end point, so neighbouring pieces join without a kink. As y grows downwards, going from
        // kPi to 2 * kPi passes over the top from left to right.
        p.curveTo(sx - k * r * std::sin(s), sy + k * r * std::cos(s), ex + k * r * std::sin(e), ey - k * r * std::cos(e), ex, ey);
    }
    return p;
}

// A four-pointed sparkle.
void sparkle(PictureBuilder& b, double cx, double cy, double r, Rgba colour)
{
    // The inner corners stand this far from the centre on both axes. With r = 10 the points reach
    // 10 out while the corners lie at 2.2, which makes the slim star.
    double w = r * 0.22;
    b.fill(Path().moveTo(cx, cy - r).lineTo(cx + w, cy - w).lineTo(cx + r, cy).lineTo(cx + w, cy + w)
               .lineTo(cx, cy + r).lineTo(cx - w, cy + w).lineTo(cx - r, cy).lineTo(cx - w, cy - w).close(),
        colour);
}

// r is half the diagonal, so the figure is a square standing on its corner, 2 * r wide and high.
void diamond(PictureBuilder& b, double cx, double cy, double r, const engine::Paint& paint)
{
    b.fill(Path().moveTo(cx, cy - r).lineTo(cx + r, cy).lineTo(cx, cy + r).lineTo(cx - r, cy).close(), paint);
}

// Deterministic scatter for the star fields, so every run draws the same sky.
struct Scatter {
    // The caller's seed goes in here and fixes the whole sequence.
    std::uint32_t state;
    double next()
    {
        // Relies on unsigned arithmetic wrapping at 32 bits; a signed or wider type would change
        // the sequence.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator are its least random ones, so eight are dropped. The
        // remaining 24 divided by 2^24 give a value from 0 up to but not including 1.
        return double(state >> 8) / double(1u << 24);
    }
};

// Each star takes five numbers from rng: x, y, fade and two for the radius. Adding or reordering a
// draw therefore moves the stars after it. The generator comes in by value, so the caller's copy
// doesn't advance.
void starField(PictureBuilder& b, Scatter rng, int count, double w, double h, Rgba colour)
{
    for (int i = 0; i < count; ++i) {
        // Centres keep 6 units from the edges: with w = 640, x runs from 6 to just under 634. Both
        // w and h have to be above 12 for that.
        double x = 6 + rng.next() * (w - 12), y = 6 + rng.next() * (h - 12);
        double fade = rng.next();
        // Stars thin out towards the horizon.
        double a = (0.35 + 0.65 * fade) * (1 - 0.6 * y / h);
        // The product of two draws favours small values, so big stars are rare: the radius
        // averages about 1.08 and stays below 2.2.
        double r = 0.7 + 1.5 * rng.next() * rng.next();
        b.fillEllipse(x, y, r, r, alpha(colour, a));
    }
}

// The rim, trim band and body shared by the parchment panels.
void parchmentBody(PictureBuilder& b, double x, double y, double w, double h, double r)
{
    // Each layer hides all but the rim of the one beneath, leaving 2 units of dark bronze and 4 of
    // gold in view around the parchment.
    b.fillRoundedRect(x, y, w, h, r, kBronzeDark);
    b.fillRoundedRect(x + 2, y + 2, w - 4, h - 4, std::max(0.0, r - 1),
        vertical(y, y + h, { { 0, kGoldLight }, { 0.5, kGold }, { 1, kBronze } }));
    b.fillRoundedRect(x + 6, y + 6, w - 12, h - 12, std::max(0.0, r - 4),
        vertical(y, y + h, { { 0, kParchment }, { 0.7, kParchmentMid }, { 1, kParchmentDark } }));
    // The radius shrinks with the inset and is held at zero, because a small r such as 5 would
    // give 5 - 7 = -2.
    b.strokeRoundedRect(x + 11, y + 11, w - 22, h - 22, std::max(0.0, r - 7), alpha(kBronze, 0.45), 1.2);
}

}

Rgba toneColour(Tone tone)
{
    // Without a default label, compilers can warn when a Tone is added that has no case here.
    switch (tone) {
    case Tone::Ink:
        return kInk;
    case Tone::InkSoft:
        return kInkSoft;
    case Tone::Cream:
        return kCream;
    case Tone::Gold:
        return kGoldLight;
    }
    // Reached only by a value outside the cases above, which then falls back to ink.
    return kInk;
}

// Leaves wrap at its default, since makeText sets that from its own argument.
engine::TextStyle textStyle(double size, Tone tone, Weight weight, engine::TextAlign align)
{
    engine::TextStyle s;
    s.family = "Arial";
    s.size = size;
    s.color = toneColour(tone);
    s.bold = weight == Weight::Bold;
    s.align = align;
    return s;
}

std::unique_ptr<engine::TextField> makeText(std::string name, std::string text, engine::TextStyle style, engine::Rect box, Wrap wrap)
{
    // Overwrites whatever the given style says, so the Wrap argument alone decides, here and for
    // the ellipsis below.
    style.wrap = wrap == Wrap::Yes;
    auto field = std::make_unique<engine::TextField>(std::move(name), std::move(text), std::move(style));
    field->setPosition(box.x, box.y);
    field->setBox(box.width, box.height);
    // A line the app writes later (a name, a slot's label) may be longer than its box.
    if (wrap == Wrap::No)
        field->setOverflow(engine::TextField::Overflow::Ellipsis);
    return field;
}

std::unique_ptr<engine::Shape> makeShape(PicturePtr picture, std::string name, double x, double y, Taps taps)
{
    auto shape = std::make_unique<engine::Shape>(std::move(picture), std::move(name));
    shape->setPosition(x, y);
    shape->setTappable(taps == Taps::Yes);
    return shape;
}

PicturePtr editorBackdrop()
{
    // A plain studio sweep: no sky, no horizon and no floor, so the figure seems to stand on
    // nothing until a background is chosen, and the first background tile ("none") is
    // what the stage shows.
    PictureBuilder b;
    // Fills the whole 640 by 960 canvas that the other full-screen pictures here use too.
    b.fillRect(0, 0, 640, 960,
        vertical(0, 960, { { 0, { 58, 62, 72, 255 } }, { 0.45, { 92, 96, 106, 255 } }, { 0.8, { 80, 84, 94, 255 } }, { 1, { 50, 53, 62, 255 } } }));
    // A soft light behind the figure, built of faint rings that add up towards its middle.
    for (int i = 0; i < 10; ++i) {
        // The half axes shrink from 300 by 420 to 84 by 114. Only the innermost area lies under
        // all ten ellipses, where their faint layers add up to about a fifth of the light colour.
        double rx = 300 - i * 24, ry = 420 - i * 34;
        b.fill(Path().ellipse(230, 440, rx, ry), alpha({ 236, 238, 244, 255 }, 0.025));
    }
    Rgba dark { 18, 20, 26, 255 };
    // Darkens the four edges. Each gradient reaches zero alpha exactly where its rectangle ends,
    // so no seam shows, and it fades to the same dark colour rather than another one so the tint
    // stays the same.
    b.fillRect(0, 0, 120, 960, horizontal(0, 120, { { 0, alpha(dark, 0.35) }, { 1, alpha(dark, 0) } }));
    b.fillRect(520, 0, 120, 960, horizontal(520, 640, { { 0, alpha(dark, 0) }, { 1, alpha(dark, 0.35) } }));
    b.fillRect(0, 0, 640, 140, vertical(0, 140, { { 0, alpha(dark, 0.35) }, { 1, alpha(dark, 0) } }));
    b.fillRect(0, 800, 640, 160, vertical(800, 960, { { 0, alpha(dark, 0) }, { 1, alpha(dark, 0.4) } }));
    return b.build();
}

PicturePtr screenBackdrop()
{
    PictureBuilder b;
    b.fillRect(0, 0, 640, 960,
        vertical(0, 960, { { 0, { 34, 30, 84, 255 } }, { 0.55, { 20, 18, 54, 255 } }, { 1, { 12, 36, 48, 255 } } }));
    // A faint lattice of diamonds, kept inside the frame.
    for (int j = 0; j < 12; ++j) {
        // Odd rows start 40 further right, half the spacing of 80, which staggers the lattice. The
        // limit of 610 ends even rows at x = 600 and odd ones at 560, clear of the frame.
        for (double x = 40 + (j % 2) * 40; x < 610; x += 80)
            diamond(b, x, 40 + j * 80, 4, alpha(kGold, 0.12));
    }
    b.strokeRoundedRect(14, 14, 612, 932, 20, kGold, 3);
    b.strokeRoundedRect(23, 23, 594, 914, 13, alpha(kGold, 0.4), 1.2);
    // Puts a diamond on the middle of each side of the outer frame, which spans 14 to 626 and 14
    // to 946. The first entry is a full std::pair of doubles and sets the type of the list, so the
    // others can be bare braces.
    for (auto [cx, cy] : { std::pair { 14.0, 480.0 }, { 626.0, 480.0 }, { 320.0, 14.0 }, { 320.0, 946.0 } })
        diamond(b, cx, cy, 9, kGoldLight);
    return b.build();
}

PicturePtr titleScene()
{
    PictureBuilder b;
    b.fillRect(0, 0, 640, 960,
        vertical(0, 960, { { 0, { 6, 8, 30, 255 } }, { 0.45, { 20, 24, 72, 255 } }, { 0.72, { 58, 46, 108, 255 } }, { 1, { 24, 18, 48, 255 } } }));
    // Comes before the moon and the castle, whose opaque shapes then cover the stars behind them.
    // The height of 700 keeps the stars above the hill.
    starField(b, { 0xc0ffee }, 120, 640, 700, kCream);
    sparkle(b, 96, 120, 11, alpha(kCream, 0.9));
    sparkle(b, 250, 64, 7, alpha(kCream, 0.8));
    sparkle(b, 584, 356, 8, alpha(kCream, 0.7));
    sparkle(b, 52, 430, 6, alpha(kCream, 0.6));
    // Moon with its halo and a few craters.
    Rgba moon { 246, 238, 208, 255 };
    // Halo, disc and craters are all placed from this point, so the moon moves as one.
    double mx = 500, my = 112;
    // The two halo discs are laid first; the opaque disc of radius 56 hides their middle and
    // leaves a glow out to 96.
    b.fillEllipse(mx, my, 96, 96, alpha(moon, 0.05));
    b.fillEllipse(mx, my, 74, 74, alpha(moon, 0.08));
    b.fillEllipse(mx, my, 56, 56, vertical(my - 56, my + 56, { { 0, moon }, { 1, { 222, 210, 176, 255 } } }));
    b.fillEllipse(mx - 20, my - 16, 11, 9, alpha({ 196, 184, 150, 255 }, 0.55));
    b.fillEllipse(mx + 18, my + 19, 14, 12, alpha({ 196, 184, 150, 255 }, 0.5));
    b.fillEllipse(mx + 11, my - 27, 6, 5, alpha({ 196, 184, 150, 255 }, 0.5));
    b.fillEllipse(mx - 17, my + 28, 5, 4, alpha({ 196, 184, 150, 255 }, 0.45));
    // Mist behind the hill.
    constexpr double dy = 70;
    // dy lowers the hill scene by 70, so this band runs from 710 to 800. It is transparent at both
    // ends and has no visible edge.
    b.fillRect(0, 640 + dy, 640, 90, vertical(640 + dy, 730 + dy, { { 0, alpha({ 140, 130, 190, 255 }, 0) }, { 0.6, alpha({ 140, 130, 190, 255 }, 0.22) }, { 1, alpha({ 140, 130, 190, 255 }, 0) } }));
    // The hill and the castle on it.
    Rgba hill { 18, 16, 42, 255 };
    // The outer parts of the slope take only a share of dy: the left end drops by 42 while the
    // crest under the castle drops by the full 70, to y = 754.
    b.fill(Path().moveTo(0, 790 + dy * 0.6).curveTo(120, 760 + dy * 0.6, 220, 690 + dy, 360, 684 + dy).curveTo(480, 680 + dy, 560, 720 + dy * 0.8, 640, 746 + dy * 0.6)
               .lineTo(640, 960).lineTo(0, 960).close(),
        hill);
    Rgba castle { 14, 12, 34, 255 };
    // Walls and towers end at y = 770, a little below the hill's crest at 754, so they merge with
    // the slope instead of floating over it.
    const double ground = 700 + dy;
    auto tower = [&](double x, double top, double w, double roof) {
        // top is given without dy while ground already contains it, so dy is taken off again: the
        // tower at 590 becomes 770 - 590 - 70 = 110 high.
        b.fillRect(x, top + dy, w, ground - top - dy, castle);
        b.fill(Path().moveTo(x - 4, top + dy).lineTo(x + w / 2, top + dy - roof).lineTo(x + w + 4, top + dy).close(), castle);
    };
    b.fillRect(268, 628 + dy, 196, 72, castle);
    // Nine blocks of 12 at a pitch of 22 run from x = 270 to 458, within the wall's 268 to 464.
    // They reach 2 units down into the wall, so no gap shows at its top.
    for (int i = 0; i < 9; ++i)
        b.fillRect(270 + i * 22, 618 + dy, 12, 12, castle);
    tower(250, 590, 34, 46);
    tower(440, 598, 30, 40);
    tower(332, 546, 44, 64);
    tower(392, 574, 28, 42);
    b.fillRect(352, 470 + dy, 3, 14, castle);
    b.fill(Path().moveTo(355, 470 + dy).lineTo(374, 476 + dy).lineTo(355, 482 + dy).close(), castle);
    Rgba window { 255, 206, 110, 255 };
    for (auto [wx, wy] : { std::pair { 262.0, 612.0 }, { 346.0, 576.0 }, { 360.0, 600.0 }, { 402.0, 598.0 }, { 450.0, 620.0 }, { 300.0, 652.0 }, { 420.0, 656.0 } }) {
        // The offsets 3 and 5 centre the glow on the 6 by 10 window, which is drawn over it and
        // stays bright.
        b.fillEllipse(wx + 3, wy + dy + 5, 9, 9, alpha(window, 0.18));
        b.fillRoundedRect(wx, wy + dy, 6, 10, 3, window);
    }
    b.fillRoundedRect(350, 664 + dy, 28, 36, 12, Rgba { 60, 40, 30, 255 });
    // Foreground slopes frame the bottom of the scene.
    b.fill(Path().moveTo(0, 860).curveTo(160, 820, 280, 850, 380, 880).curveTo(480, 906, 560, 870, 640, 852)
               .lineTo(640, 960).lineTo(0, 960).close(),
        Rgba { 8, 8, 22, 255 });
    return b.build();
}

PicturePtr dialogVeil()
{
    PictureBuilder b;
    // An alpha of 178 out of 255 covers what lies beneath by about 70 per cent, so it stays
    // faintly visible.
    b.fillRect(0, 0, 640, 960, Rgba { 10, 8, 26, 178 });
    return b.build();
}

PicturePtr clearRect(double w, double h)
{
    PictureBuilder b;
    // Fully transparent, so nothing shows, yet unlike an empty picture this one holds a path of w
    // by h.
    b.fillRect(0, 0, w, h, Rgba { 0, 0, 0, 0 });
    return b.build();
}

PicturePtr parchmentPanel(double w, double h, double radius)
{
    PictureBuilder b;
    parchmentBody(b, 0, 0, w, h, radius);
    // The two stains are placed and sized as fractions of the panel, so they keep their places at
    // any size.
    b.fillEllipse(w * 0.3, h * 0.22, w * 0.18, h * 0.05, alpha(kParchmentDark, 0.18));
    b.fillEllipse(w * 0.7, h * 0.7, w * 0.16, h * 0.06, alpha(kParchmentDark, 0.15));
    return b.build();
}

PicturePtr controlBar(double w, double h)
{
    PictureBuilder b;
    double r = 22;
    // Outline with two round upper corners. Its sides run down to y = h whatever the inset, so the
    // nested layers show a rim at the top and sides but none along the bottom.
    auto top = [&](double inset) {
        // 0.5523 is the handle ratio of a quarter circle. As the radius loses exactly the inset,
        // the corners of all layers share one centre: inset 6 gives radius 16 around the same
        // point, 22 from both edges. The inset has to stay below r.
        double k = (r - inset) * 0.5523, rr = r - inset;
        return Path().moveTo(inset, h).lineTo(inset, inset + rr).curveTo(inset, inset + rr - k, inset + rr - k, inset, inset + rr, inset)
            .lineTo(w - inset - rr, inset).curveTo(w - inset - rr + k, inset, w - inset, inset + rr - k, w - inset, inset + rr)
            .lineTo(w - inset, h).close();
    };
    b.fill(top(0), kBronzeDark);
    b.fill(top(2), vertical(0, 30, { { 0, kGoldLight }, { 1, kBronze } }));
    b.fill(top(6), vertical(0, h, { { 0, kParchment }, { 0.6, kParchmentMid }, { 1, kParchmentDark } }));
    // The path is left open, so the fine line follows the sides and the top and has no stroke at
    // the bottom.
    b.stroke(Path().moveTo(12, h).lineTo(12, 30).curveTo(12, 18, 18, 12, 30, 12).lineTo(w - 30, 12).curveTo(w - 18, 12, w - 12, 18, w - 12, 30).lineTo(w - 12, h),
        alpha(kBronze, 0.4), 1.2);
    return b.build();
}

PicturePtr dialogCard(double w, double h)
{
    PictureBuilder b;
    // The shadow reaches down to h but the body drawn over it ends at h - 6, which leaves a strip
    // of shadow below the card.
    b.fillRoundedRect(6, 10, w - 12, h - 10, 24, alpha(kShadow, 0.35));
    parchmentBody(b, 0, 0, w, h - 6, 24);
    // The lower diamonds use h - 30 because the body ends at h - 6; that puts them 24 from its
    // edge, like the upper ones.
    for (auto [cx, cy] : { std::pair { 24.0, 24.0 }, { w - 24, 24.0 }, { 24.0, h - 30 }, { w - 24, h - 30 } }) {
        diamond(b, cx, cy, 8, kBronze);
        diamond(b, cx, cy, 4, kGoldLight);
    }
    // The gradient starts and ends where the rule does, so the rule fades out at both ends.
    b.fillRect(w * 0.25, 44, w * 0.5, 2, horizontal(w * 0.25, w * 0.75, { { 0, alpha(kBronze, 0) }, { 0.5, kBronze }, { 1, alpha(kBronze, 0) } }));
    return b.build();
}

PicturePtr nameBar(double w, double h)
{
    PictureBuilder b;
    // Half the height makes a pill. Taking each inset off the radius keeps the inner layers pills
    // too, as r - 2 is half of h - 4. The bar has to be higher than 10 for the innermost one.
    double r = h / 2;
    b.fillRoundedRect(0, 0, w, h, r, kBronzeDark);
    b.fillRoundedRect(2, 2, w - 4, h - 4, r - 2, vertical(0, h, { { 0, kGoldLight }, { 1, kBronze } }));
    b.fillRoundedRect(5, 5, w - 10, h - 10, r - 5, vertical(0, h, { { 0, kParchment }, { 1, kParchmentMid } }));
    diamond(b, 16, h / 2, 7, kBronze);
    diamond(b, 16, h / 2, 3.5, kGoldLight);
    return b.build();
}

PicturePtr menuSheet(double w, double h)
{
    PictureBuilder b;
    double roller = 30;
    // The sheet ends halfway down the roller, which is drawn later and hides the edge: with h =
    // 400 the sheet ends at 385 and the roller starts at 370.
    double body = h - roller / 2;
    b.fillRect(8, 0, w - 16, body, vertical(0, body, { { 0, kParchmentMid }, { 0.08, kParchment }, { 0.85, kParchment }, { 1, kParchmentMid } }));
    // Narrow shades along both sides, strongest at the outer edge, make the sheet seem to curl.
    b.fillRect(8, 0, 5, body, horizontal(8, 13, { { 0, kBronze }, { 1, alpha(kBronze, 0) } }));
    b.fillRect(w - 13, 0, 5, body, horizontal(w - 13, w - 8, { { 0, alpha(kBronze, 0) }, { 1, kBronze } }));
    b.fillRect(22, 0, 1.5, body - 10, alpha(kBronze, 0.35));
    b.fillRect(w - 23.5, 0, 1.5, body - 10, alpha(kBronze, 0.35));
    b.fillEllipse(w * 0.32, h * 0.36, w * 0.2, 40, alpha(kParchmentDark, 0.12));
    b.fillEllipse(w * 0.7, h * 0.62, w * 0.18, 50, alpha(kParchmentDark, 0.1));
    // The wooden roller at the bottom with gilded caps.
    double y = h - roller;
    b.fillRoundedRect(14, y + 4, w - 28, roller - 6, (roller - 6) / 2, alpha(kShadow, 0.3));
    b.fillRoundedRect(16, y, w - 32, roller - 4, (roller - 4) / 2,
        vertical(y, y + roller - 4, { { 0, { 150, 96, 50, 255 } }, { 0.45, { 110, 66, 30, 255 } }, { 1, { 64, 36, 14, 255 } } }));
    // The caps span 12 units to each side of their centres, so they cover the ends of the roller
    // at 16 and w - 16 and reach the picture's edges.
    for (double cx : { 12.0, w - 12 }) {
        b.fillRoundedRect(cx - 12, y - 1, 24, roller, 8, vertical(y, y + roller, { { 0, kGoldLight }, { 1, kBronze } }));
        b.fillEllipse(cx, y + roller / 2, 4, 4, kBronzeDark);
    }
    return b.build();
}

PicturePtr textWell(double w, double h)
{
    PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, 14, kBronzeDark);
    b.fillRoundedRect(2, 2, w - 4, h - 4, 12, vertical(0, h, { { 0, kGold }, { 1, kBronze } }));
    b.fillRoundedRect(6, 6, w - 12, h - 12, 9, Rgba { 252, 246, 230, 255 });
    // A shade below the upper rim makes the well look sunk. It fades out at y = 20, where its
    // strip of 14 starting at 6 ends.
    b.fillRoundedRect(6, 6, w - 12, 14, 9, vertical(6, 20, { { 0, alpha(kBronze, 0.25) }, { 1, alpha(kBronze, 0) } }));
    return b.build();
}

PicturePtr portraitFrame(double w, double h)
{
    PictureBuilder b;
    auto arch = [&](double inset) {
        // The radius takes up all the width left by the inset, so the top is a full half circle.
        // Its centre height r + inset is w / 2 for each layer, which keeps the arches concentric:
        // w = 100 and inset 8 give radius 42 around (50, 50).
        double r = w / 2 - inset;
        Path p;
        p.moveTo(inset, h - inset).lineTo(inset, r + inset);
        // The path already stands at the arc's left end, so no new move is made; one would split
        // the outline in two.
        arc(p, w / 2, r + inset, r, kPi, 2 * kPi, false);
        p.lineTo(w - inset, h - inset).close();
        return p;
    };
    b.fill(arch(0), kBronzeDark);
    b.fill(arch(3), vertical(0, h, { { 0, kGoldLight }, { 1, kBronze } }));
    b.fill(arch(8), vertical(0, h, { { 0, { 26, 28, 78, 255 } }, { 0.7, { 28, 76, 90, 255 } }, { 1, { 60, 96, 96, 255 } } }));
    starField(b, { 0xa11 }, 18, w, h * 0.55, kCream);
    b.fillEllipse(w / 2, h - 22, w * 0.34, 12, alpha(kShadow, 0.3));
    return b.build();
}

PicturePtr namePlate(double w, double h)
{
    PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, 10, kBronzeDark);
    b.fillRoundedRect(2, 2, w - 4, h - 4, 8, vertical(0, h, { { 0, kGoldLight }, { 0.5, kGold }, { 1, kBronze } }));
    b.strokeRoundedRect(6, 6, w - 12, h - 12, 5, alpha(kBronzeDark, 0.5), 1);
    b.fillEllipse(14, h / 2, 3.5, 3.5, kBronzeDark);
    b.fillEllipse(w - 14, h / 2, 3.5, 3.5, kBronzeDark);
    return b.build();
}

PicturePtr comingSoonPlate(double w, double h)
{
    PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, 18, alpha(kParchment, 0.18));
    b.strokeRoundedRect(2, 2, w - 4, h - 4, 16, alpha(kGold, 0.55), 2);
    // A padlock.
    double cx = 40, cy = h / 2;
    Path shackle;
    // The half ring ends at cy - 4, exactly where the lock's body starts. Both are translucent,
    // and an overlap would show as a brighter patch.
    arc(shackle, cx, cy - 4, 11, kPi, 2 * kPi, true);
    b.stroke(shackle, alpha(kGoldLight, 0.8), 4);
    b.fillRoundedRect(cx - 15, cy - 4, 30, 24, 5, alpha(kGoldLight, 0.8));
    b.fillEllipse(cx, cy + 6, 3.5, 3.5, kIndigoDeep);
    return b.build();
}

PicturePtr promoCard(double w, double h)
{
    PictureBuilder b;
    b.fillRoundedRect(6, 12, w - 12, h - 12, 30, alpha(kShadow, 0.45));
    // The card stops 8 short of h to leave room for the shadow, which runs down to h.
    b.fillRoundedRect(0, 0, w, h - 8, 30, kBronzeDark);
    // The heights keep the rims even against that shorter card: 3 + (h - 14) lies 3 above its
    // lower edge at h - 8, and the next layer, ending at h - 17, lies 9 above it.
    b.fillRoundedRect(3, 3, w - 6, h - 14, 27, vertical(0, h, { { 0, kGoldLight }, { 1, kBronze } }));
    b.fillRoundedRect(9, 9, w - 18, h - 26, 22,
        vertical(0, h, { { 0, { 44, 36, 110, 255 } }, { 0.6, { 24, 20, 64, 255 } }, { 1, { 16, 52, 64, 255 } } }));
    starField(b, { 0xfeed }, 40, w, h * 0.5, kCream);
    // A shop bag, for the store page the card leads to: nothing is sold inside the app.
    double cx = w / 2, top = 64;
    b.fillEllipse(cx, top + 80, 96, 96, alpha(kGoldLight, 0.08));
    // The handle is drawn before the bag, so its ends, 8 units below the bag's upper edge,
    // disappear behind it.
    b.stroke(Path().moveTo(cx - 34, top + 58).curveTo(cx - 34, top - 4, cx + 34, top - 4, cx + 34, top + 58), kGoldLight, 9);
    b.fill(Path().moveTo(cx - 76, top + 50).lineTo(cx + 76, top + 50).lineTo(cx + 90, top + 170).lineTo(cx - 90, top + 170).close(),
        vertical(top + 50, top + 170, { { 0, kParchment }, { 1, kParchmentMid } }));
    b.stroke(Path().moveTo(cx - 76, top + 50).lineTo(cx + 76, top + 50).lineTo(cx + 90, top + 170).lineTo(cx - 90, top + 170).close(), kBronzeDark, 3);
    diamond(b, cx, top + 110, 26, kIndigo);
    diamond(b, cx, top + 110, 12, kGoldLight);
    sparkle(b, cx - 128, top + 30, 12, kGoldLight);
    sparkle(b, cx + 130, top + 120, 9, kGoldLight);
    b.fillRect(40, 250, w - 80, 2, horizontal(40, w - 40, { { 0, alpha(kGold, 0) }, { 0.5, kGold }, { 1, alpha(kGold, 0) } }));
    return b.build();
}

PicturePtr slotLook(SlotLook look, double w, double h)
{
    PictureBuilder b;
    double r = 16;
    // An empty slot is only a translucent plate with two thin outlines, so the background shows
    // through, and it returns before the scroll is drawn.
    if (look == SlotLook::Empty) {
        b.fillRoundedRect(0, 0, w, h, r, alpha(kParchment, 0.16));
        b.strokeRoundedRect(1.5, 1.5, w - 3, h - 3, r - 1, alpha(kGold, 0.55), 2);
        b.strokeRoundedRect(7, 7, w - 14, h - 14, r - 5, alpha(kGold, 0.2), 1);
        return b.build();
    }
    b.fillRoundedRect(0, 0, w, h, r, kBronzeDark);
    b.fillRoundedRect(2, 2, w - 4, h - 4, r - 1, vertical(0, h, { { 0, kGoldLight }, { 1, kBronze } }));
    b.fillRoundedRect(5, 5, w - 10, h - 10, r - 4, vertical(0, h, { { 0, kParchment }, { 1, kParchmentMid } }));
    // A rolled scroll at the right end marks a stored hero.
    double sx = w - 62, sy = h / 2;
    // The sheet is 38 wide and the rods are centred on its ends, the right one stopping at w - 20.
    // The ribbon at sx + 15 is 8 wide, so its middle at 19 is also the sheet's.
    b.fillRoundedRect(sx, sy - 12, 38, 24, 4, kParchmentDark);
    b.fillRoundedRect(sx - 4, sy - 15, 8, 30, 4, kBronze);
    b.fillRoundedRect(sx + 34, sy - 15, 8, 30, 4, kBronze);
    b.fillRect(sx + 15, sy - 12, 8, 24, Rgba { 170, 40, 40, 255 });
    return b.build();
}

PicturePtr slotBadge(double d, SlotLook look)
{
    PictureBuilder b;
    double r = d / 2;
    if (look == SlotLook::Empty) {
        b.fillEllipse(r, r, r, r, alpha(kGold, 0.35));
        b.fillEllipse(r, r, r - 3, r - 3, alpha(kIndigoDeep, 0.9));
    } else {
        b.fillEllipse(r, r, r, r, kBronzeDark);
        b.fillEllipse(r, r, r - 2, r - 2, vertical(0, d, { { 0, kGoldLight }, { 1, kGold } }));
        b.fillEllipse(r, r, r - 5, r - 5, vertical(0, d, { { 0, kTealLight }, { 1, kTeal } }));
    }
    return b.build();
}

PicturePtr slotPortraitFrame(double side)
{
    PictureBuilder b;
    b.fillRoundedRect(0, 0, side, side, 6, kBronzeDark);
    b.fillRoundedRect(1.5, 1.5, side - 3, side - 3, 5, vertical(0, side, { { 0, kGoldLight }, { 1, kBronze } }));
    double i = kSlotPortraitInset;
    // The inset is taken off both sides, hence the factor 2; side has to be more than twice
    // kSlotPortraitInset for the field to have a size.
    b.fillRect(i, i, side - 2 * i, side - 2 * i, kParchmentDark);
    return b.build();
}

PicturePtr modelCard(double w, double h, CardState state, double left)
{
    PictureBuilder b;
    // A pressed card sinks by 3 and its shadow drops to half the strength, which together make it
    // look pushed in. Its body is h - 6 high and so still ends within h.
    double dy = state == CardState::Down ? 3 : 0;
    b.fillRoundedRect(left + 4, 8, w - 8, h - 8, 22, alpha(kShadow, state == CardState::Down ? 0.2 : 0.4));
    parchmentBody(b, left, dy, w, h - 6, 22);
    // The tint fits the parchment inside the rim that parchmentBody draws: inset 6 and radius 22 -
    // 4 = 18.
    if (state == CardState::Down)
        b.fillRoundedRect(left + 6, 6 + dy, w - 12, h - 18, 18, alpha(kBronze, 0.18));
    return b.build();
}

PicturePtr backTab(double w, double h, bool withArrow)
{
    PictureBuilder b;
    // Without the arrow the tab is a faint pill with three dots at -16, 0 and 16 around its
    // middle.
    if (!withArrow) {
        b.fillRoundedRect(0, 0, w, h, h / 2, alpha(kIndigoDeep, 0.45));
        b.strokeRoundedRect(2, 2, w - 4, h - 4, h / 2 - 2, alpha(kGold, 0.35), 2);
        for (int i = 0; i < 3; ++i)
            b.fillEllipse(w / 2 - 16 + i * 16, h / 2, 4, 4, alpha(kGold, 0.4));
        return b.build();
    }
    b.fillRoundedRect(0, 3, w, h - 3, h / 2, alpha(kShadow, 0.35));
    // The tab itself is h - 3 high and leaves 3 units of shadow below. The layers after it count
    // from that height, so h - 7 and h - 13 are insets of 2 and 5 at top and bottom.
    b.fillRoundedRect(0, 0, w, h - 3, (h - 3) / 2, kBronzeDark);
    b.fillRoundedRect(2, 2, w - 4, h - 7, (h - 7) / 2, vertical(0, h, { { 0, kGoldLight }, { 1, kBronze } }));
    b.fillRoundedRect(5, 5, w - 10, h - 13, (h - 13) / 2, vertical(0, h, { { 0, kTealLight }, { 0.6, kTeal }, { 1, { 16, 76, 80, 255 } } }));
    // The middle of the tab, not of the picture, whose last 3 units belong to the shadow.
    double cy = (h - 3) / 2, ax = w / 2 - 22;
    b.fill(Path().moveTo(ax, cy).lineTo(ax + 20, cy - 17).lineTo(ax + 20, cy - 7).lineTo(ax + 46, cy - 7)
               .lineTo(ax + 46, cy + 7).lineTo(ax + 20, cy + 7).lineTo(ax + 20, cy + 17).close(),
        kCream);
    return b.build();
}

namespace {

// Proportions of the four builds: shoulder width and height relative to the normal build.
struct Build {
    double width;
    double height;
};
// Entry 0 belongs to preset 1. The fourth build is the short one, at 0.74 of the normal height.
constexpr Build kBuilds[4] { { 1.0, 1.0 }, { 1.28, 1.1 }, { 0.7, 1.04 }, { 0.92, 0.74 } };

void figure(PictureBuilder& b, double cx, double baseline, double unit, int preset, const engine::Paint& paint)
{
    // Presets outside 1 to 4 are drawn as the nearest one, 0 as the first and 9 as the fourth, so
    // the index stays within the table.
    Build k = kBuilds[std::clamp(preset, 1, 4) - 1];
    // unit is the height of the normal build and sw is half the shoulder width. With unit 100,
    // preset 2 stands 110 high with shoulders 43.52 to each side of cx.
    double hgt = unit * k.height, sw = unit * 0.34 * k.width;
    // The head follows unit and not the build's height, so the short build keeps a full-sized
    // head, enlarged by a further 5 per cent.
    double headR = unit * 0.12 * (preset == 4 ? 1.05 : 1.0);
    double headY = baseline - hgt + headR;
    // Leaves a small gap below the head, so head and body don't overlap; with a translucent paint
    // an overlap would show darker.
    double neck = headY + headR + unit * 0.03;
    double hip = baseline - hgt * 0.42;
    b.fillEllipse(cx, headY, headR, headR, paint);
    // One closed outline: across the shoulders from left to right, down the right side and leg, up
    // to the notch between the legs, and back up the left side.
    b.fill(Path().moveTo(cx - sw, neck + unit * 0.05).curveTo(cx - sw, neck, cx - sw * 0.6, neck, cx - sw * 0.45, neck)
               .lineTo(cx + sw * 0.45, neck).curveTo(cx + sw * 0.6, neck, cx + sw, neck, cx + sw, neck + unit * 0.05)
               .lineTo(cx + sw * 0.82, hip).lineTo(cx + sw * 0.62, baseline).lineTo(cx + sw * 0.12, baseline)
               .lineTo(cx, hip + unit * 0.08).lineTo(cx - sw * 0.12, baseline).lineTo(cx - sw * 0.62, baseline)
               .lineTo(cx - sw * 0.82, hip).close(),
        paint);
}

}

PicturePtr sizeIndicator(double w, double h, int preset)
{
    // A readout, not a control: no face, rim or shadow as the buttons have, only the chosen
    // build drawn in the bar's ink over four dots that count the builds, set apart from the
    // buttons by a fine rule.
    PictureBuilder b;
    b.fillRect(0, 6, 1.5, h - 12, alpha(kInk, 0.25));
    // Lifts the feet above the row of dots at h - 7.
    double base = h - 18;
    figure(b, w / 2 + 2, base, h * 0.6, preset, alpha(kInk, 0.8));
    for (int i = 1; i <= 4; ++i) {
        // Subtracting 2.5 centres the four dots at -16.5, -5.5, 5.5 and 16.5 around the figure's
        // own axis, which is also 2 right of the middle.
        double px = w / 2 + 2 + (i - 2.5) * 11, py = h - 7;
        // Compares the preset as given, without the clamping figure() does, so a value outside 1
        // to 4 leaves all four dots pale.
        b.fillEllipse(px, py, 3.2, 3.2, i == preset ? kInk : alpha(kInk, 0.22));
    }
    return b.build();
}

PicturePtr headerPlate(double w, double h)
{
    // A dark plate under the side panel's title, so the title reads on any background.
    PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, h / 2, alpha(kIndigoDeep, 0.94));
    b.strokeRoundedRect(1, 1, w - 2, h - 2, h / 2 - 1, alpha(kGold, 0.7), 1.5);
    return b.build();
}

PicturePtr divider(double w)
{
    PictureBuilder b;
    // The rule is centred on y = 8, the middle of the diamonds below.
    b.fillRect(0, 7, w, 2, horizontal(0, w, { { 0, alpha(kGold, 0) }, { 0.5, kGoldLight }, { 1, alpha(kGold, 0) } }));
    diamond(b, w / 2, 8, 8, kGoldLight);
    diamond(b, w / 2, 8, 3.5, kBronze);
    return b.build();
}

PicturePtr halo(double w, double h)
{
    PictureBuilder b;
    // Many faint rings stacked, so the glow has no visible steps.
    constexpr int rings = 16;
    for (int i = 0; i < rings; ++i) {
        // The scale falls evenly from 1 to about 0.2 in the last ring. All sixteen layers overlap
        // only there, adding up to a little over 40 per cent.
        double f = 1 - i * 0.85 / rings;
        b.fillEllipse(w / 2, h / 2, w / 2 * f, h / 2 * f, alpha(kGoldLight, 0.035));
    }
    return b.build();
}

PicturePtr crest(double w, double h)
{
    PictureBuilder b;
    auto shield = [&](double inset) {
        // The lower tip moves in by 1.4 times the inset, 11.2 for inset 8, because a rim measured
        // straight up from a point would otherwise look thinner along the slanting sides.
        double l = inset, r = w - inset, t = inset, bottom = h - inset * 1.4;
        return Path().moveTo(l, t + 8).curveTo(l + (r - l) * 0.3, t + 4, l + (r - l) * 0.4, t, w / 2, t)
            .curveTo(l + (r - l) * 0.6, t, l + (r - l) * 0.7, t + 4, r, t + 8)
            .curveTo(r, t + (bottom - t) * 0.6, w * 0.72, bottom - (bottom - t) * 0.12, w / 2, bottom)
            .curveTo(w * 0.28, bottom - (bottom - t) * 0.12, l, t + (bottom - t) * 0.6, l, t + 8).close();
    };
    b.fill(shield(0), kBronzeDark);
    b.fill(shield(3), vertical(0, h, { { 0, kGoldLight }, { 1, kBronze } }));
    b.fill(shield(8), vertical(0, h, { { 0, kTealLight }, { 0.6, kTeal }, { 1, { 16, 70, 76, 255 } } }));
    // The smaller side sets the size, so the star stays even when the shield isn't square.
    sparkle(b, w / 2, h * 0.44, std::min(w, h) * 0.26, kGoldLight);
    b.fillEllipse(w / 2, h * 0.44, std::min(w, h) * 0.06, std::min(w, h) * 0.06, kCream);
    return b.build();
}

PicturePtr pictureEmblem(double w, double h)
{
    PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, 10, kBronzeDark);
    b.fillRoundedRect(3, 3, w - 6, h - 6, 8, vertical(0, h, { { 0, kGoldLight }, { 1, kBronze } }));
    b.fillRect(10, 10, w - 20, h - 20, vertical(10, h - 10, { { 0, { 70, 60, 140, 255 } }, { 1, { 232, 150, 100, 255 } } }));
    // Both radii come from h, which keeps the disc round whatever the width.
    b.fillEllipse(w * 0.7, h * 0.34, h * 0.1, h * 0.1, kCream);
    b.fill(Path().moveTo(10, h - 10).lineTo(w * 0.36, h * 0.42).lineTo(w * 0.56, h * 0.66).lineTo(w * 0.7, h * 0.52)
               .lineTo(w - 10, h - 10).close(),
        Rgba { 40, 34, 76, 255 });
    return b.build();
}

PicturePtr loadingRing(double radius)
{
    PictureBuilder b;
    for (int i = 0; i < 10; ++i) {
        // The first dot stands at the top and the others follow clockwise, 36 degrees apart.
        double a = -kPi / 2 + i * 2 * kPi / 10;
        // Dots grow from 0.1 to 0.208 of the radius, and their alpha rises with them from 0.15 to
        // 0.915, so the ring seems to have a head and a tail when it turns.
        double dot = radius * (0.1 + 0.012 * i);
        // Pulling each centre in by the dot's own radius makes the dots touch the outer circle
        // from inside, so the drawing fits a square of 2 * radius.
        b.fillEllipse(radius + (radius - dot) * std::cos(a), radius + (radius - dot) * std::sin(a), dot, dot,
            alpha(kGoldLight, 0.15 + 0.085 * i));
    }
    return b.build();
}

PicturePtr progressTrack(double w, double h)
{
    PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, h / 2, alpha(kIndigoDeep, 0.9));
    // The inset is half the line width, so the stroke lies wholly inside w by h.
    b.strokeRoundedRect(0.75, 0.75, w - 1.5, h - 1.5, h / 2, alpha(kGold, 0.7), 1.5);
    return b.build();
}

PicturePtr progressFill(double w, double h)
{
    PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, h / 2, vertical(0, h, { { 0, kGoldLight }, { 1, kGold } }));
    return b.build();
}

PicturePtr iconMenu(double s, Rgba colour)
{
    PictureBuilder b;
    // The positions are fractions of s, so the icon scales freely. The round ends add half a
    // thickness: with s = 100 the bars reach from 17 to 83.
    for (double f : { 0.28, 0.5, 0.72 })
        bar(b, s * 0.22, s * f, s * 0.78, s * f, s * 0.1, colour);
    return b.build();
}

PicturePtr iconClose(double s, Rgba colour)
{
    PictureBuilder b;
    bar(b, s * 0.28, s * 0.28, s * 0.72, s * 0.72, s * 0.11, colour);
    bar(b, s * 0.72, s * 0.28, s * 0.28, s * 0.72, s * 0.11, colour);
    return b.build();
}

PicturePtr iconEye(double s, Rgba colour)
{
    PictureBuilder b;
    double cy = s * 0.5, l = s * 0.1, r = s * 0.9;
    Path outline;
    // Two mirrored curves form the lids. A cubic covers only three quarters of the way to its
    // handles, so the upper lid peaks at s * 0.26, not at 0.18.
    outline.moveTo(l, cy).curveTo(s * 0.3, s * 0.18, s * 0.7, s * 0.18, r, cy).curveTo(s * 0.7, s * 0.82, s * 0.3, s * 0.82, l, cy).close();
    b.stroke(outline, colour, s * 0.07);
    b.fillEllipse(s * 0.5, cy, s * 0.16, s * 0.16, colour);
    b.fillEllipse(s * 0.45, cy - s * 0.05, s * 0.045, s * 0.045, alpha(kCream, 0.9));
    return b.build();
}

PicturePtr iconHelp(double s, Rgba colour)
{
    PictureBuilder b;
    double t = s * 0.08;
    b.stroke(Path().ellipse(s / 2, s / 2, s * 0.38, s * 0.38), colour, t * 0.8);
    Path q;
    // The hook starts at the left, 9 degrees above the centre line, goes over the top and ends at
    // the lower right, 63 degrees below it. The line that follows leads from there to the stem's
    // foot.
    arc(q, s / 2, s * 0.4, s * 0.13, kPi * 1.05, kPi * 2.35, true);
    q.lineTo(s / 2, s * 0.6);
    b.stroke(q, colour, t);
    b.fillEllipse(s / 2, s * 0.72, t * 0.7, t * 0.7, colour);
    return b.build();
}

PicturePtr iconStore(double s, Rgba colour)
{
    PictureBuilder b;
    Path handle;
    // The handle's ends lie on the bag's upper edge at s * 0.36.
    arc(handle, s / 2, s * 0.36, s * 0.14, kPi, 2 * kPi, true);
    b.stroke(handle, colour, s * 0.06);
    Path bag;
    bag.moveTo(s * 0.22, s * 0.36).lineTo(s * 0.78, s * 0.36).lineTo(s * 0.82, s * 0.84).lineTo(s * 0.18, s * 0.84).close();
    // A second outline inside the bag. With the even-odd fill it becomes a triangular hole through
    // which the background shows; a plain second fill would need to know the background's colour.
    bag.moveTo(s * 0.44, s * 0.5).lineTo(s * 0.62, s * 0.61).lineTo(s * 0.44, s * 0.72).close();
    b.fill(bag, colour, true);
    return b.build();
}

namespace {

// A round arrow over the top, its head at the end it turns to: left for undo, right for redo.
PicturePtr turningArrow(double s, Rgba colour, bool toRight)
{
    // The shape is worked out for the left-turning arrow in fractions of s, and this mirrors it
    // for the other: 0.3 becomes 0.7. Every x has to pass through it.
    auto x = [&](double f) { return toRight ? s * (1 - f) : s * f; };
    double cx = 0.54, cy = 0.58, r = 0.25;
    Path bow;
    const int segments = 12;
    for (int i = 0; i <= segments; ++i) {
        // From low on the far side, over the top, to the near side's middle.
        double a = kPi * 0.3 - (kPi * 1.3) * i / segments;
        // The angle falls from 54 to -180 degrees in steps of 19.5, short enough for straight
        // pieces to look round. The last point is (0.29, 0.58), where the head sits.
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            bow.moveTo(x(px), s * py);
        else
            bow.lineTo(x(px), s * py);
    }
    PictureBuilder b;
    b.stroke(bow, colour, s * 0.1);
    // The head points down from the end of the bow. Its base lies 0.03 above that end, so the two
    // overlap and no gap shows.
    double tipX = cx - r, tipY = cy + 0.2;
    Path head;
    head.moveTo(x(tipX - 0.16), s * (cy - 0.03)).lineTo(x(tipX + 0.16), s * (cy - 0.03)).lineTo(x(tipX), s * tipY).close();
    b.fill(head, colour);
    return b.build();
}

}

PicturePtr iconUndo(double s, Rgba colour) { return turningArrow(s, colour, false); }

PicturePtr iconRedo(double s, Rgba colour) { return turningArrow(s, colour, true); }

PicturePtr iconDice(double s, Rgba colour)
{
    PictureBuilder b;
    b.fillRoundedRect(s * 0.14, s * 0.14, s * 0.72, s * 0.72, s * 0.16, colour);
    // The pips keep one dark colour whatever the face, so the face colour has to stand out from
    // it.
    for (auto [px, py] : { std::pair { 0.32, 0.32 }, { 0.68, 0.32 }, { 0.5, 0.5 }, { 0.32, 0.68 }, { 0.68, 0.68 } })
        b.fillEllipse(s * px, s * py, s * 0.075, s * 0.075, kIndigoDeep);
    return b.build();
}

PicturePtr iconColourDice(double s, Rgba colour)
{
    PictureBuilder b;
    constexpr Rgba paints[] { { 214, 64, 58, 255 }, { 242, 190, 60, 255 }, { 70, 150, 214, 255 } };
    // The paint dots stand at 0.2, 0.5 and 0.8 of s and reach up to 0.71, just below the die,
    // which ends at 0.66.
    for (std::size_t i = 0; i < 3; ++i)
        b.fillEllipse(s * (0.2 + 0.3 * double(i)), s * 0.84, s * 0.13, s * 0.13, paints[i]);
    b.fillRoundedRect(s * 0.2, s * 0.06, s * 0.6, s * 0.6, s * 0.14, colour);
    for (auto [px, py] : { std::pair { 0.34, 0.2 }, { 0.5, 0.36 }, { 0.66, 0.52 } })
        b.fillEllipse(s * px, s * py, s * 0.065, s * 0.065, kIndigoDeep);
    return b.build();
}

namespace {

// Shared by the portrait and token icons. In the token the lower corners of the shoulders, about
// 0.41 of s from the centre, run into the ring, which starts at 0.37; as both have the same colour
// they merge into one shape.
void bust(PictureBuilder& b, double s, Rgba colour)
{
    b.fillEllipse(s * 0.5, s * 0.4, s * 0.15, s * 0.17, colour);
    engine::Path shoulders;
    shoulders.moveTo(s * 0.22, s * 0.8).curveTo(s * 0.24, s * 0.6, s * 0.76, s * 0.6, s * 0.78, s * 0.8).close();
    b.fill(std::move(shoulders), colour);
}

}

PicturePtr iconPortrait(double s, Rgba colour)
{
    PictureBuilder b;
    b.strokeRoundedRect(s * 0.08, s * 0.08, s * 0.84, s * 0.84, s * 0.08, colour, s * 0.08);
    bust(b, s, colour);
    return b.build();
}

PicturePtr iconToken(double s, Rgba colour)
{
    PictureBuilder b;
    engine::Path ring;
    ring.ellipse(s * 0.5, s * 0.5, s * 0.42, s * 0.42);
    b.stroke(std::move(ring), colour, s * 0.1);
    bust(b, s, colour);
    return b.build();
}

PicturePtr tokenRing(double side, double width)
{
    PictureBuilder b;
    double r = side / 2;
    engine::Path ring;
    // A stroke lies half to each side of its path, so the path is set in by half the width: side
    // 100 and width 10 give radius 45 and a ring from 40 to 50.
    ring.ellipse(r, r, r - width / 2, r - width / 2);
    b.stroke(std::move(ring), vertical(0, side, { { 0, kGoldLight }, { 0.5, kGold }, { 1, kBronze } }), width);
    engine::Path inner;
    inner.ellipse(r, r, r - width, r - width);
    b.stroke(std::move(inner), kBronzeDark, width * 0.12);
    engine::Path outer;
    // This edge line is 0.12 of the width thick, so an inset of 0.06 puts its outer side exactly
    // on the picture's edge.
    outer.ellipse(r, r, r - width * 0.06, r - width * 0.06);
    b.stroke(std::move(outer), kBronzeDark, width * 0.12);
    return b.build();
}

PicturePtr iconLock(double s, Rgba colour)
{
    PictureBuilder b;
    engine::Path shackle;
    // The legs go down to 0.5 while the body starts at 0.44 and is drawn over them, which hides
    // where they end.
    shackle.moveTo(s * 0.3, s * 0.5).lineTo(s * 0.3, s * 0.32).curveTo(s * 0.3, s * 0.06, s * 0.7, s * 0.06, s * 0.7, s * 0.32).lineTo(s * 0.7, s * 0.5);
    b.stroke(std::move(shackle), colour, s * 0.12);
    b.fillRoundedRect(s * 0.14, s * 0.44, s * 0.72, s * 0.52, s * 0.1, colour);
    b.fillEllipse(s * 0.5, s * 0.66, s * 0.07, s * 0.07, kCream);
    return b.build();
}

PicturePtr iconBody(double s, int preset, Rgba colour)
{
    PictureBuilder b;
    // The tallest build, at 1.1 times the unit, is 0.814 of s high; with the feet at 0.92 its head
    // still ends at 0.106, inside the icon.
    figure(b, s / 2, s * 0.92, s * 0.74, preset, colour);
    return b.build();
}

namespace {

// Scales the three colour channels and keeps the alpha. The cast drops the fraction, 101 * 0.6 =
// 60.6 becoming 60, and f has to be between 0 and 1 for the result to fit a byte.
Rgba shade(Rgba c, double f) { return { std::uint8_t(c.r * f), std::uint8_t(c.g * f), std::uint8_t(c.b * f), c.a }; }

// Draws a round button face, raised when sink is 0 and otherwise pressed: moved down by sink, with
// a darker face and no shadow.
PicturePtr medallionFace(double d, Rgba face, double sink)
{
    PictureBuilder b;
    double r = d / 2;
    // The raised button's shadow ends at d + 1, the same depth to which the pressed disc reaches
    // with a sink of 2.
    if (sink == 0)
        b.fillEllipse(r, r + 2, r - 1, r - 1, alpha(kShadow, 0.35));
    double cy = r + sink;
    b.fillEllipse(r, cy, r - 1, r - 1, kBronzeDark);
    // The gradient's ends move with the disc, so the shading stays fixed to it when it sinks.
    b.fillEllipse(r, cy, r - 3, r - 3, vertical(sink, d + sink, { { 0, kGoldLight }, { 1, kBronze } }));
    Rgba top = sink == 0 ? face : shade(face, 0.8);
    b.fillEllipse(r, cy, r - 7, r - 7, vertical(sink, d + sink, { { 0, top }, { 1, shade(face, 0.6) } }));
    return b.build();
}

}

PicturePtr edgeTab(double w, double h, Rgba face, CardState state)
{
    PictureBuilder b;
    double sink = state == CardState::Down ? 2 : 0, r = h / 2;
    auto tab = [&](double inset, double top, double height) {
        // Only the right end is rounded. The left side stays at x = 0 for any inset, so the layers
        // show no rim there and the tab seems to grow out of the edge.
        double rr = std::max(0.0, r - inset), k = rr * 0.5523, right = w - inset;
        return Path().moveTo(0, top).lineTo(right - rr, top).curveTo(right - rr + k, top, right, top + rr - k, right, top + rr)
            .lineTo(right, top + height - rr).curveTo(right, top + height - rr + k, right - rr + k, top + height, right - rr, top + height)
            .lineTo(0, top + height).close();
    };
    // The shadow lies 3 lower than the raised tab and so runs to h + 3, beyond the nominal height.
    if (sink == 0)
        b.fill(tab(0, 3, h), alpha(kShadow, 0.35));
    b.fill(tab(0, sink, h), kBronzeDark);
    // An inset goes on top of sink once and comes off the height twice. The radius shrinks by the
    // same amount, so each layer still ends in a full half circle.
    b.fill(tab(2, sink + 2, h - 4), vertical(sink, h + sink, { { 0, kGoldLight }, { 1, kBronze } }));
    Rgba top = sink == 0 ? face : shade(face, 0.8);
    b.fill(tab(5, sink + 5, h - 10), vertical(sink, h + sink, { { 0, top }, { 1, shade(face, 0.55) } }));
    return b.build();
}

PicturePtr medallion(double d, Rgba face) { return medallionFace(d, face, 0); }

PicturePtr medallionDown(double d, Rgba face) { return medallionFace(d, face, 2); }

}
