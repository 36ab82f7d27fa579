/*
 * Draws the pictures the interface is made of: button faces, field boxes, carets, scroll bars,
 * tiles, swatches, panels and page icons. Each picture function takes a size, lays fills and
 * strokes into its own PictureBuilder from back to front, and returns the built picture, so no
 * state passes between calls. Coordinates start at the top left corner of the given size, but
 * shadows, focus rings and selection marks may reach past it. Colours come mostly from the theme,
 * and state arguments such as Press, Focus and Alert choose between variants.
 */
#include "ui/Looks.h"

#include "ui/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::ui::looks {

using engine::LinearGradient;
using engine::PictureBuilder;
using engine::Rgba;
using engine::verticalGradient;

namespace {

// The top and bottom tones end the face's gradient, rim is the edge left showing around it, and
// border is the thin line drawn inside it.
struct Tones {
    Rgba top, bottom, rim, border, text;
};

Tones tonesOf(ButtonTone tone)
{
    switch (tone) {
    case ButtonTone::Primary:
        return { theme::kIndigoLight, theme::kIndigo, theme::kIndigoDeep, theme::kGold, theme::kCream };
    case ButtonTone::Secondary:
        return { theme::kParchmentLight, theme::kParchmentMid, theme::kBronze, theme::kBronzeDark.withAlpha(110), theme::kInk };
    case ButtonTone::Danger:
        return { theme::kCrimsonLight, theme::kCrimson, theme::kCrimsonDeep, theme::kGold, theme::kCream };
    }
    // Reached only by a value outside the three cases. The call ends at once, because Primary
    // returns from inside the switch.
    return tonesOf(ButtonTone::Primary);
}

// Scales the colour and leaves alpha alone. Keep f between 0 and 1, since a product above 255 does
// not fit the channel. Fractions are cut off: 101 at 0.86 is 86.86 and becomes 86.
Rgba darker(Rgba c, double f)
{
    return { std::uint8_t(c.r * f), std::uint8_t(c.g * f), std::uint8_t(c.b * f), c.a };
}

constexpr Rgba kBlack { 0, 0, 0, 255 };
constexpr Rgba kWhite { 255, 255, 255, 255 };

}

engine::Rgba buttonTextColour(ButtonTone tone) { return tonesOf(tone).text; }

// The raised face fills the given box and its shadow ends 3 units below it (4 + h - 1). The
// pressed face keeps its size but moves down by kPressDepth, so it too passes the bottom edge.
PicturePtr buttonFace(ButtonTone tone, double w, double h, double radius, Press press)
{
    Tones t = tonesOf(tone);
    PictureBuilder b;
    // Corners can't be rounder than half the shorter side: a 100 by 30 button asked for radius 20
    // gets 15.
    double r = std::min(radius, std::min(w, h) / 2);
    if (press == Press::Up) {
        // A soft two-step shadow under the face; the pressed face sits down on it.
        b.fillRoundedRect(1, 4, w - 2, h - 1, r, kBlack.withAlpha(30));
        b.fillRoundedRect(0.5, 2.5, w - 1, h - 1, r, kBlack.withAlpha(45));
        b.fillRoundedRect(0, 0, w, h, r, t.rim);
        // The inset of 2 leaves the rim visible all round, and taking the same 2 off the radius
        // keeps the corners evenly thick.
        b.fillRoundedRect(2, 2, w - 4, h - 4, r - 2, verticalGradient(2, h - 2, t.top, t.bottom));
        b.strokeRoundedRect(3.75, 3.75, w - 7.5, h - 7.5, r - 3.5, t.border, 1.5);
        // A gloss on the upper half catches the light.
        b.fillRoundedRect(4.5, 4.5, w - 9, (h - 9) * 0.46, r - 4, verticalGradient(4.5, 4.5 + (h - 9) * 0.46, kWhite.withAlpha(70), kWhite.withAlpha(0)));
    } else {
        double d = kPressDepth;
        b.fillRoundedRect(0.5, d + 0.5, w - 1, h - 1, r, kBlack.withAlpha(35));
        b.fillRoundedRect(0, d, w, h, r, t.rim);
        // Pressed, the tones trade places: the darkened bottom tone starts the gradient and the
        // darkened top tone ends it, which reverses the light on the face.
        b.fillRoundedRect(2, d + 2, w - 4, h - 4, r - 2, verticalGradient(d + 2, d + h - 2, darker(t.bottom, 0.86), darker(t.top, 0.92)));
        b.strokeRoundedRect(3.75, d + 3.75, w - 7.5, h - 7.5, r - 3.5, t.border, 1.5);
        // The face is pushed in: shade falls from the top rim.
        b.fillRoundedRect(2, d + 2, w - 4, std::min(14.0, h / 3), r - 2, verticalGradient(d + 2, d + 2 + std::min(14.0, h / 3), kBlack.withAlpha(60), kBlack.withAlpha(0)));
    }
    return b.build();
}

PicturePtr fieldBox(double w, double h, double radius, Focus focus, Alert alert)
{
    PictureBuilder b;
    double r = std::min(radius, std::min(w, h) / 2);
    if (focus == Focus::On) {
        // The focus rings lie outside the box, this one centred 3.5 units out, so a clip at the
        // field's own size would cut them off. Alert decides their colour before focus does.
        b.strokeRoundedRect(-3.5, -3.5, w + 7, h + 7, r + 3.5, (alert == Alert::On ? theme::kAlert : theme::kGold).withAlpha(90), 3);
        b.strokeRoundedRect(-1.5, -1.5, w + 3, h + 3, r + 1.5, alert == Alert::On ? theme::kAlert : theme::kGold, 2.5);
    }
    b.fillRoundedRect(0, 0, w, h, r, verticalGradient(0, h, theme::kParchment, theme::kParchmentLight));
    // A well: the upper rim casts a little shade inside.
    double shade = std::min(9.0, h / 3);
    // The shade is a third of the height, at most 9: a box 24 high gets 8. The floor on the radius
    // keeps it from going negative in nearly square-cornered boxes.
    b.fillRoundedRect(1, 1, w - 2, shade, std::max(0.0, r - 1), verticalGradient(1, 1 + shade, kBlack.withAlpha(34), kBlack.withAlpha(0)));
    // Alert wins over focus, and focus over the resting look, so a focused field in alert still
    // has the alert border.
    Rgba border = alert == Alert::On ? theme::kAlert : focus == Focus::On ? theme::kIndigo : theme::kBronze;
    b.strokeRoundedRect(0.75, 0.75, w - 1.5, h - 1.5, std::max(0.0, r - 0.75), border, alert == Alert::On ? 2.5 : 1.5);
    return b.build();
}

// Centred on x = 0, so the picture can be placed right at a text position without allowing for
// half its width.
PicturePtr caretBar(double height) { return PictureBuilder().fillRoundedRect(-1.25, 0, 2.5, height, 1.25, theme::kIndigo).build(); }

PicturePtr scrollTrack(double w, double h) { return PictureBuilder().fillRoundedRect(0, 0, w, h, w / 2, theme::kParchmentDark.withAlpha(80)).build(); }

// Meant for an upright bar: the radius is half the width, which rounds both ends.
PicturePtr scrollThumb(double w, double h)
{
    PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, w / 2, theme::kBronze.withAlpha(200));
    // The highlight sits left of the middle, from 2 to 4.4 on a thumb 8 wide. A thumb shorter than
    // 4 gets a highlight of no height instead of a negative one.
    b.fillRoundedRect(w * 0.25, 2, w * 0.3, std::max(0.0, h - 4), w * 0.15, theme::kGoldLight.withAlpha(110));
    return b.build();
}

PicturePtr tileSlot(double w, double h)
{
    // A quarter of the shorter side until the cap: a 20 by 30 tile gets 5, and from 24 upwards it
    // stays at 6.
    double r = std::min(6.0, std::min(w, h) / 4);
    return PictureBuilder().fillRoundedRect(1, 1, w - 2, h - 2, r, theme::kTileSlot).build();
}

PicturePtr tileHighlight(double w, double h)
{
    double r = std::min(7.0, std::min(w, h) / 4);
    PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, r, verticalGradient(0, h, theme::kGoldLight, theme::kGold));
    b.fillRoundedRect(2, 2, w - 4, h * 0.45, std::max(0.0, r - 2), verticalGradient(2, 2 + h * 0.45, kWhite.withAlpha(120), kWhite.withAlpha(0)));
    return b.build();
}

PicturePtr tileRing(double w, double h)
{
    double r = std::min(7.0, std::min(w, h) / 4);
    PictureBuilder b;
    // Nothing is filled, so what lies beneath the ring stays visible. The dark line covers 0 to 2
    // and the light one 2 to 3, so they meet without a gap.
    b.strokeRoundedRect(1, 1, w - 2, h - 2, r, theme::kIndigoDeep, 2);
    b.strokeRoundedRect(2.5, 2.5, w - 5, h - 5, std::max(0.0, r - 1.5), theme::kGoldLight, 1);
    return b.build();
}

PicturePtr tileBadge(double d)
{
    // A check on a teal disc: "in use", apart from the gold of the selection.
    PictureBuilder b;
    double r = d / 2;
    b.fillEllipse(r, r, r, r, theme::kIndigoDeep);
    // The smaller disc leaves a dark rim: at d = 20 the radii are 10 and 8.2, so the rim is 1.8
    // wide.
    b.fillEllipse(r, r, r * 0.82, r * 0.82, Rgba { 28, 118, 120, 255 });
    engine::Path check;
    check.moveTo(r * 0.55, r * 1.02).lineTo(r * 0.88, r * 1.36).lineTo(r * 1.48, r * 0.68);
    // The check thins with the badge, 2.8 at d = 20, but stops at 0.6 so that it doesn't vanish on
    // tiny ones.
    b.stroke(check, theme::kCream, std::max(0.6, d * 0.14));
    return b.build();
}

namespace {
// Shared by swatchButton and swatchWell: the frame's opening and the well line up only while both
// use the same inset.
constexpr double kSwatchInset = 5;
double swatchRadius(double w, double h) { return std::min(10.0, std::min(w, h) / 4); }
}

// Draws the frame alone; the coloured middle is swatchWell's separate picture. That one knows no
// press state, while this frame moves down 1.5 when pressed.
PicturePtr swatchButton(double w, double h, Press press)
{
    PictureBuilder b;
    double r = swatchRadius(w, h);
    double d = press == Press::Down ? 1.5 : 0;
    if (press == Press::Up)
        b.fillRoundedRect(0.5, 2.5, w - 1, h - 1, r, kBlack.withAlpha(45));
    b.fillRoundedRect(0, d, w, h, r, theme::kBronzeDark);
    b.fillRoundedRect(1.5, d + 1.5, w - 3, h - 3, r - 1.5, verticalGradient(d, d + h, theme::kGoldLight, theme::kGold));
    double inset = kSwatchInset;
    // One unit larger than the well on each side, which leaves a dark line around it. On a 40 by
    // 40 swatch this spans 4 to 36 and the well 5 to 35.
    b.fillRoundedRect(inset - 1, d + inset - 1, w - 2 * inset + 2, h - 2 * inset + 2, r - 4, theme::kBronzeDark);
    if (press == Press::Down)
        b.fillRoundedRect(0, d, w, h, r, kBlack.withAlpha(40));
    return b.build();
}

PicturePtr swatchWell(double w, double h)
{
    double inset = kSwatchInset;
    return PictureBuilder().fillRoundedRect(inset, inset, w - 2 * inset, h - 2 * inset, swatchRadius(w, h) - 5, kWhite).build();
}

PicturePtr swatchTab(double w, double h)
{
    // A small tab with a chevron says that the swatch opens a palette.
    PictureBuilder b;
    double s = std::min(w, h) * 0.34;
    // Keeps the tab 2 units from the right and bottom edges: on a 40 by 40 swatch it is 13.6 wide
    // and runs from 24.4 to 38.
    double tx = w - s - 2, ty = h - s - 2;
    b.fillRoundedRect(tx, ty, s, s, s * 0.3, theme::kBronzeDark);
    engine::Path chevron;
    chevron.moveTo(tx + s * 0.25, ty + s * 0.38).lineTo(tx + s * 0.5, ty + s * 0.64).lineTo(tx + s * 0.75, ty + s * 0.38);
    b.stroke(chevron, theme::kGoldLight, std::max(1.2, s * 0.14));
    return b.build();
}

// The radius is used as given, without a cap, and the inner line takes 3 off it. The shadow
// reaches 4 units below the panel.
PicturePtr panel(double w, double h, double radius)
{
    PictureBuilder b;
    b.fillRoundedRect(2, 6, w - 4, h - 2, radius, kBlack.withAlpha(50));
    b.fillRoundedRect(0, 0, w, h, radius, theme::kBronzeDark);
    b.fillRoundedRect(1.5, 1.5, w - 3, h - 3, radius - 1.5, verticalGradient(0, h, theme::kParchmentLight, theme::kParchment));
    b.strokeRoundedRect(3.5, 3.5, w - 7, h - 7, radius - 3, theme::kGold.withAlpha(180), 1.2);
    return b.build();
}

PicturePtr swatchMark(double w, double h)
{
    PictureBuilder b;
    // Both rings go around the swatch and leave its colour uncovered. One is light and one dark,
    // so the mark shows against either kind of surroundings.
    b.strokeRoundedRect(-1, -1, w + 2, h + 2, 3, kWhite, 2);
    b.strokeRoundedRect(-2.5, -2.5, w + 5, h + 5, 4, theme::kIndigoDeep, 1.5);
    return b.build();
}

engine::TextStyle labelStyle(double size, engine::Rgba colour)
{
    engine::TextStyle style;
    style.family = theme::kFontFamily;
    style.size = size;
    style.color = colour;
    return style;
}

namespace {

using engine::Path;

// A four-cornered shape, added to a path as one closed figure.
void quad(Path& p, double s, std::array<double, 8> unit)
{
    // The array holds four x, y pairs as fractions of s: with s = 100, the pair 0.18, 0.41 lands
    // at 18, 41.
    p.moveTo(unit[0] * s, unit[1] * s).lineTo(unit[2] * s, unit[3] * s).lineTo(unit[4] * s, unit[5] * s).lineTo(unit[6] * s, unit[7] * s).close();
}

void drawGlobe(PictureBuilder& b, double s, Rgba c)
{
    double m = s / 2, r = s * 0.36, t = s * 0.06;
    b.stroke(Path().ellipse(m, m, r, r), c, t);
    b.stroke(Path().ellipse(m, m, r * 0.42, r), c, t * 0.8);
    b.fillRect(m - r, m - t * 0.4, 2 * r, t * 0.8, c);
    // Two parallels, cut to the circle at their height.
    for (double dy : { -r * 0.52, r * 0.52 }) {
        // Half the chord at that height, by Pythagoras: with s = 100, r is 36 and dy 18.72, which
        // gives about 30.75.
        double half = std::sqrt(r * r - dy * dy);
        b.fillRect(m - half, m + dy - t * 0.35, 2 * half, t * 0.7, c);
    }
}

void drawCommunity(PictureBuilder& b, double s, Rgba c)
{
    // The one behind, smaller and softer, then the one in front over it.
    auto person = [&](double cx, double headY, double scale, Rgba colour) {
        b.fillEllipse(cx * s, headY * s, 0.12 * scale * s, 0.12 * scale * s, colour);
        Path body;
        double w = 0.23 * scale * s, top = (headY + 0.16 * scale) * s, bottom = (headY + 0.42 * scale) * s;
        // With both control points at top, the curve climbs only three quarters of the way there.
        // The front figure's shoulders peak at 0.625 of s, clear of the head, which ends at 0.52.
        body.moveTo(cx * s - w, bottom).curveTo(cx * s - w, top, cx * s + w, top, cx * s + w, bottom).close();
        b.fill(std::move(body), colour);
    };
    // Scaled from the given alpha, not set outright, so a faded colour keeps the same difference
    // between the two figures.
    person(0.36, 0.36, 0.8, c.withAlpha(std::uint8_t(c.a * 0.6)));
    person(0.58, 0.40, 1.0, c);
}

void drawPhotos(PictureBuilder& b, double s, Rgba c)
{
    double t = s * 0.065;
    b.strokeRoundedRect(s * 0.17, s * 0.23, s * 0.66, s * 0.54, s * 0.07, c, t);
    Path hills;
    hills.moveTo(s * 0.25, s * 0.69).lineTo(s * 0.42, s * 0.45).lineTo(s * 0.53, s * 0.58).lineTo(s * 0.61, s * 0.5).lineTo(s * 0.75, s * 0.69).close();
    b.fill(std::move(hills), c);
    b.fillEllipse(s * 0.65, s * 0.36, s * 0.055, s * 0.055, c);
}

void drawMessages(PictureBuilder& b, double s, Rgba c)
{
    // Filled even-odd, so the dots are holes that show the face beneath; the tail hangs
    // below the bubble without overlapping it, or it would be a hole too.
    Path bubble;
    bubble.roundedRect(s * 0.15, s * 0.22, s * 0.7, s * 0.46, s * 0.14);
    bubble.moveTo(s * 0.3, s * 0.68).lineTo(s * 0.25, s * 0.83).lineTo(s * 0.47, s * 0.68).close();
    for (double x : { 0.34, 0.5, 0.66 })
        bubble.ellipse(x * s, s * 0.45, s * 0.055, s * 0.055);
    b.fill(std::move(bubble), c, true);
}

void drawVideos(PictureBuilder& b, double s, Rgba c)
{
    // A clapperboard: the slate below, its striped top band, and the striped arm raised
    // from the hinge at the left. Stripes are holes, filled even-odd.
    Path slate;
    slate.rect(s * 0.18, s * 0.56, s * 0.64, s * 0.24);
    Path band;
    band.rect(s * 0.18, s * 0.44, s * 0.64, s * 0.1);
    // The stripes must stay inside the band and apart from each other, because an overlap would
    // turn solid again under even-odd filling.
    for (double x : { 0.24, 0.42, 0.6 })
        quad(band, s, { x + 0.06, 0.455, x + 0.12, 0.455, x + 0.08, 0.525, x + 0.02, 0.525 });
    Path arm;
    quad(arm, s, { 0.18, 0.41, 0.81, 0.26, 0.785, 0.16, 0.155, 0.31 });
    for (double k : { 0.2, 0.45, 0.7 }) {
        // Stripes across the arm, placed along its length from the hinge.
        double x0 = 0.18 + k * 0.63, y0 = 0.41 - k * 0.15;
        // The offsets follow the arm's slope, rising 0.017 over 0.07 as the arm rises 0.15 over
        // 0.63, and hold each stripe just inside both long edges.
        quad(arm, s, { x0, y0 - 0.012, x0 + 0.07, y0 - 0.029, x0 + 0.035, y0 - 0.115, x0 - 0.035, y0 - 0.098 });
    }
    b.fill(std::move(slate), c);
    b.fill(std::move(band), c, true);
    b.fill(std::move(arm), c, true);
}

}

// The mark is drawn in a square of side s, with every measure a fraction of it, so it scales as a
// whole. A value outside the cases gives a picture with nothing drawn.
PicturePtr pageMark(PageMark mark, double s, engine::Rgba colour)
{
    PictureBuilder b;
    switch (mark) {
    case PageMark::Website:
        drawGlobe(b, s, colour);
        break;
    case PageMark::Community:
        drawCommunity(b, s, colour);
        break;
    case PageMark::Photos:
        drawPhotos(b, s, colour);
        break;
    case PageMark::Messages:
        drawMessages(b, s, colour);
        break;
    case PageMark::Videos:
        drawVideos(b, s, colour);
        break;
    }
    return b.build();
}

}
