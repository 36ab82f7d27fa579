/*
 * Draws small node trees into an 8 by 8 image and probes single pixels near the expected edges, so
 * that a shape one pixel out of place shows. The drawing tests build a root, add squares or a
 * bitmap, render, and compare straight RGBA values within a small tolerance. The PNG tests need no
 * tolerance: they encode an image, decode it through libspng and expect the same bytes back.
 */
#include "engine/BitmapPicture.h"
#include "engine/Clip.h"
#include "engine/Shape.h"
#include "engine/VectorPicture.h"
#include "render/Offscreen.h"
#include "render/Png.h"

#include <gtest/gtest.h>
#include <spng.h>


using namespace orv;
using engine::Rgba;

namespace {

// The offset is part of the picture and not of a node's position, so scaling the node moves the
// square as well as enlarging it.
std::shared_ptr<const engine::VectorPicture> square(double x, double y, double size, Rgba colour)
{
    return engine::PictureBuilder().fillRect(x, y, size, size, colour).build();
}

// The returned reference points into the tree, so a test can still set tint, alpha, scale or
// visibility before it renders.
engine::Shape& addSquare(engine::Node& parent, double x, double y, double size, Rgba colour)
{
    return parent.add<engine::Shape>(square(x, y, size, colour));
}

render::Image render8(const engine::Node& root) { return render::renderToImage(root, 8, 8, {}); }

// Channels are checked one by one without stopping, so a failure shows every channel that is off
// together with the pixel's place.
void expectPixel(const render::Image& image, int x, int y, Rgba expected, int tolerance = 1)
{
    Rgba p = image.pixel(x, y);
    EXPECT_NEAR(p.r, expected.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, expected.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, expected.b, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.a, expected.a, tolerance) << "at " << x << "," << y;
}

constexpr Rgba kRed { 255, 0, 0, 255 };
constexpr Rgba kGreen { 0, 255, 0, 255 };
constexpr Rgba kClear { 0, 0, 0, 0 };

}

TEST(Offscreen, LaterChildrenDrawOverEarlierOnesAndTheRestStaysTransparent)
{
    // The squares span 0 to 4 and 2 to 6 on both axes. Pixel (3, 3) lies in both and must show the
    // later one; (5, 5) is the last one green covers.
    engine::Node root;
    addSquare(root, 0, 0, 4, kRed);
    addSquare(root, 2, 2, 4, kGreen);
    render::Image image = render8(root);
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 8);
    expectPixel(image, 1, 1, kRed);
    expectPixel(image, 3, 3, kGreen);
    expectPixel(image, 5, 5, kGreen);
    expectPixel(image, 7, 7, kClear);
    expectPixel(image, 6, 1, kClear);
}

TEST(Offscreen, TintReplacesColourAndKeepsAlpha)
{
    struct Case {
        const char* what;
        Rgba paint;
        engine::Rgb tint;
        Rgba expected;
    };
    // The expected colour comes from the tint alone and the alpha from the paint alone: 0xFF8000
    // over alpha 128 gives 255, 128, 0, 128. A tint of 0 must count as black and not as no tint.
    const Case cases[] = {
        { "opaque", { 10, 20, 200, 255 }, 0x33CC66, { 0x33, 0xCC, 0x66, 255 } },
        { "semi-transparent keeps its alpha", { 10, 20, 200, 128 }, 0xFF8000, { 255, 128, 0, 128 } },
        { "faint keeps its alpha", { 255, 255, 255, 40 }, 0x0000FF, { 0, 0, 255, 40 } },
        { "tint 0 paints black", { 200, 200, 200, 255 }, 0x000000, { 0, 0, 0, 255 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node root;
        addSquare(root, 0, 0, 8, c.paint).setTint(c.tint);
        // At alpha 40 one step of a premultiplied channel is 255 / 40, about 6.4, in straight
        // colour, so rounding alone can miss by a little over 3.
        render::Image image = render8(root);
        // Straight alpha is recovered from premultiplied pixels: low alpha loses precision.
        expectPixel(image, 4, 4, c.expected, c.expected.a < 64 ? 4 : 1);
    }
}

TEST(Offscreen, NearestTintedAncestorDecidesAndUntintedSiblingsKeepTheirColours)
{
    engine::Node root;
    // The group's blue reaches the first square, which has no tint of its own; the second square's
    // green overrides it. The third hangs on the root, outside the group, and stays red.
    auto& tinted = root.add<engine::Node>("tinted");
    tinted.setTint(0x0000FF);
    addSquare(tinted, 0, 0, 2, kRed);
    addSquare(tinted, 2, 0, 2, kRed).setTint(0x00FF00);
    addSquare(root, 4, 0, 2, kRed);
    render::Image image = render8(root);
    expectPixel(image, 1, 1, { 0, 0, 255, 255 });
    expectPixel(image, 3, 1, kGreen);
    expectPixel(image, 5, 1, kRed);
}

TEST(Offscreen, ScaleIsAboutTheNodeOriginAndPositionMoves)
{
    engine::Node root;
    // The square spans 1 to 2, and doubling about the node's origin takes it to 2 to 4. Scaling
    // about its own corner would give 1 to 3 and turn (1, 1) red.
    auto& scaled = addSquare(root, 1, 1, 1, kRed);
    scaled.setScale(2);
    auto& moved = addSquare(root, 0, 0, 1, kGreen);
    moved.setPosition(6, 6);
    render::Image image = render8(root);
    expectPixel(image, 1, 1, kClear);
    expectPixel(image, 2, 2, kRed);
    expectPixel(image, 3, 3, kRed);
    expectPixel(image, 4, 4, kClear);
    expectPixel(image, 6, 6, kGreen);
    expectPixel(image, 5, 5, kClear);
}

TEST(Offscreen, RootTransformReplacesTheRootsOwnPlacement)
{
    engine::Node root;
    // If this placement were applied, the square would land far outside the image. With only the
    // passed scaling its side of 2 becomes 4, so (3, 3) is the last pixel inside.
    root.setPosition(100, 100);
    root.setScale(0.1);
    addSquare(root, 0, 0, 2, kRed);
    render::Image image = render::renderToImage(root, 8, 8, engine::Affine::scaling(2, 2));
    expectPixel(image, 3, 3, kRed);
    expectPixel(image, 4, 4, kClear);
}

TEST(Offscreen, ClipRectanglesCutAndNestedOnesIntersect)
{
    engine::Node root;
    auto& outer = root.add<engine::Node>();
    // The two clips leave x from 2 to 6 and y from 0 to 4. The red square covers the whole image,
    // so each clear probe below proves a cut and not a missing shape.
    outer.setClipRect(engine::Rect { 0, 0, 6, 8 });
    auto& inner = outer.add<engine::Node>();
    inner.setClipRect(engine::Rect { 2, 0, 6, 4 });
    addSquare(inner, 0, 0, 8, kRed);
    render::Image image = render8(root);
    expectPixel(image, 1, 1, kClear);
    expectPixel(image, 3, 1, kRed);
    expectPixel(image, 5, 3, kRed);
    expectPixel(image, 6, 1, kClear);
    expectPixel(image, 3, 5, kClear);
}

TEST(Offscreen, HiddenNodesAndFramesNotShownDrawNothing)
{
    engine::Node root;
    // Hidden but as large as the image: were it drawn, the probes expected clear would turn red.
    addSquare(root, 0, 0, 8, kRed).setVisible(false);
    auto& clip = root.add<engine::Clip>("clip", 3);
    // One square belongs to frame 1, one to frame 2 and one to frames 2 to 3. Each has its own
    // columns, so the probes tell which of them frame 2 shows.
    clip.addFrameChild(std::make_unique<engine::Shape>(square(0, 0, 2, kGreen)), 1);
    clip.addFrameChild(std::make_unique<engine::Shape>(square(2, 0, 2, kGreen)), 2);
    clip.addFrameChild(std::make_unique<engine::Shape>(square(4, 0, 2, kGreen)), 2, 3);
    clip.gotoAndStop(2);
    render::Image image = render8(root);
    expectPixel(image, 1, 1, kClear);
    expectPixel(image, 3, 1, kGreen);
    expectPixel(image, 5, 1, kGreen);
    expectPixel(image, 1, 5, kClear);
}

TEST(Offscreen, AlphaMultipliesDownTheTree)
{
    // The nested square gets 0.5 * 0.5 * 255, about 64, and its sibling 0.5 * 255, about 128. The
    // sibling also shows that a tint changes the colour without undoing the inherited alpha.
    engine::Node root;
    auto& half = root.add<engine::Node>();
    half.setAlpha(0.5);
    auto& quarter = addSquare(half, 0, 0, 4, kRed);
    quarter.setAlpha(0.5);
    auto& tinted = addSquare(half, 4, 0, 4, kRed);
    tinted.setTint(0x00FF00);
    render::Image image = render8(root);
    expectPixel(image, 1, 1, { 255, 0, 0, 64 }, 3);
    expectPixel(image, 5, 1, { 0, 255, 0, 128 }, 2);
}

// Returns straight RGBA rows, or an empty vector when a step fails, which a comparison with a real
// image then reports. The header goes out through the reference, and the context is freed on both
// paths.
std::vector<std::uint8_t> decodePng(const std::vector<std::uint8_t>& png, spng_ihdr& ihdr)
{
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    std::vector<std::uint8_t> decoded;
    std::size_t size = 0;
    if (spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        decoded.resize(size);
        if (spng_decode_image(ctx, decoded.data(), decoded.size(), SPNG_FMT_RGBA8, 0) != 0)
            decoded.clear();
    }
    spng_ctx_free(ctx);
    return decoded;
}

TEST(Png, EncodesRealTransparencyThatDecodesBack)
{
    engine::Node root;
    addSquare(root, 0, 0, 4, { 0, 0, 255, 128 });
    render::Image image = render8(root);
    std::vector<std::uint8_t> png = render::encodePng(image);
    ASSERT_FALSE(png.empty());

    spng_ihdr ihdr {};
    std::vector<std::uint8_t> decoded = decodePng(png, ihdr);
    EXPECT_EQ(ihdr.width, 8u);
    EXPECT_EQ(ihdr.height, 8u);
    EXPECT_EQ(ihdr.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
    EXPECT_EQ(decoded, image.rgba);
    // The index is (row * width + column) * 4, plus 3 for alpha: byte 39 for pixel (1, 1) in the
    // square and byte 219 for pixel (6, 6) outside it.
    EXPECT_EQ(decoded[(1 * 8 + 1) * 4 + 3], image.pixel(1, 1).a);
    EXPECT_EQ(decoded[(6 * 8 + 6) * 4 + 3], 0);
}

TEST(Png, EverySettingIsLossless)
{
    // Rows unlike their neighbours and runs of one colour, so every filter and every way
    // of matching has something to do.
    render::Image image { 37, 23, {} };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The first 12 columns hold one colour; the rest vary with row and column, and the
            // casts wrap large values, such as 36 * 22 = 792 to 24.
            bool run = x < 12;
            image.rgba.push_back(std::uint8_t(run ? 200 : x * 7 + y * 3));
            image.rgba.push_back(std::uint8_t(run ? 10 : x * y));
            image.rgba.push_back(std::uint8_t(run ? 90 : 255 - x * 5));
            // Some pixels get alpha 0 but keep their colour, so an encoder that dropped the colour
            // under full transparency would fail here.
            image.rgba.push_back(std::uint8_t(run ? 255 : (x + y) % 3 == 0 ? 0 : 128 + y));
        }
    }
    using F = render::PngSettings::Filters;
    using M = render::PngSettings::Matching;
    // The levels run from 0, which stores without compressing, to 9. Filters and matching may
    // change the file's size but not the decoded bytes.
    const render::PngSettings settings[] = { render::PngSettings::libraryDefaults(), render::PngSettings {}, { F::None, 1, M::Default },
        { F::Sub, 9, M::HuffmanOnly }, { F::Average, 3, M::Filtered }, { F::Paeth, 6, M::RunLength }, { F::Up, 0, M::Default } };
    for (const auto& s : settings) {
        SCOPED_TRACE(::testing::Message() << "filters " << int(s.filters) << ", level " << s.level << ", matching " << int(s.matching));
        spng_ihdr ihdr {};
        EXPECT_EQ(decodePng(render::encodePng(image, s), ihdr), image.rgba);
    }
}

TEST(Png, EmptyImageReportsFailure)
{
    // An image without width or height cannot be a PNG, and the encoder says so with an empty
    // result.
    EXPECT_TRUE(render::encodePng({}).empty());
}

TEST(Offscreen, ABitmapDrawsItsPixelsScaledByItsShape)
{
    // 2 x 2 pixels: red, half-transparent green, clear, blue; drawn at scale 3 from (1, 1).
    std::vector<std::uint8_t> rgba { 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 0, 0, 0, 255, 255 };
    engine::Node root("root");
    // After the move and the scaling, the left and top pixels cover 1 to 4 and the right and
    // bottom ones 4 to 7. The probes at 2 and 5 sit in the middle of these blocks, away from the
    // seams.
    auto& leaf = root.add<engine::Shape>(std::make_shared<engine::BitmapPicture>(2, 2, rgba));
    leaf.setPosition(1, 1);
    leaf.setScale(3);
    auto image = render8(root);
    expectPixel(image, 2, 2, kRed);
    expectPixel(image, 5, 2, Rgba { 0, 255, 0, 128 }, 2);
    expectPixel(image, 2, 5, kClear);
    expectPixel(image, 5, 5, Rgba { 0, 0, 255, 255 });
    expectPixel(image, 0, 0, kClear);
    expectPixel(image, 7, 7, kClear);
    // Nine pixels need 36 bytes and only 16 are given; the mismatch leaves empty bounds.
    EXPECT_TRUE(engine::BitmapPicture(3, 3, rgba).bounds().isEmpty()) << "pixels of another size make no picture";
}
