#include "engine/Shape.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "house/HouseLooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace orv;

// The editor's own backdrop stands behind the first background tile, "none": it must read
// as no place at all, a plain grey studio with no sky, horizon or floor.
TEST(EditorBackdrop, IsANeutralSweepWithNoHorizon)
{
    render::installDefaultBackend();
    engine::Shape backdrop(house::editorBackdrop());
    constexpr int w = 64, h = 96;
    render::Image image = render::renderToImage(backdrop, w, h, engine::Affine::scaling(0.1, 0.1));
    int previousRow = -1;
    for (int y = 0; y < h; ++y) {
        int rowSum = 0;
        for (int x = 0; x < w; ++x) {
            engine::Rgba p = image.pixel(x, y);
            ASSERT_EQ(p.a, 255) << "covers the whole area at " << x << "," << y;
            int chroma = std::max({ p.r, p.g, p.b }) - std::min({ p.r, p.g, p.b });
            EXPECT_LE(chroma, 24) << "a colour cast at " << x << "," << y;
            rowSum += p.r + p.g + p.b;
        }
        // From row to row the light changes gently: a horizon or the edge of
        // a floor would be a step.
        int row = rowSum / (3 * w);
        if (previousRow >= 0) {
            EXPECT_LE(std::abs(row - previousRow), 6) << "a step at row " << y;
        }
        previousRow = row;
    }
}
