/*
 * Turns resolved drawings into the text of SVG files. An item file keeps the fills and outlines of
 * each colour slot in groups of their own, one per frame, while thumbnails and pictures paint the
 * layers in full colour, one over the other. All of them write their paths through appendFills and
 * appendLines, which leave the common colour to the enclosing group. A thumbnail is first
 * measured, then scaled and centred in its 64 x 64 box, and gets a halo when one of its opaque
 * fills stands out too little from the tile.
 */
#include "svgfile.hpp"

#include "pathdata.hpp"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace itemgen {

namespace {

// The order carries meaning: itemFile reads index % 3 as the colour slot and index >= 3 as
// outlines, so index 4, mcLinha2, holds the outlines of slot 1 counted from 0. backgroundFile
// relies on index 3 being mcLinha1.
constexpr const char* kSubLayers[] = { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" };

std::string num(double v)
{
    std::string s;
    appendNumber(s, v);
    return s;
}

std::string num3(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string t = buf;
    // Stripping stops at the decimal point, so zeros of the whole part survive: 10 is printed as
    // "10.0000", cut to "10." and then to "10".
    while (!t.empty() && t.back() == '0')
        t.pop_back();
    if (!t.empty() && t.back() == '.')
        t.pop_back();
    return t;
}

// Elements of one slot: its fills in the slot colour, or its outlines and shading in the slot's
// outline colour. The colour sits on the enclosing group so that the paths stay bare.
void appendFills(std::string& out, const Drawn& d, size_t k)
{
    // Opacity is written as a percentage, 0.3 as 30%, and left out for an opaque fill.
    for (const auto& e : d.r.fills[k])
        out += "<path d=\"" + e.d + (e.opacity < 1 ? "\" opacity=\"" + num(e.opacity * 100) + "%\"/>" : "\"/>");
}

// Strokes are drawn at least `minWidth` wide.
void appendLines(std::string& out, const Drawn& d, size_t k, double minWidth = 0)
{
    // The enclosing group (lineGroupAttrs) sets a stroke and no fill. A stroked path therefore
    // adds just its width, while an element without width is an area and has to override both,
    // with the line colour as its fill.
    std::string line = hex(lineColour(d.colours[k]));
    for (const auto& e : d.r.lines[k]) {
        if (e.width > 0)
            out += "<path d=\"" + e.d + "\" stroke-width=\"" + (minWidth > 0 ? num3(std::max(e.width, minWidth)) : num(e.width)) + "\"/>";
        else if (e.opacity < 1)
            out += "<path d=\"" + e.d + "\" fill=\"" + line + "\" stroke=\"none\" opacity=\"" + num(e.opacity * 100) + "%\"/>";
        else
            out += "<path d=\"" + e.d + "\" fill=\"" + line + "\" stroke=\"none\"/>";
    }
}

std::string lineGroupAttrs(Rgb fill)
{
    return " fill=\"none\" stroke=\"" + hex(lineColour(fill)) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
}

// Layers in full colour, each as the app paints an item: its fills, then its outlines.
void appendPainted(std::string& out, const std::vector<Drawn>& layers, double minWidth = 0)
{
    for (const Drawn& d : layers) {
        // The fills of all three slots come before the outlines of any, since in a joint loop the
        // fill of a later slot would cover the outlines of an earlier one. The next layer then
        // covers this one as a whole.
        for (size_t k = 0; k < 3; ++k) {
            std::string body;
            appendFills(body, d, k);
            if (!body.empty())
                out += "<g fill=\"" + hex(d.colours[k]) + "\">" + body + "</g>";
        }
        for (size_t k = 0; k < 3; ++k) {
            std::string body;
            appendLines(body, d, k, minWidth);
            if (!body.empty())
                out += "<g" + lineGroupAttrs(d.colours[k]) + ">" + body + "</g>";
        }
    }
}

constexpr double kThumbMinLine = 0.9; // in thumbnail units

// The silhouette of the layers grown by `grow` design units, in one colour: the halo drawn under
// a light piece. Its opaque areas alone make it, each stroked half an outline wider than the
// grow, since the outlines and inner details lie on or inside them; the file stays small.
void appendHalo(std::string& out, const std::vector<Drawn>& layers, double grow, double minWidth)
{
    std::string c = hex(kThumbHaloColour);
    std::string areas;
    // Starts at the minimum width because appendLines widens thinner strokes to it; the halo has
    // to reach past the outlines as they are really painted.
    double outline = minWidth;
    for (const Drawn& d : layers)
        for (size_t k = 0; k < 3; ++k) {
            for (const auto& e : d.r.fills[k])
                if (e.opacity >= 1)
                    areas += "<path d=\"" + e.d + "\"/>";
            for (const auto& e : d.r.lines[k])
                outline = std::max(outline, e.width);
        }
    // Half of a stroke lies outside its path, hence the doubled grow. With a grow of 15 and a
    // widest outline of 9 the stroke is 39 wide and reaches 19.5 out: 4.5 under the outline and 15
    // of visible rim.
    if (!areas.empty())
        out += "<g fill=\"" + c + "\" stroke=\"" + c + "\" stroke-width=\"" + num3(2 * grow + outline) + "\" stroke-linejoin=\"round\">" + areas + "</g>";
}

double linear(unsigned channel)
{
    double c = channel / 255.0;
    // The sRGB curve undone, giving 0 to 1: channel 128 is about 0.50 of the range but only about
    // 0.22 of the light.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) { return 0.2126 * linear((c >> 16) & 0xFF) + 0.7152 * linear((c >> 8) & 0xFF) + 0.0722 * linear(c & 0xFF); }

// Below this contrast with the tile a piece's fill melts into it.
constexpr double kMeltingContrast = 3.0;

const char* kItemRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"960\" viewBox=\"0 0 640 960\">\n";

} // namespace

bool Drawn::empty() const
{
    for (size_t k = 0; k < 3; ++k)
        if (!r.fills[k].empty() || !r.lines[k].empty())
            return false;
    return true;
}

std::string itemFile(const std::vector<Drawn>& frames)
{
    std::string out = kItemRoot;
    // Every sub-layer lists every frame, numbered from 1, so mcLinha2-3 holds the second slot's
    // outlines in the third frame.
    for (size_t s = 0; s < 6; ++s) {
        bool lines = s >= 3;
        size_t k = s % 3;
        out += std::string("<g id=\"") + kSubLayers[s] + "\">\n";
        for (size_t f = 0; f < frames.size(); ++f) {
            const Drawn& d = frames[f];
            std::string id = std::string(kSubLayers[s]) + "-" + std::to_string(f + 1);
            std::string body;
            if (lines)
                appendLines(body, d, k);
            else
                appendFills(body, d, k);
            // A frame with nothing in this sub-layer still gets its group, so that the numbering
            // stays the same across the six.
            if (body.empty()) {
                out += "<g id=\"" + id + "\"/>\n";
                continue;
            }
            std::string attrs = lines ? lineGroupAttrs(d.colours[k]) : " fill=\"" + hex(d.colours[k]) + "\"";
            out += "<g id=\"" + id + "\"" + attrs + ">" + body + "</g>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

std::string backgroundFile(const std::vector<std::string>& frames)
{
    std::string out = kItemRoot;
    for (size_t s = 0; s < 6; ++s) {
        out += std::string("<g id=\"") + kSubLayers[s] + "\">\n";
        for (size_t f = 0; f < frames.size(); ++f) {
            std::string id = std::string(kSubLayers[s]) + "-" + std::to_string(f + 1);
            // The frame's text goes in unchanged and its group sets no colour, so the elements
            // must bring their own fills and strokes.
            if (s == 3 && !frames[f].empty())
                out += "<g id=\"" + id + "\">" + frames[f] + "</g>\n";
            else
                out += "<g id=\"" + id + "\"/>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

namespace {

// Joins the ready-made part and the layers. A box that is not valid means there is nothing to
// show: thumbFitScale then answers 0 and thumbFile draws the empty slot.
Box thumbBox(const ThumbFrame& t)
{
    Box box = t.rawBox;
    for (const Drawn& d : t.layers)
        box.add(d.r.box);
    return box;
}

constexpr double kThumbMargin = 3;

} // namespace

Rgb thumbTile()
{
    namespace theme = orv::ui::theme;
    // Lays one channel of the half-covering tile over the parchment by the tile's alpha: with
    // alpha 128, 200 over 100 gives 150.
    auto over = [](std::uint8_t top, std::uint8_t under) {
        double a = theme::kTileSlot.a / 255.0;
        return static_cast<Rgb>(std::lround(top * a + under * (1 - a)));
    };
    return over(theme::kTileSlot.r, theme::kParchment.r) << 16 | over(theme::kTileSlot.g, theme::kParchment.g) << 8 | over(theme::kTileSlot.b, theme::kParchment.b);
}

double contrastRatio(Rgb a, Rgb b)
{
    // The larger luminance goes on top, so the order of the arguments does not matter. Equal
    // colours give 1, black and white 1.05 / 0.05 = 21.
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool thumbNeedsHalo(const ThumbFrame& t)
{
    Rgb tile = thumbTile();
    // One opaque fill below the limit is enough. Translucent fills, outlines and the ready-made
    // elements are not looked at, so a frame without layers gets no halo.
    for (const Drawn& d : t.layers)
        for (size_t k = 0; k < 3; ++k)
            for (const auto& e : d.r.fills[k])
                if (e.opacity >= 1 && contrastRatio(d.colours[k], tile) < kMeltingContrast)
                    return true;
    return false;
}

double thumbFitScale(const ThumbFrame& t)
{
    Box box = thumbBox(t);
    if (!box.valid())
        return 0;
    // The halo takes its room from the picture: 58 units are left without it, 55 with it. The
    // tighter side decides, so a box of 290 x 100 without halo gets the scale 0.2; the floor of 1
    // keeps a box without width or height from dividing by zero.
    double span = 64 - 2 * (kThumbMargin + (thumbNeedsHalo(t) ? kThumbHalo : 0));
    return std::min(span / std::max(box.x1 - box.x0, 1.0), span / std::max(box.y1 - box.y0, 1.0));
}

std::string thumbFile(const std::vector<ThumbFrame>& frames)
{
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
    for (size_t f = 0; f < frames.size(); ++f) {
        const ThumbFrame& t = frames[f];
        out += "<g id=\"frame-" + std::to_string(f + 1) + "\">";
        Box box = thumbBox(t);
        if (!box.valid()) {
            // An empty slot: a ring with a slash.
            out += "<circle cx=\"32\" cy=\"32\" r=\"22\" fill=\"#f4f1ea\" fill-opacity=\"0.6\" stroke=\"#8d8d8d\" stroke-width=\"5\"/>"
                   "<path d=\"M16.4 47.6l15.5-15.7l15.7-15.5\" fill=\"none\" stroke=\"#8d8d8d\" stroke-width=\"5\" stroke-linecap=\"round\"/>";
            out += "</g>\n";
            continue;
        }
        double w = box.x1 - box.x0, h = box.y1 - box.y0;
        // A scale set by the caller is taken as it is, so it must already leave room for margin
        // and halo.
        double s = t.scale > 0 ? t.scale : thumbFitScale(t);
        // Brings the centre of the box to (32, 32): for x from 100 to 300 at scale 0.25, tx is 32
        // - 50 = -18.
        double tx = 32 - s * (box.x0 + w / 2), ty = 32 - s * (box.y0 + h / 2);
        out += "<g transform=\"matrix(" + num3(s) + " 0 0 " + num3(s) + " " + num(tx) + " " + num(ty) + ")\">";
        out += t.raw;
        // Outlines keep to a width that still shows at 30 x 30, and librsvg measures a curved
        // stroke thinner than half a unit as reaching to the origin.
        if (thumbNeedsHalo(t))
            appendHalo(out, t.layers, kThumbHalo / s, kThumbMinLine / s);
        // Widths inside the group are scaled with it, so the minimum is divided by s to come out
        // at 0.9 thumbnail units. The layers are painted after the halo, which must lie beneath
        // them.
        appendPainted(out, t.layers, kThumbMinLine / s);
        out += "</g></g>\n";
    }
    out += "</svg>\n";
    return out;
}

std::string pictureFile(const std::vector<Drawn>& layers, const Box& view)
{
    // The viewBox starts at the view's own corner, so the paths keep their design coordinates: a
    // view from (100, 50) to (300, 450) becomes "100 50 200 400".
    std::string w = num(view.x1 - view.x0), h = num(view.y1 - view.y0);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\""
        + num(view.x0) + " " + num(view.y0) + " " + w + " " + h + "\">\n<g id=\"frame-1\">";
    appendPainted(out, layers);
    out += "</g>\n</svg>\n";
    return out;
}

} // namespace itemgen
