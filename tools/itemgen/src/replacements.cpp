/*
 * Checks a folder of replacement SVG art and gathers what is wrong with it as lines of text. A
 * first pass matches each SVG's relative path to the table of known names and runs the layout
 * check of its kind, which yields a frame count. A second pass compares those counts between files
 * that must agree, measures the drawing of each frame and, for item layers, compares line colours
 * with fills. The passes cannot be merged, because a count may be compared with a file that comes
 * later in name order. Measuring renders through librsvg and cairo, and colours are read with
 * GLib's markup parser.
 */
#include "replacements.hpp"

#include "catalogue.hpp"
#include "catalogue/Presets.h"
#include "catalogue/ZoomTable.h"
#include "check.hpp"
#include "editing/Palette.h"

#include <cairo.h>
#include <glib.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace itemgen {

namespace {

namespace fs = std::filesystem;
using L = cat::LayerId;

// Stems of the element ids: frame 3 of the first one is mcCor1-3.
constexpr const char* kSubLayers[] = { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" };

// What a file of the art is, by its name.
struct Role {
    // The kind decides which layout check runs and which measurements follow it. A picture leaves
    // layer and group at their defaults, so they mean nothing there.
    enum class Kind { Item, Background, Thumb, Picture } kind;
    cat::ModelId model {};
    cat::LayerId layer {};
    cat::GroupId group {};
};

// Every name the app loads, and what it is.
const std::map<std::string, Role>& roles()
{
    // Keys are paths relative to the art folder, compared exactly with the paths found there. The
    // table is built on the first call and shared by later ones.
    static const std::map<std::string, Role> table = [] {
        std::map<std::string, Role> t;
        // The background and its thumbnails are entered once, under the first model's names; the
        // loops below add the files of each model.
        cat::ModelId any = cat::models().front().model;
        t[itemFileName(any, L::cenario)] = { Role::Kind::Background, any, L::cenario, cat::GroupId::Cenario };
        t[thumbFileName(any, cat::GroupId::Cenario)] = { Role::Kind::Thumb, any, L::cenario, cat::GroupId::Cenario };
        for (const cat::ModelInfo& m : cat::models()) {
            for (L l : figureLayers())
                t[itemFileName(m.model, l)] = { Role::Kind::Item, m.model, l, cat::layer(l).tappedGroup };
            for (const ArtGroup& g : artGroups())
                if (g.group != cat::GroupId::Cenario)
                    t[thumbFileName(m.model, g.group)] = { Role::Kind::Thumb, m.model, cat::group(g.group).thumbnailLayer, g.group };
            t[pictureFileName(m.model)] = { Role::Kind::Picture, m.model, {}, {} };
        }
        return t;
    }();
    return table;
}

// Starts inside out, so the first add sets all four sides and a box that received nothing reports
// itself as not valid.
struct Box {
    double x0 { 1e18 }, y0 { 1e18 }, x1 { -1e18 }, y1 { -1e18 };
    bool valid() const { return x0 <= x1 && y0 <= y1; }
    void add(const Box& b)
    {
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
};

// Rounds to tenths, and %g drops a trailing zero: 12.34 reads 12.3 and 12.0 reads 12.
std::string text(const Box& b)
{
    auto n = [](double v) {
        char out[32];
        std::snprintf(out, sizeof out, "%g", std::round(v * 10) / 10);
        return std::string(out);
    };
    return n(b.x0) + "," + n(b.y0) + " .. " + n(b.x1) + "," + n(b.y1);
}

// Pixels of an antialiased edge as faint as this do not count as drawing; what is measured is
// also allowed this much past a bound, the size of a measuring pixel.
constexpr int kFaintAlpha = 24;

// The ink of some elements of a picture drawn in a viewport, in the viewport's units, from
// the drawn pixels: librsvg's own measure can reach to the origin for a thin curve or a path
// on one line, which draws nothing there. The canvas covers librsvg's measure wherever it
// lies, at pixelsPerUnit where it fits in 4096 pixels.
class Ink {
public:
    // A file that cannot be read leaves the handle null, and the error text is dropped. Callers
    // must ask loaded() before measuring.
    explicit Ink(const fs::path& file)
    {
        GError* error = nullptr;
        m_handle = rsvg_handle_new_from_file(file.c_str(), &error);
        g_clear_error(&error);
    }
    ~Ink()
    {
        if (m_handle)
            g_object_unref(m_handle);
    }
    // The destructor gives up the one reference to the handle, so a copy would release it twice.
    Ink(const Ink&) = delete;
    Ink& operator=(const Ink&) = delete;

    bool loaded() const { return m_handle != nullptr; }

    // First asks librsvg for the extent of each element, to learn which ids draw at all and how
    // large a canvas must be; then renders those elements together and scans the pixels. Ids that
    // are absent or have an empty extent are skipped. The result is an invalid box when nothing is
    // left to draw or no pixel reaches kFaintAlpha.
    Box of(const std::vector<std::string>& ids, RsvgRectangle viewport, double pixelsPerUnit) const
    {
        Box measured;
        std::vector<std::string> drawn;
        for (const std::string& id : ids) {
            std::string ref = "#" + id;
            RsvgRectangle ink, logical;
            GError* error = nullptr;
            bool ok = rsvg_handle_get_geometry_for_layer(m_handle, ref.c_str(), &viewport, &ink, &logical, &error);
            g_clear_error(&error);
            if (!ok || ink.width <= 0 || ink.height <= 0)
                continue;
            measured.add({ ink.x, ink.y, ink.x + ink.width, ink.y + ink.height });
            drawn.push_back(ref);
        }
        if (!measured.valid())
            return {};
        Box area = measured;
        area.add({ viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height });
        // A margin of two units leaves room for antialiased edges that spill past the measured
        // extent.
        area = { area.x0 - 2, area.y0 - 2, area.x1 + 2, area.y1 + 2 };
        // Shrinks the scale when the longer side would pass 4096 pixels: an area 8192 units wide
        // is drawn at 0.5 pixels per unit. A drawing within the 640 x 960 design at scale 1 needs
        // a canvas of about 644 x 964.
        double scale = std::min(pixelsPerUnit, 4096 / std::max(area.x1 - area.x0, area.y1 - area.y0));
        int w = int(std::ceil((area.x1 - area.x0) * scale)), h = int(std::ceil((area.y1 - area.y0) * scale));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        // The scale is set before the translation, so the translation counts in viewport units and
        // the corner area.x0, area.y0 falls on pixel 0, 0.
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -area.x0, -area.y0);
        for (const std::string& ref : drawn) {
            GError* error = nullptr;
            rsvg_handle_render_layer(m_handle, cr, ref.c_str(), &viewport, &error);
            g_clear_error(&error);
        }
        cairo_destroy(cr);
        // Cairo requires a flush before the pixels are read directly.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        Box ink;
        for (int y = 0; y < h; ++y) {
            // Rows are found by the stride in bytes, as cairo may pad them. An ARGB32 pixel is a
            // native-endian 32-bit word with alpha in its top byte, so the shift by 24 below works
            // on either byte order.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
            for (int x = 0; x < w; ++x) {
                if (int(row[x] >> 24) < kFaintAlpha)
                    continue;
                // Counts the pixel's whole square, so the box can overshoot the true edge by up to
                // a pixel. The slack that callers pass to inside() absorbs that.
                ink.add({ area.x0 + x / scale, area.y0 + y / scale, area.x0 + (x + 1) / scale, area.y0 + (y + 1) / scale });
            }
        }
        cairo_surface_destroy(surface);
        return ink;
    }

private:
    RsvgHandle* m_handle { nullptr };
};

// The slack widens the area on all four sides: with a slack of 1 a box reaching to x 461 still
// fits an area that ends at 460.
bool inside(const Box& r, const Box& area, double slack)
{
    return r.x0 >= area.x0 - slack && r.y0 >= area.y0 - slack && r.x1 <= area.x1 + slack && r.y1 <= area.y1 + slack;
}

// The parts of the screen that the editor's panels leave uncovered, in design units: the
// side panel covers x 460 and on, the control bar y 826 and on, the top bar y 80 and above
// (in the head view it moves out of the way).
constexpr Box kBodyViewScreen { 0, 80, 460, 826 };
// Differs from the body view in its top edge alone, which is 0 instead of 80.
constexpr Box kHeadViewScreen { 0, 0, 460, 826 };

// How the head view holds a layer: not at all, whole (the face and the ears), or at its
// sides and lower edge (hair and headwear, whose crown may be cut).
enum class HeadView { None, Whole, SidesAndBelow };
// A layer that falls to the default is not measured against the head view at all.
HeadView headViewOf(L layer)
{
    switch (layer) {
    case L::rosto:
    case L::orelhas: return HeadView::Whole;
    case L::cabelo:
    case L::cabelof:
    case L::cabelot:
    case L::elmo:
    case L::elmot: return HeadView::SidesAndBelow;
    default: return HeadView::None;
    }
}

// The list of followers is searched after rosto itself, which leads them.
bool followsTheHead(L layer)
{
    auto followers = orv::catalogue::headFollowers();
    return layer == L::rosto || std::find(followers.begin(), followers.end(), layer) != followers.end();
}

// Where a layer's drawing lands on the unzoomed stage at a body preset: body layers scaled
// about the origin, head layers moved with the head.
Box placed(const Box& r, L layer, cat::ModelId model, int preset)
{
    // A head layer is shifted without a change of size. The body layers below are scaled first and
    // shifted afterwards.
    if (followsTheHead(layer)) {
        orv::engine::Point h = orv::catalogue::headPreset(model, preset);
        return { r.x0 + h.x, r.y0 + h.y, r.x1 + h.x, r.y1 + h.y };
    }
    orv::catalogue::BodyTransform b = orv::catalogue::bodyPreset(preset);
    return { r.x0 * b.scale + b.x, r.y0 * b.scale + b.y, r.x1 * b.scale + b.x, r.y1 * b.scale + b.y };
}

// The part of a head layer's own drawing that the head view shows uncovered at a preset.
Box headView(cat::ModelId model, int preset)
{
    // Runs the head zoom backwards. A point p of the layer shows at (p + head) * k + t, so a
    // screen edge s comes from (s - t) / k - head. With k = 2, t = -100 and head = 10, the edge at
    // 460 would come from 560 / 2 - 10 = 270. Because the preset's head move is taken out here,
    // the result compares directly with the layer's unplaced drawing.
    constexpr double W = 640, H = 960;
    orv::engine::Point t = orv::catalogue::headZoomTarget(model, preset, W, H);
    orv::engine::Point head = orv::catalogue::headPreset(model, preset);
    double k = orv::catalogue::kHeadZoomScale;
    const Box& s = kHeadViewScreen;
    return { (s.x0 - t.x) / k - head.x, (s.y0 - t.y) / k - head.y, (s.x1 - t.x) / k - head.x, (s.y1 - t.y) / k - head.y };
}

// Refills the caller's list with the six ids of a frame and returns the label used in messages.
std::string frameIds(int frame, std::vector<std::string>& out)
{
    out.clear();
    for (const char* sub : kSubLayers)
        out.push_back(std::string(sub) + "-" + std::to_string(frame));
    return "frame " + std::to_string(frame);
}

// Measures the six sub-layers of a frame as one drawing, once, and then tries that box at each
// body preset by arithmetic alone. A frame without ink passes, since an empty variant has nothing
// to misplace.
void itemBounds(const fs::path& file, const std::string& rel, const Role& role, int frames, std::vector<std::string>& faults)
{
    Ink ink(file);
    if (!ink.loaded()) {
        faults.push_back(rel + ": librsvg cannot read it");
        return;
    }
    const RsvgRectangle design { 0, 0, 640, 960 };
    HeadView head = headViewOf(role.layer);
    bool crownMayBeCut = head == HeadView::SidesAndBelow;
    std::vector<std::string> ids;
    for (int v = 1; v <= frames; ++v) {
        std::string where = rel + ": " + frameIds(v, ids);
        Box r = ink.of(ids, design, 1);
        if (!r.valid())
            continue;
        // A background does not go through the body presets, so it is held to the design area
        // itself.
        if (role.kind == Role::Kind::Background) {
            if (!inside(r, { 0, 0, 640, 960 }, 1))
                faults.push_back(where + " draws at " + text(r) + ", outside the 640 x 960 of the design");
            continue;
        }
        for (int preset = 1; preset <= orv::catalogue::kPresetCount; ++preset) {
            Box on = placed(r, role.layer, role.model, preset);
            if (!inside(on, kBodyViewScreen, 1)) {
                faults.push_back(where + " lands at " + text(on) + " at body preset " + std::to_string(preset) + ", outside the editor's uncovered "
                    + text(kBodyViewScreen));
                // Stops at the first preset that fails, so one misplaced frame gives one fault and
                // not a line for each preset.
                break;
            }
            if (head != HeadView::None) {
                Box view = headView(role.model, preset);
                // Hair and headwear may rise above the view, so the upper bound is lifted out of
                // reach while the other three stay.
                if (crownMayBeCut)
                    view.y0 = -1e18;
                // Uses r and not the placed box: headView() has already brought the view into the
                // layer's own coordinates.
                if (!inside(r, view, 1)) {
                    faults.push_back(where + " draws at " + text(r) + ", outside the head view " + text(view) + " at body preset " + std::to_string(preset)
                        + (crownMayBeCut ? " (its sides and lower edge)" : ""));
                    break;
                }
            }
        }
    }
}

// Serves thumbnails and model pictures, whose frames are single elements named frame-N. The slack
// is one measuring pixel plus half a unit: 0.75 at 4 pixels per unit, 1.5 at 1.
void boxedBounds(const fs::path& file, const std::string& rel, int frames, RsvgRectangle box, double pixelsPerUnit, std::vector<std::string>& faults)
{
    Ink ink(file);
    if (!ink.loaded()) {
        faults.push_back(rel + ": librsvg cannot read it");
        return;
    }
    Box bounds { box.x, box.y, box.x + box.width, box.y + box.height };
    for (int v = 1; v <= frames; ++v) {
        Box r = ink.of({ "frame-" + std::to_string(v) }, box, pixelsPerUnit);
        if (r.valid() && !inside(r, bounds, 1 / pixelsPerUnit + 0.5))
            faults.push_back(rel + ": frame-" + std::to_string(v) + " draws at " + text(r) + ", outside its box " + text(bounds));
    }
}

// The viewBox of a picture file, as librsvg reads it.
std::optional<RsvgRectangle> viewBoxOf(const fs::path& file)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    g_clear_error(&error);
    // Both an unreadable file and a picture without a viewBox give no value, and the caller then
    // skips the measurement.
    if (!handle)
        return std::nullopt;
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength width, height;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    // The box was filled in by value, so it outlives the handle released here.
    g_object_unref(handle);
    if (!hasViewBox)
        return std::nullopt;
    return viewBox;
}

// The colours that the elements of each frame group of the six sub-layers name.
struct Colours {
    // The number of elements open at the moment, which tells the parser callbacks how deep they
    // are. The frame field holds the id of the open group at depth 2 and is empty outside one.
    int depth { 0 };
    std::string frame;
    std::map<std::string, std::set<std::string>> byFrame;
};

// GMarkup ends the name list with a null pointer and keeps values at matching positions. A missing
// attribute reads the same as an empty one.
std::string attribute(const gchar** names, const gchar** values, const char* key)
{
    for (int i = 0; names[i]; ++i)
        if (std::strcmp(names[i], key) == 0)
            return values[i];
    return {};
}

std::string trimmed(std::string s)
{
    // Takes an unsigned char because isspace is undefined for negative values, which bytes of
    // UTF-8 text can have as plain char.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    std::size_t at = 0;
    while (at < s.size() && blank(s[at]))
        ++at;
    return s.substr(at);
}

// Brings spellings of one colour to a single form, so that the set counts colours and not
// spellings: " #ABC " and "#aabbcc" both become #aabbcc. Values that name no colour of their own
// are left out.
void addPaint(std::set<std::string>& into, std::string value)
{
    value = trimmed(value);
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (value.empty() || value == "none" || value == "inherit")
        return;
    if (value.size() == 4 && value[0] == '#')
        value = std::string("#") + value[1] + value[1] + value[2] + value[2] + value[3] + value[3];
    into.insert(value);
}

// The root is at depth 0, the sub-layers at 1 and the frame groups at 2. A group at depth 2 opens
// a frame, and paints are collected from that group itself and from everything nested in it.
// Paints set further out, on a sub-layer or the root, are not counted.
void onColourStart(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar** values, gpointer data, GError**)
{
    auto& c = *static_cast<Colours*>(data);
    int depth = c.depth++;
    if (depth == 2 && std::strcmp(element, "g") == 0)
        c.frame = attribute(names, values, "id");
    if (depth < 2 || c.frame.empty())
        return;
    auto& into = c.byFrame[c.frame];
    for (const char* key : { "fill", "stroke", "stop-color" })
        addPaint(into, attribute(names, values, key));
    std::string style = attribute(names, values, "style");
    std::istringstream declarations(style);
    // Splits the style at semicolons, so "fill: #abc; opacity: 1" adds #aabbcc and passes over the
    // opacity. The last declaration needs no semicolon.
    for (std::string declaration; std::getline(declarations, declaration, ';');) {
        auto colon = declaration.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = trimmed(declaration.substr(0, colon));
        if (key == "fill" || key == "stroke" || key == "stop-color")
            addPaint(into, declaration.substr(colon + 1));
    }
}

void onColourEnd(GMarkupParseContext*, const gchar*, gpointer data, GError**)
{
    auto& c = *static_cast<Colours*>(data);
    // Depth falls back to 2 just when an element at depth 2 closes; closing anything nested deeper
    // leaves the frame open.
    if (--c.depth == 2)
        c.frame.clear();
}

std::optional<orv::engine::Rgb> hexColour(const std::string& value)
{
    // Demands exactly six hex digits after the sign, so the conversion below cannot throw. Named
    // colours and url(...) references give no value.
    if (value.size() != 7 || value[0] != '#' || !std::all_of(value.begin() + 1, value.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); }))
        return std::nullopt;
    return orv::engine::Rgb(std::stoul(value.substr(1), nullptr, 16));
}

std::string hexText(orv::engine::Rgb c)
{
    // Room for the sign, six digits and the closing null, so the colour must fit in 24 bits. The
    // digits are lower case like those from addPaint(), which lets the caller compare the texts
    // directly.
    char out[8];
    std::snprintf(out, sizeof out, "#%06x", unsigned(c));
    return out;
}

// Collects the paints of the whole file first, then goes through the three slots and their frames.
// The fill of a slot must be one flat colour, since the expected line colour is derived from it.
void lineColours(const fs::path& file, const std::string& rel, int frames, std::vector<std::string>& faults)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string svg = ss.str();
    Colours colours;
    GMarkupParser parser {};
    parser.start_element = onColourStart;
    parser.end_element = onColourEnd;
    GMarkupParseContext* context = g_markup_parse_context_new(&parser, G_MARKUP_TREAT_CDATA_AS_TEXT, &colours, nullptr);
    GError* error = nullptr;
    // The closing call is needed to notice a document that ends with elements still open.
    bool ok = g_markup_parse_context_parse(context, svg.data(), gssize(svg.size()), &error) && g_markup_parse_context_end_parse(context, &error);
    g_clear_error(&error);
    g_markup_parse_context_free(context);
    if (!ok)
        return; // the layout's check has said so
    for (int slot = 1; slot <= 3; ++slot) {
        for (int v = 1; v <= frames; ++v) {
            // Slot 2 of frame 5 pairs the fill mcCor2-5 with the line mcLinha2-5.
            std::string fillId = "mcCor" + std::to_string(slot) + "-" + std::to_string(v);
            std::string lineId = "mcLinha" + std::to_string(slot) + "-" + std::to_string(v);
            // The lookup of the line's colours further down may add an entry to the map; std::map
            // keeps this reference valid when it does.
            const std::set<std::string>& fills = colours.byFrame[fillId];
            if (fills.empty())
                continue;
            std::string where = rel + ": " + fillId;
            // With several fills there is no single colour to derive the line from, so the line is
            // not compared.
            if (fills.size() > 1) {
                std::string list;
                for (const std::string& f : fills)
                    list += (list.empty() ? "" : ", ") + f;
                faults.push_back(where + " is drawn in " + list + ": a tint gives every part of it one colour, so draw it in one flat colour");
                continue;
            }
            auto fill = hexColour(*fills.begin());
            if (!fill) {
                faults.push_back(where + " is drawn in " + *fills.begin() + ", not one flat #rrggbb colour");
                continue;
            }
            std::string want = hexText(orv::editing::lineColour(*fill));
            // Each differing line colour gets its own fault; a slot without lines passes.
            for (const std::string& line : colours.byFrame[lineId]) {
                if (line != want)
                    faults.push_back(rel + ": " + lineId + " is drawn in " + line + "; the line colour of its fill " + hexText(*fill) + " is " + want);
            }
        }
    }
}

// The frame count of a file of the art: the replacement's when dir holds it, the built-in's
// otherwise.
struct Counts {
    // A reference to the caller's map, which must outlive this object. A file that failed its
    // layout check has no entry there, so its built-in count is used.
    const std::map<std::string, int>& replaced;
    int of(const std::string& rel, int builtIn) const
    {
        auto it = replaced.find(rel);
        return it == replaced.end() ? builtIn : it->second;
    }
};

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

} // namespace

// A missing folder ends the check with a single fault. Otherwise a fault in one file does not stop
// the others from being checked.
ReplacementReport checkReplacements(const fs::path& dir)
{
    ReplacementReport report;
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        report.faults.push_back(dir.string() + ": no such folder");
        return report;
    }
    // The files, in name order, so that the report reads the same each time.
    std::vector<std::string> files;
    // The error_code forms report trouble through error instead of throwing. The loop ends at the
    // first error, which is turned into a fault after it.
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error))
            continue;
        // The generic form has forward slashes on every platform, so the name can be looked up in
        // roles().
        std::string rel = fs::relative(it->path(), dir, error).generic_string();
        // The comparison is case-sensitive: a file ending in .SVG is counted as skipped.
        if (it->path().extension() == ".svg")
            files.push_back(rel);
        else
            ++report.skipped;
    }
    if (error)
        report.faults.push_back(dir.string() + ": cannot be read through (" + error.message() + ")");
    std::sort(files.begin(), files.end());
    report.files = int(files.size());

    // Each file's own layout first: the frame counts that the checks across files use.
    std::map<std::string, int> frames;
    std::map<std::string, Role> known;
    for (const std::string& rel : files) {
        auto role = roles().find(rel);
        if (role == roles().end()) {
            report.faults.push_back(rel + ": no file of the app's art has this name, so the app never draws it (the names: ASSETS.md)");
            continue;
        }
        known[rel] = role->second;
        fs::path file = dir / rel;
        // Stays negative when the layout check finds the file broken. Such a file gets no entry in
        // frames, and the second pass lists it without measuring it.
        int n = -1;
        switch (role->second.kind) {
        case Role::Kind::Item:
        case Role::Kind::Background: n = checkItemFile(file, rel, report.faults); break;
        case Role::Kind::Thumb: n = checkThumbFile(file, rel, report.faults); break;
        case Role::Kind::Picture: n = checkPictureFile(file, rel, report.faults); break;
        }
        if (n >= 0)
            frames[rel] = n;
    }

    // Made after the loop above has filled frames, so that a lookup sees the counts of all the
    // replacements.
    Counts counts { frames };
    for (const auto& entry : known) {
        // Named, not bound: a lambda below takes them (clang does not capture bindings).
        const std::string& rel = entry.first;
        const Role& role = entry.second;
        fs::path file = dir / rel;
        auto n = frames.find(rel);
        if (n == frames.end()) {
            report.checked.push_back(rel + ": broken (below)");
            continue;
        }
        std::vector<std::string> against;
        // Notes the other file for the summary line and adds a fault when the counts differ. When
        // an item and its thumbnails are both replaced and disagree, the fault appears under both
        // names.
        auto agree = [&](const std::string& other, int otherCount, const char* why) {
            against.push_back(other);
            if (n->second != otherCount)
                report.faults.push_back(rel + ": " + std::to_string(n->second) + " frames, but " + other + " has " + std::to_string(otherCount)
                    + (frames.count(other) ? "" : " in the built-in art") + " (" + why + ")");
        };
        std::string what;
        switch (role.kind) {
        case Role::Kind::Background:
        case Role::Kind::Item: {
            std::string thumbs = thumbFileName(role.model, role.group);
            agree(thumbs, counts.of(thumbs, art(role.group).variants), "one frame per thumbnail of its group");
            // Applies to a layer that stands for its group in a left and right pair; it must have
            // as many frames as its counterpart.
            for (SidePair pair : sidePairs()) {
                L right = cat::group(pair.right).thumbnailLayer, left = cat::group(pair.left).thumbnailLayer;
                if (role.layer == right || role.layer == left) {
                    L other = role.layer == right ? left : right;
                    std::string otherFile = itemFileName(role.model, other);
                    agree(otherFile, counts.of(otherFile, artOf(other).variants), "both sides number their variants alike");
                }
            }
            itemBounds(file, rel, role, n->second, report.faults);
            if (role.kind == Role::Kind::Item) {
                lineColours(file, rel, n->second, report.faults);
                // The thumbnails were compared first, so they are at the front; a second entry,
                // where there is one, is the file of the other side.
                what = "item asset, " + plural(n->second, "frame", "frames") + "; frames against " + against.front()
                    + (against.size() > 1 ? " and " + against.back() : "") + "; drawing inside the editor's uncovered screen at the "
                    + std::to_string(orv::catalogue::kPresetCount) + " body presets"
                    + (headViewOf(role.layer) != HeadView::None ? " and in the head view" : "")
                    + "; line colours";
            } else {
                what = "background, " + plural(n->second, "frame", "frames") + "; frames against " + against.front() + "; drawing inside 640 x 960";
            }
            break;
        }
        case Role::Kind::Thumb: {
            // One thumbnail group can drive several layers, and each of their files must have a
            // frame for each thumbnail.
            for (L l : cat::group(role.group).drives) {
                std::string item = itemFileName(role.model, l);
                // The background's thumbnails number the shared background's frames.
                if (role.group == cat::GroupId::Cenario)
                    item = itemFileName(cat::models().front().model, L::cenario);
                // Keeps a file from being compared twice when several driven layers lead to the
                // same name, as they would for the background.
                if (std::find(against.begin(), against.end(), item) == against.end())
                    agree(item, counts.of(item, artOf(l).variants), "one frame per thumbnail of its group");
            }
            // Thumbnails are small, so they are measured at 4 pixels per unit, which finds their
            // edges to a quarter of a unit.
            boxedBounds(file, rel, n->second, { 0, 0, 64, 64 }, 4, report.faults);
            what = "thumbnails, " + plural(n->second, "frame", "frames") + "; frames against " + plural(int(against.size()), "item asset", "item assets")
                + "; drawing inside 64 x 64";
            break;
        }
        case Role::Kind::Picture: {
            auto view = viewBoxOf(file);
            // Without a viewBox there is nothing to measure against. A model picture has a single
            // frame, so frame-1 is the one measured.
            if (view)
                boxedBounds(file, rel, 1, *view, 1, report.faults);
            what = "model picture; drawing inside its viewBox";
            break;
        }
        }
        report.checked.push_back(rel + ": " + what);
    }
    return report;
}

} // namespace itemgen
