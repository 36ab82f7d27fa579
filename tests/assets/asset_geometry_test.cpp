// Where the generated figures stand: each model's head inside its head-zoom view, the whole
// figure inside the design area, and a neck joint that the body presets keep joined.
#include "catalogue.hpp"
#include "pose.hpp"

#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace itemgen;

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
        if (!m_handle)
            return;
        RsvgRectangle viewport { 0, 0, 640, 960 };
        for (const char* sub : kSubLayers) {
            std::string id = "#" + std::string(sub) + "-" + std::to_string(frame);
            RsvgRectangle ink, logical;
            GError* err = nullptr;
            if (!rsvg_handle_get_geometry_for_layer(m_handle, id.c_str(), &viewport, &ink, &logical, &err)) {
                ADD_FAILURE() << id << ": " << (err ? err->message : "no such element");
                g_clear_error(&err);
                continue;
            }
            if (ink.width <= 0 || ink.height <= 0)
                continue;
            r.x0 = std::min(r.x0, ink.x);
            r.y0 = std::min(r.y0, ink.y);
            r.x1 = std::max(r.x1, ink.x + ink.width);
            r.y1 = std::max(r.y1, ink.y + ink.height);
        }
    }

private:
    RsvgHandle* m_handle { nullptr };
};

struct ViewBox {
    double x0, x1, y0, y1;
};

// The part of the stage that the head zoom shows for each model.
const std::map<std::string, ViewBox> kHeadViews {
    { "guerreiroM", { 213, 427, 93, 413 } }, { "guerreiroF", { 213, 427, 143, 463 } },
    { "magoM", { 172, 385, 152, 472 } }, { "magoF", { 188, 402, 152, 472 } },
    { "ladinoM", { 180, 393, 227, 547 } }, { "ladinoF", { 272, 485, 243, 563 } },
};

class ModelGeometry : public ::testing::TestWithParam<std::string_view> { };

} // namespace

TEST_P(ModelGeometry, FreshHeadFitsItsZoomView)
{
    std::string model(GetParam());
    Rect head;
    for (const char* layer : { "rosto", "olhos", "nariz", "boca", "orelhas", "sobrancelhas", "cabelo", "cabelof" })
        Asset(kAssets / model / (std::string(layer) + ".svg")).inkOfFrame(1, head);
    ASSERT_TRUE(head.valid());
    ViewBox v = kHeadViews.at(model);
    EXPECT_GE(head.x0, v.x0);
    EXPECT_LE(head.x1, v.x1);
    EXPECT_GE(head.y0, v.y0);
    EXPECT_LE(head.y1, v.y1);
}

TEST_P(ModelGeometry, EveryVariantStaysInsideTheDesignArea)
{
    std::string model(GetParam());
    for (const LayerInfo& l : figureLayers()) {
        Asset a(kAssets / model / (std::string(l.id) + ".svg"));
        for (int v = 1; v <= findGroup(l.group)->variants; ++v) {
            Rect r;
            a.inkOfFrame(v, r);
            if (!r.valid())
                continue;
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= 640 && r.y1 <= 960)
                << model << "/" << l.id << " variant " << v << ": " << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1;
        }
    }
}

TEST_P(ModelGeometry, BodyPresetsKeepTheHeadOnTheNeck)
{
    // Each preset scales the body about the origin and moves the head without scaling it; the
    // neck joint must land in the same place both ways.
    struct Preset {
        double s, x, y;
    };
    const Preset body[] = { { 1.1, -30, -75 }, { 0.9, 30, 80 }, { 0.8, 60, 160 } };
    const std::map<std::string, std::array<Pt, 3>> headMoves {
        { "guerreiroM", { Pt { 0, -50 }, Pt { 0, 55 }, Pt { 0, 110 } } },
        { "guerreiroF", { Pt { 0, -45 }, Pt { -5, 50 }, Pt { -10, 105 } } },
        { "magoM", { Pt { -5, -50 }, Pt { 5, 55 }, Pt { 10, 110 } } },
        { "magoF", { Pt { 0, -45 }, Pt { 0, 50 }, Pt { 5, 105 } } },
        { "ladinoM", { Pt { -5, -35 }, Pt { 5, 40 }, Pt { 10, 80 } } },
        { "ladinoF", { Pt { 5, -35 }, Pt { -5, 40 }, Pt { -10, 80 } } },
    };
    std::string model(GetParam());
    Pt j = pose(model).neck;
    for (size_t i = 0; i < 3; ++i) {
        Pt byBody { body[i].s * j.x + body[i].x, body[i].s * j.y + body[i].y };
        Pt byHead = j + headMoves.at(model)[i];
        // The neck reaches well up behind the jaw, so a few units of drift stay hidden.
        EXPECT_LE(std::hypot(byBody.x - byHead.x, byBody.y - byHead.y), 6.5) << model << " preset " << i + 2;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ModelGeometry, ::testing::ValuesIn(modelIds()),
    [](const ::testing::TestParamInfo<std::string_view>& p) { return std::string(p.param); });
