// Where the generated figures stand: each model's head inside its head-zoom view, the whole
// figure inside the design area, and a neck joint that the body presets keep joined.
#include "catalogue.hpp"
#include "editing/Presets.h"
#include "editing/ZoomTable.h"
#include "pose.hpp"

#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>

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

private:
    RsvgHandle* m_handle { nullptr };
};

// The part of the stage that the head zoom shows: the stage scaled about its corner and moved
// to the model's head target.
Rect headView(cat::ModelId model)
{
    constexpr double W = 640, H = 960;
    orv::engine::Point t = orv::editing::headZoomTarget(model, W, H);
    double k = orv::editing::kHeadZoomScale;
    return { -t.x / k, -t.y / k, (W - t.x) / k, (H - t.y) / k };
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

TEST_P(ModelGeometry, FreshHeadFitsItsZoomView)
{
    cat::ModelId model = GetParam();
    Rect head;
    for (cat::LayerId layer : { L::rosto, L::olhos, L::nariz, L::boca, L::orelhas, L::sobrancelhas, L::cabelo, L::cabelof })
        Asset(kAssets / itemFileName(model, layer)).inkOfFrame(1, head);
    ASSERT_TRUE(head.valid());
    Rect v = headView(model);
    EXPECT_GE(head.x0, v.x0);
    EXPECT_LE(head.x1, v.x1);
    EXPECT_GE(head.y0, v.y0);
    EXPECT_LE(head.y1, v.y1);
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
    cat::ModelId model = GetParam();
    Pt j = pose(model).neck;
    for (int preset = 1; preset <= orv::editing::kPresetCount; ++preset) {
        orv::editing::BodyTransform body = orv::editing::bodyPreset(preset);
        orv::engine::Point move = orv::editing::headPreset(model, preset);
        Pt byBody { body.scale * j.x + body.x, body.scale * j.y + body.y };
        Pt byHead { j.x + move.x, j.y + move.y };
        // The neck reaches well up behind the jaw, so a few units of drift stay hidden.
        EXPECT_LE(std::hypot(byBody.x - byHead.x, byBody.y - byHead.y), 6.5) << cat::model(model).id << " preset " << preset;
    }
}

TEST_P(ModelGeometry, ThumbnailsFillTheirCellAroundItsMiddle)
{
    // Shown at 30 x 30, a piece reads only when it is centred and spans most of the 64-unit box
    // without running out of it; the empty-slot symbol is held to the same.
    cat::ModelId model = GetParam();
    for (const ArtGroup& g : artGroups()) {
        std::string rel = thumbFileName(model, g.group);
        Asset a(kAssets / rel);
        for (int v = 1; v <= g.variants; ++v) {
            Rect r;
            a.inkOf("frame-" + std::to_string(v), { 0, 0, 64, 64 }, r);
            ASSERT_TRUE(r.valid()) << rel << " frame " << v << " draws nothing";
            double w = r.x1 - r.x0, h = r.y1 - r.y0;
            EXPECT_TRUE(r.x0 >= -0.5 && r.y0 >= -0.5 && r.x1 <= 64.5 && r.y1 <= 64.5 && std::max(w, h) >= 48
                && std::fabs((r.x0 + r.x1) / 2 - 32) <= 3 && std::fabs((r.y0 + r.y1) / 2 - 32) <= 3)
                << rel << " frame " << v << ": " << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1;
        }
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

INSTANTIATE_TEST_SUITE_P(Models, ModelGeometry, ::testing::ValuesIn(allModels()),
    [](const ::testing::TestParamInfo<cat::ModelId>& p) { return std::string(cat::model(p.param).id); });
