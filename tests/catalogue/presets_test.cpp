#include "catalogue/Presets.h"
#include "catalogue/ZoomTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

using namespace orv::catalogue;
using orv::catalogue::LayerId;
using orv::catalogue::ModelId;
using orv::engine::Point;

TEST(Presets, BodyAndHeadPlacements)
{
    struct Case {
        ModelId model;
        int preset;
        BodyTransform body;
        Point head;
    };
    for (auto c : { Case { ModelId::LadinoF, 4, { 0.8, 60, 160 }, { -10, 80 } },
             Case { ModelId::GuerreiroM, 2, { 1.1, -30, -75 }, { 0, -50 } } }) {
        BodyTransform body = bodyPreset(c.preset);
        EXPECT_DOUBLE_EQ(body.scale, c.body.scale);
        EXPECT_DOUBLE_EQ(body.x, c.body.x);
        EXPECT_DOUBLE_EQ(body.y, c.body.y);
        EXPECT_EQ(headPreset(c.model, c.preset), c.head);
    }
    // Preset 1 puts every figure back as the assets draw it.
    BodyTransform first = bodyPreset(1);
    EXPECT_EQ(first.scale, 1);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    for (int m = 0; m < int(orv::catalogue::kModelCount); ++m)
        EXPECT_EQ(headPreset(ModelId(m), 1), (Point { 0, 0 }));

    for (int outside : { 0, 5, -1 }) {
        EXPECT_THROW(bodyPreset(outside), std::out_of_range);
        EXPECT_THROW(headPreset(ModelId::MagoM, outside), std::out_of_range);
    }
}

TEST(Presets, FollowersWithBothSourcesAndTheBackgroundMakeEveryLayerOnce)
{
    EXPECT_EQ(headFollowers().size(), 14u);
    EXPECT_EQ(bodyFollowers().size(), 37u);
    std::map<LayerId, int> seen;
    for (auto l : headFollowers())
        ++seen[l];
    for (auto l : bodyFollowers())
        ++seen[l];
    for (auto l : { LayerId::pele, LayerId::rosto, LayerId::cenario })
        ++seen[l];
    EXPECT_EQ(seen.size(), orv::catalogue::kLayerCount);
    for (auto [layer, count] : seen)
        EXPECT_EQ(count, 1) << orv::catalogue::layer(layer).id;
    // The neck follows the body; hair and helmet, also the pieces behind the body, follow the head.
    auto inHead = [](LayerId l) { return std::ranges::find(headFollowers(), l) != headFollowers().end(); };
    EXPECT_FALSE(inHead(LayerId::pescoco));
    EXPECT_TRUE(inHead(LayerId::cabelot));
    EXPECT_TRUE(inHead(LayerId::elmot));
}

TEST(ZoomTable, HeadTargets)
{
    const double xs[] = { -640, -640, -515, -565, -540, -815 };
    // The male wizard's view reaches higher, for his tall hats.
    const double ys[] = { -280, -430, -405, -455, -680, -730 };
    for (int m = 0; m < int(orv::catalogue::kModelCount); ++m)
        EXPECT_EQ(headZoomTarget(ModelId(m), 640, 960), (Point { xs[m], ys[m] })) << m;
    // The stage's own size enters as measured, width for x and height for y.
    EXPECT_EQ(headZoomTarget(ModelId::GuerreiroM, 800, 1200), (Point { -800, -400 }));
}
