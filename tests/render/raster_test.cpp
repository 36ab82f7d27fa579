/*
 * Rasterises vector pictures and checks the two rectangles measured from the result: one has to
 * hold every pixel with ink, the other may hold only fully opaque ones. Each picture's pixels are
 * walked one by one against both, and the opaque rectangle must also be large enough to be of use.
 * A fully clear picture must give two empty rectangles.
 */
#include "engine/VectorPicture.h"
#include "render/Raster.h"

#include <gtest/gtest.h>

using namespace orv;
using engine::Rgba;

TEST(Raster, CoverageHoldsAllTheInkAndOnlyOpaquePixelsInItsOpaqueRectangle)
{
    constexpr Rgba kSolid { 90, 40, 200, 255 };
    engine::Path ring;
    ring.ellipse(30, 30, 28, 28).ellipse(30, 30, 12, 12);
    struct Case {
        const char* what;
        std::shared_ptr<const engine::VectorPicture> picture;
        // The least share of the ink's area that the opaque rectangle should reach; 0 for
        // none at all.
        double opaqueShare;
    };
    // The shares leave room for rounded edges. The largest rectangle in an ellipse fills half of
    // its bounds, so 0.4 is asked; the solid square beside the faint one is also half of the ink.
    const Case cases[] = {
        { "a square", engine::PictureBuilder().fillRect(4, 6, 40, 30, kSolid).build(), 0.9 },
        { "a rounded panel", engine::PictureBuilder().fillRoundedRect(0, 0, 60, 40, 10, kSolid).build(), 0.6 },
        { "an ellipse", engine::PictureBuilder().fillEllipse(30, 20, 28, 18, kSolid).build(), 0.4 },
        { "glass", engine::PictureBuilder().fillRect(0, 0, 40, 40, Rgba { 0, 0, 0, 200 }).build(), 0 },
        { "a ring, its hole in the middle", engine::PictureBuilder().fill(ring, kSolid, true).build(), 0.05 },
        { "a square beside a faint square",
            engine::PictureBuilder().fillRect(0, 0, 30, 30, kSolid).fillRect(30, 0, 30, 30, Rgba { 0, 0, 0, 40 }).build(), 0.4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        render::Raster raster = render::rasterisePicture(*c.picture, 1.5, 1.5, render::RasterMode::Colour);
        ASSERT_FALSE(raster.isEmpty());
        render::Coverage coverage = render::measureCoverage(raster.surface.get());
        // Stops here on empty ink, whose area is the divisor of the share below.
        ASSERT_FALSE(coverage.ink.isEmpty());
        const int stride = cairo_image_surface_get_stride(raster.surface.get());
        const unsigned char* data = cairo_image_surface_get_data(raster.surface.get());
        int outsideInk = 0, clearInOpaque = 0;
        for (int y = 0; y < raster.height; ++y) {
            for (int x = 0; x < raster.width; ++x) {
                // Rows are `stride` bytes apart, which may be more than four times the width.
                // Alpha is the top byte of each native-endian 32-bit pixel.
                std::uint32_t alpha = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24;
                // The emptiness test makes sure that an empty opaque rectangle claims no pixel.
                bool inInk = coverage.ink.contains({ x, y, 1, 1 }), inOpaque = coverage.opaque.contains({ x, y, 1, 1 }) && !coverage.opaque.isEmpty();
                // Only ink outside the rectangle counts; clear pixels inside it are allowed, as in
                // the ring's hole.
                outsideInk += !inInk && alpha != 0;
                clearInOpaque += inOpaque && alpha != 255;
            }
        }
        EXPECT_EQ(outsideInk, 0);
        EXPECT_EQ(clearInOpaque, 0);
        double share = double(coverage.opaque.width) * coverage.opaque.height / (double(coverage.ink.width) * coverage.ink.height);
        if (c.opaqueShare > 0)
            EXPECT_GE(share, c.opaqueShare);
        else
            EXPECT_TRUE(coverage.opaque.isEmpty());
    }

    auto nothing = engine::PictureBuilder().fillRect(0, 0, 20, 20, Rgba { 0, 0, 0, 0 }).build();
    render::Raster clear = render::rasterisePicture(*nothing, 1, 1, render::RasterMode::Colour);
    render::Coverage none = render::measureCoverage(clear.surface.get());
    EXPECT_TRUE(none.ink.isEmpty());
    EXPECT_TRUE(none.opaque.isEmpty());
}
