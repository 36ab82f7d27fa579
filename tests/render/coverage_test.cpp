/*
 * Checks that a tap lands on what a vector picture paints and not on its bounding box. The cache
 * is first asked about single points, then held to a small byte budget. Last it is reached through
 * a stage, with the default backend installed before nodes are looked up.
 */
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/VectorPicture.h"
#include "render/Backend.h"
#include "render/CoverageCache.h"

#include <gtest/gtest.h>

using namespace orv;
using engine::Rgba;

namespace {

// A ring: the even-odd fill of two circles leaves the middle transparent.
std::shared_ptr<const engine::VectorPicture> ring(double cx, double cy, double outer, double inner)
{
    engine::Path path;
    path.ellipse(cx, cy, outer, outer).ellipse(cx, cy, inner, inner);
    return engine::PictureBuilder().fill(std::move(path), Rgba { 200, 0, 0, 255 }, true).build();
}

}

TEST(CoverageCache, DrawnPixelsAreHitAndTransparentOnesAreNot)
{
    render::CoverageCache coverage;
    struct Case {
        const char* what;
        std::shared_ptr<const engine::VectorPicture> picture;
        engine::Point at;
        bool hit;
    };
    auto big = ring(200, 200, 150, 100);
    auto small = ring(10, 10, 8, 5);
    auto faint = engine::PictureBuilder().fillRect(0, 0, 100, 100, Rgba { 0, 0, 0, 8 }).build();
    auto glassy = engine::PictureBuilder().fillRect(0, 0, 100, 100, Rgba { 0, 0, 0, 60 }).build();
    // On the big ring (200, 70) is 130 from the centre, between the radii 100 and 150; (60, 60) is
    // about 198 away yet within the bounds of 50 to 350. Alpha 8 must not count as a hit, alpha 60
    // must.
    const Case cases[] = {
        { "on the ring", big, { 200, 70 }, true },
        { "in the hole", big, { 200, 200 }, false },
        { "inside the bounds, outside the ring", big, { 60, 60 }, false },
        { "outside the bounds", big, { 400, 400 }, false },
        { "on a small ring", small, { 10, 3.5 }, true },
        { "in a small ring's hole", small, { 10, 10 }, false },
        { "near-invisible paint", faint, { 50, 50 }, false },
        { "translucent paint", glassy, { 50, 50 }, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(coverage.covers(*c.picture, c.at), c.hit) << c.what;
}

TEST(CoverageCache, MasksStayWithinTheirBudget)
{
    render::CoverageCache coverage(200 * 200 * 3);
    std::vector<std::shared_ptr<const engine::VectorPicture>> pictures;
    for (int i = 0; i < 10; ++i) {
        // Kept alive so that the first picture can be asked about again after nine others have
        // drawn on the budget.
        pictures.push_back(ring(100, 100, 90, 40));
        EXPECT_TRUE(coverage.covers(*pictures.back(), { 100, 15 }));
        EXPECT_LE(coverage.bytes(), std::size_t(200 * 200 * 3));
    }
    // An evicted mask is made again when asked for.
    EXPECT_FALSE(coverage.covers(*pictures.front(), { 100, 100 }));
}

TEST(CoverageCache, InstalledItDecidesWhichNodeATapReaches)
{
    render::installDefaultBackend();
    engine::Stage stage(640, 960);
    auto& below = stage.add<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, 400, 400, Rgba { 0, 0, 255, 255 }).build(), "below");
    auto& above = stage.add<engine::Shape>(ring(200, 200, 150, 100), "above");
    above.setScale(0.5);
    above.setPosition(100, 100);
    // Undoing position and scale turns (200, 135) into (200, 70) in the ring's own space, 130 from
    // its centre. (200, 200) maps to the middle of the hole and falls through to the square.
    EXPECT_EQ(stage.nodeAt({ 200, 135 }), &above);
    EXPECT_EQ(stage.nodeAt({ 200, 200 }), &below);
}
