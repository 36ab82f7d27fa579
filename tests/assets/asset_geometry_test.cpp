// Where the generated figures stand: each model's head inside its head-zoom view, the whole
// figure inside the design area, and a neck joint that the body presets keep joined.
#include "catalogue.hpp"
#include "catalogue/Presets.h"
#include "generate.hpp"
#include "catalogue/ZoomTable.h"
#include "pose.hpp"
#include "svgfile.hpp"
#include "catalogue/Wardrobe.h"

#include <gtest/gtest.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace itemgen;
using L = cat::LayerId;

namespace {

const fs::path kAssets = ORVANDEL_ASSETS_DIR;
const char* kSubLayers[] = { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" };

struct Rect {
    double x0 { 1e9 }, y0 { 1e9 }, x1 { -1e9 }, y1 { -1e9 };
    bool valid() const { return x0 <= x1; }
};

// The ink rectangle of frames of one asset, all sub-layers together.
class Asset {
public:
    explicit Asset(const fs::path& file)
    {
        GError* err = nullptr;
        m_handle = rsvg_handle_new_from_file(file.c_str(), &err);
        if (!m_handle) {
            ADD_FAILURE() << file << ": " << (err ? err->message : "cannot load");
            g_clear_error(&err);
        }
    }
    ~Asset()
    {
        if (m_handle)
            g_object_unref(m_handle);
    }
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    void inkOfFrame(int frame, Rect& r) const
    {
        for (const char* sub : kSubLayers)
            inkOf(std::string(sub) + "-" + std::to_string(frame), { 0, 0, 640, 960 }, r);
    }

    // Adds the ink rectangle of one element, in the coordinates of `viewport`.
    void inkOf(const std::string& element, RsvgRectangle viewport, Rect& r) const
    {
        if (!m_handle)
            return;
        std::string id = "#" + element;
        RsvgRectangle ink, logical;
        GError* err = nullptr;
        if (!rsvg_handle_get_geometry_for_layer(m_handle, id.c_str(), &viewport, &ink, &logical, &err)) {
            ADD_FAILURE() << id << ": " << (err ? err->message : "no such element");
            g_clear_error(&err);
            return;
        }
        if (ink.width <= 0 || ink.height <= 0)
            return;
        r.x0 = std::min(r.x0, ink.x);
        r.y0 = std::min(r.y0, ink.y);
        r.x1 = std::max(r.x1, ink.x + ink.width);
        r.y1 = std::max(r.y1, ink.y + ink.height);
    }

    // The ink of one frame, all sub-layers together, from row `fromY` down (in design units):
    // measured on the rendered pixels, so that the part of a frame above a line can be left out.
    Rect inkBelow(int frame, double fromY) const
    {
        Rect r;
        if (!m_handle)
            return r;
        constexpr int W = 640, H = 960;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
        cairo_t* cr = cairo_create(surface);
        RsvgRectangle viewport { 0, 0, W, H };
        for (const char* sub : kSubLayers) {
            std::string id = "#" + std::string(sub) + "-" + std::to_string(frame);
            GError* err = nullptr;
            if (!rsvg_handle_render_layer(m_handle, cr, id.c_str(), &viewport, &err)) {
                ADD_FAILURE() << id << ": " << (err ? err->message : "cannot render");
                g_clear_error(&err);
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = std::max(0, int(std::ceil(fromY))); y < H; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < W; ++x) {
                // Faint antialiasing at the very rim does not count as ink.
                if ((row[x] >> 24) < 24)
                    continue;
                r.x0 = std::min(r.x0, double(x));
                r.x1 = std::max(r.x1, double(x + 1));
                r.y0 = std::min(r.y0, double(y));
                r.y1 = std::max(r.y1, double(y + 1));
            }
        }
        cairo_surface_destroy(surface);
        return r;
    }

private:
    RsvgHandle* m_handle { nullptr };
};

bool inside(const Rect& r, const Rect& area) { return r.x0 >= area.x0 && r.y0 >= area.y0 && r.x1 <= area.x1 && r.y1 <= area.y1; }

std::ostream& operator<<(std::ostream& out, const Rect& r) { return out << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1; }

// The parts of the screen that the editor's panels leave uncovered, in design units. In the head
// view the top bar moves out of the way; the side panel covers x 460 and on between the bars and
// the control bar everything from y 826 down.
constexpr Rect kHeadViewScreen { 0, 0, 460, 826 };
constexpr Rect kBodyViewScreen { 0, 80, 460, 826 };
// The side panel's picture reaches 12 units left of the menus: what a hand holds stays clear of
// its visible edge too.
constexpr Rect kHeldItemView { 0, 80, 448, 826 };
// How far above the top of the face a headwear or hair variant stays in view (its brim, band or
// crown base; the tip of a tall hat may be cut).
constexpr double kAboveFace = 25;

// The part of the head layers' own drawing that the head zoom shows uncovered at a body preset:
// the stage scaled about its corner and moved to the model's head target, and the head layers
// moved by the preset's head offset.
Rect headView(cat::ModelId model, int preset)
{
    constexpr double W = 640, H = 960;
    orv::engine::Point t = orv::catalogue::headZoomTarget(model, preset, W, H);
    orv::engine::Point head = orv::catalogue::headPreset(model, preset);
    double k = orv::catalogue::kHeadZoomScale;
    const Rect& s = kHeadViewScreen;
    return { (s.x0 - t.x) / k - head.x, (s.y0 - t.y) / k - head.y, (s.x1 - t.x) / k - head.x, (s.y1 - t.y) / k - head.y };
}

// Where a layer's drawing lands on the unzoomed stage at a body preset.
Rect placed(const Rect& r, cat::LayerId layer, cat::ModelId model, int preset)
{
    auto followers = orv::catalogue::headFollowers();
    if (layer == L::rosto || std::find(followers.begin(), followers.end(), layer) != followers.end()) {
        orv::engine::Point h = orv::catalogue::headPreset(model, preset);
        return { r.x0 + h.x, r.y0 + h.y, r.x1 + h.x, r.y1 + h.y };
    }
    orv::catalogue::BodyTransform b = orv::catalogue::bodyPreset(preset);
    return { r.x0 * b.scale + b.x, r.y0 * b.scale + b.y, r.x1 * b.scale + b.x, r.y1 * b.scale + b.y };
}

std::vector<cat::ModelId> allModels()
{
    std::vector<cat::ModelId> out;
    for (const cat::ModelInfo& m : cat::models())
        out.push_back(m.model);
    return out;
}

class ModelGeometry : public ::testing::TestWithParam<cat::ModelId> { };

} // namespace

TEST_P(ModelGeometry, HeadViewShowsEveryFaceEarHairAndHeadwearUncovered)
{
    // The face, ears and headwear whole; hair from its lower edge up to a little above the top
    // of the face. The view is the same at every preset, as the zoom follows the head.
    cat::ModelId model = GetParam();
    double faceTop = 1e9;
    Asset face(kAssets / itemFileName(model, L::rosto));
    for (int v = 1; v <= artOf(L::rosto).variants; ++v)
        faceTop = std::min(faceTop, face.inkBelow(v, 0).y0);
    ASSERT_LT(faceTop, 960);
    for (int preset = 1; preset <= orv::catalogue::kPresetCount; ++preset) {
        Rect view = headView(model, preset);
        EXPECT_GE(faceTop - kAboveFace, view.y0) << "preset " << preset;
        for (L layer : { L::rosto, L::orelhas, L::cabelo, L::cabelof, L::cabelot, L::elmo, L::elmot }) {
            // Helmets and hats whole, horns and crowns included; hair from a little above
            // the face down.
            bool whole = layer == L::rosto || layer == L::orelhas || layer == L::elmo || layer == L::elmot;
            std::string rel = itemFileName(model, layer);
            Asset a(kAssets / rel);
            for (int v = 1; v <= artOf(layer).variants; ++v) {
                Rect r = a.inkBelow(v, whole ? 0 : faceTop - kAboveFace);
                if (r.valid()) {
                    EXPECT_TRUE(inside(r, view)) << rel << " variant " << v << " preset " << preset << ": " << r << " outside " << view;
                }
            }
        }
    }
}

TEST_P(ModelGeometry, BodyViewShowsTheWholeFigureUncoveredAtEveryPreset)
{
    // Every variant of every figure layer, tall hats, wings and held items included.
    cat::ModelId model = GetParam();
    for (L layer : figureLayers()) {
        std::string rel = itemFileName(model, layer);
        Asset a(kAssets / rel);
        const bool held = layer == L::itemd || layer == L::itemdt || layer == L::itemdf || layer == L::iteme || layer == L::itemef;
        for (int v = 1; v <= artOf(layer).variants; ++v) {
            Rect r;
            a.inkOfFrame(v, r);
            if (!r.valid())
                continue;
            for (int preset = 1; preset <= orv::catalogue::kPresetCount; ++preset) {
                Rect on = placed(r, layer, model, preset);
                EXPECT_TRUE(inside(on, kBodyViewScreen)) << rel << " variant " << v << " preset " << preset << ": " << on;
                if (held) {
                    EXPECT_TRUE(inside(on, kHeldItemView)) << rel << " variant " << v << " preset " << preset << ": " << on;
                }
            }
        }
    }
}

TEST_P(ModelGeometry, EveryVariantStaysInsideTheDesignArea)
{
    cat::ModelId model = GetParam();
    for (cat::LayerId l : figureLayers()) {
        std::string rel = itemFileName(model, l);
        Asset a(kAssets / rel);
        for (int v = 1; v <= artOf(l).variants; ++v) {
            Rect r;
            a.inkOfFrame(v, r);
            if (!r.valid())
                continue;
            // Ink from the very origin is librsvg mis-measuring a path that lies on one line,
            // which would size the layer's texture to the whole area.
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= 640 && r.y1 <= 960 && (r.x0 > 0 || r.y0 > 0))
                << rel << " variant " << v << ": " << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1;
        }
    }
}

TEST_P(ModelGeometry, BodyPresetsKeepTheHeadOnTheNeck)
{
    // Each preset scales the body about the origin and moves the head without scaling it; the
    // neck joint must land in the same place both ways.
    // The head may stand a little beside or below the joint, the neck leaning to it: where the
    // neck's top meets the head it drifts a little more, and stays hidden while the drift is
    // less than the jaw's half width less the neck's (about 16 units).
    cat::ModelId model = GetParam();
    struct Point {
        Pt at;
        double drift;
    };
    for (Point q : { Point { pose(model).neck, 6.5 }, Point { head(pose(model)).joint, 10 } }) {
        for (int preset = 1; preset <= orv::catalogue::kPresetCount; ++preset) {
            orv::catalogue::BodyTransform body = orv::catalogue::bodyPreset(preset);
            orv::engine::Point move = orv::catalogue::headPreset(model, preset);
            Pt byBody { body.scale * q.at.x + body.x, body.scale * q.at.y + body.y };
            Pt byHead { q.at.x + move.x, q.at.y + move.y };
            EXPECT_LE(std::hypot(byBody.x - byHead.x, byBody.y - byHead.y), q.drift) << cat::model(model).id << " preset " << preset;
        }
    }
}

TEST_P(ModelGeometry, ThumbnailsFillTheirCellAroundItsMiddle)
{
    // Shown at 30 x 30, a piece reads only when it is centred and spans most of the 64-unit box
    // without running out of it; the empty-slot symbol is held to the same. Where a group's
    // variants share one scale, its largest fills the box and the others keep their size to it.
    cat::ModelId model = GetParam();
    for (const ArtGroup& g : artGroups()) {
        std::string rel = thumbFileName(model, g.group);
        Asset a(kAssets / rel);
        bool shared = thumbsShareOneScale(g.group);
        double largest = 0;
        for (int v = 1; v <= g.variants; ++v) {
            Rect r;
            a.inkOf("frame-" + std::to_string(v), { 0, 0, 64, 64 }, r);
            ASSERT_TRUE(r.valid()) << rel << " frame " << v << " draws nothing";
            double w = r.x1 - r.x0, h = r.y1 - r.y0;
            largest = std::max(largest, std::max(w, h));
            EXPECT_TRUE(r.x0 >= -0.5 && r.y0 >= -0.5 && r.x1 <= 64.5 && r.y1 <= 64.5 && std::max(w, h) >= (shared ? 36 : 48)
                && std::fabs((r.x0 + r.x1) / 2 - 32) <= 3 && std::fabs((r.y0 + r.y1) / 2 - 32) <= 3)
                << rel << " frame " << v << ": " << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1;
        }
        EXPECT_GE(largest, 56) << rel;
    }
}

TEST_P(ModelGeometry, PictureShowsTheWholeFigureInsideItsView)
{
    cat::ModelId model = GetParam();
    std::string rel = pictureFileName(model);
    Asset a(kAssets / rel);
    std::ifstream in(kAssets / rel);
    std::string head;
    std::getline(in, head);
    double vw = 0, vh = 0;
    ASSERT_EQ(std::sscanf(head.c_str(), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%lf\" height=\"%lf\"", &vw, &vh), 2) << head;
    Rect r;
    a.inkOf("frame-1", { 0, 0, vw, vh }, r);
    ASSERT_TRUE(r.valid());
    EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= vw && r.y1 <= vh) << rel << ": " << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1;
    // Cropped to the figure: the ink reaches within a small margin of the view's top and bottom.
    EXPECT_LE(r.y0, 20) << rel;
    EXPECT_GE(r.y1, vh - 20) << rel;
}

// A thumbnail frame as the grid shows it, on its tile at 2.75 times its 30-unit cell: the
// colours just inside the rim where the piece meets the tile (one or two pixels in, whichever
// stands further from the tile, so that the smoothing of a thin stroke's edge does not count).
std::vector<Rgb> rimColours(const fs::path& file, int frame)
{
    constexpr int kSize = 83;
    std::vector<Rgb> rim;
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!handle) {
        ADD_FAILURE() << file;
        g_clear_error(&err);
        return rim;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    Rgb tile = thumbTile();
    cairo_set_source_rgb(cr, (tile >> 16) / 255.0, ((tile >> 8) & 0xFF) / 255.0, (tile & 0xFF) / 255.0);
    cairo_paint(cr);
    RsvgRectangle viewport { 0, 0, kSize, kSize };
    std::string id = "#frame-" + std::to_string(frame);
    EXPECT_TRUE(rsvg_handle_render_layer(handle, cr, id.c_str(), &viewport, &err)) << id;
    g_clear_error(&err);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    auto at = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFFu; };
    auto isTile = [&](Rgb c) {
        for (int shift : { 0, 8, 16 })
            if (std::abs(int((c >> shift) & 0xFF) - int((tile >> shift) & 0xFF)) > 3)
                return false;
        return true;
    };
    for (int y = 1; y < kSize - 1; ++y)
        for (int x = 1; x < kSize - 1; ++x) {
            if (isTile(at(x, y)))
                continue;
            for (auto [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } }) {
                if (!isTile(at(x + dx, y + dy)))
                    continue;
                Rgb best = at(x, y);
                for (int step = 1; step <= 2; ++step) {
                    int ix = x - step * dx, iy = y - step * dy;
                    if (ix < 0 || iy < 0 || ix >= kSize || iy >= kSize || isTile(at(ix, iy)))
                        break;
                    if (contrastRatio(at(ix, iy), tile) > contrastRatio(best, tile))
                        best = at(ix, iy);
                }
                rim.push_back(best);
            }
        }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return rim;
}

TEST_P(ModelGeometry, ThumbnailsStandOutFromTheirTiles)
{
    // Grey and blond hair, white cloth, steel and skin melt into the beige tile unless their rim
    // contrasts with it: most of the rim of every piece stands 3:1 or more apart from the tile.
    cat::ModelId model = GetParam();
    Rgb tile = thumbTile();
    for (const ArtGroup& g : artGroups()) {
        if (g.group == cat::GroupId::Cenario)
            continue;
        std::string rel = thumbFileName(model, g.group);
        for (int v = 1; v <= g.variants; ++v) {
            if (g.optional && v == cat::frameOfDesign(model, g.group, 1, g.variants))
                continue; // the empty slot's symbol
            std::vector<Rgb> rim = rimColours(kAssets / rel, v);
            ASSERT_FALSE(rim.empty()) << rel << " frame " << v;
            size_t standing = std::count_if(rim.begin(), rim.end(), [&](Rgb c) { return contrastRatio(c, tile) >= 3; });
            EXPECT_GE(standing * 10, rim.size() * 7) << rel << " frame " << v << ": " << standing << " of " << rim.size() << " rim pixels stand out";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ModelGeometry, ::testing::ValuesIn(allModels()),
    [](const ::testing::TestParamInfo<cat::ModelId>& p) { return std::string(cat::model(p.param).id); });
