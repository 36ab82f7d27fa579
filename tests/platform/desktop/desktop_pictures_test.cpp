/*
 * Checks that pictures drawn by background workers match what the offscreen renderer draws on the
 * test's own thread. A shared scene is rendered once directly for the expected result and once
 * through DesktopPictures, as PNG bytes or as a bitmap picture. Requests return at once, and their
 * completions run on the calling thread from deliverCompleted() or finishAll(), in the order of
 * asking. The scene is destroyed or changed after the request, since the workers must draw it as
 * it stood when asked. Sizes of zero still get their completion, with an empty result.
 */
#include "render/PixelDifference.h"

#include "engine/BitmapPicture.h"
#include "engine/Shape.h"
#include "engine/VectorPicture.h"
#include "platform/desktop/DesktopPictures.h"
#include "render/Offscreen.h"
#include "render/Png.h"
#include "render/SvgDocument.h"
#include "render/SvgPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

using namespace orv;
using namespace orv::platform;

using render::testing::largestDifference;

namespace {

// A container away from its parent's origin and scaled, as the zoomed stage container
// is, holding overlapping leaves: opaque, tinted, translucent, and one partly outside.
std::unique_ptr<engine::Node> makeScene(engine::Node*& container)
{
    auto root = std::make_unique<engine::Node>("root");
    auto& palco = root->add<engine::Node>("palco");
    palco.setX(13);
    palco.setY(-7);
    palco.setScale(1.7);
    // Six columns and four rows, 10 and 11 apart, of leaves 14 x 12, so neighbours overlap by 4
    // across and 1 down. Leaf 7 stands at (10, 11) and is translucent (7 % 5 is 2); leaf 17 is
    // both tinted and translucent (17 % 4 is 1, 17 % 5 is 2).
    for (int i = 0; i < 24; ++i) {
        auto picture = engine::PictureBuilder().fillRect((i % 6) * 10, (i / 6) * 11, 14, 12, engine::Rgba { std::uint8_t(40 * (i % 6)), 90, 200, 255 }).build();
        auto& leaf = palco.add<engine::Shape>(picture);
        if (i % 4 == 1)
            leaf.setTint(0xC03020);
        if (i % 5 == 2)
            leaf.setAlpha(0.5);
    }
    // Reaches to (90, 70) in the container's units, past the 64 x 48 images drawn below, while the
    // grid ends at (64, 45).
    palco.add<engine::Shape>(engine::PictureBuilder().fillRect(50, 30, 40, 40, engine::Rgba { 10, 200, 10, 255 }).build());
    // The returned root owns the container, so this pointer is good only as long as the caller
    // keeps the tree.
    container = &palco;
    return root;
}

}

TEST(DesktopPictures, PaintsBandByBandFromWhatItTookAtOnceAndEncodesAsTheHouseEncoderDoes)
{
    struct Case {
        const char* what;
        int bandRows;
    };
    // The image has 48 rows: bands of 7 make six full ones and a last one of 6 rows, and 1000 is
    // more than the image holds, so it is painted in one go.
    const Case kCases[] = {
        { "bands of 7 rows, the last one short", 7 },
        { "one band", 1000 },
    };
    engine::Node* container = nullptr;
    auto scene = makeScene(container);
    render::Image image = render::renderToImage(*container, 64, 48, {});
    ASSERT_EQ(image.pixel(0, 47).a, 0) << "the scene leaves some of the image transparent";
    const auto expected = render::encodePng(image);
    // The container pointer dangles from here until makeScene sets it again for the next case.
    scene.reset();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new tree for each case, because the case destroys its own while the picture is being
        // made.
        auto root = makeScene(container);
        DesktopPictures pictures(c.bandRows);
        const auto appThread = std::this_thread::get_id();
        std::optional<std::vector<std::uint8_t>> png;
        bool offThread = false;
        pictures.drawPng(*container, 64, 48, {}, [&](std::vector<std::uint8_t> bytes) {
            // Gathered with |= so that one call on a wrong thread is remembered whatever comes
            // after it.
            offThread |= std::this_thread::get_id() != appThread;
            png = std::move(bytes);
        });
        // What was taken is drawn even when the tree goes away meanwhile.
        root.reset();
        EXPECT_FALSE(png) << "nothing is delivered inside drawPng";
        // The painting and the encoding are the workers'; a loaded machine may keep them a while.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!png && std::chrono::steady_clock::now() < giveUp) {
            pictures.deliverCompleted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(png);
        EXPECT_FALSE(offThread);
        EXPECT_TRUE(*png == expected) << "the same bytes as the offscreen renderer and the one-go encoder give";
        EXPECT_FALSE(pictures.pending());
    }
}

TEST(DesktopPictures, KeepsTheOrderOfThePicturesAndEndsAnImpossibleOneWithNothing)
{
    engine::Node* container = nullptr;
    auto root = makeScene(container);
    DesktopPictures pictures;
    std::vector<std::string> heard;
    // A PNG signature alone is 8 bytes, so more than 8 means that something follows it; the
    // comparison prints as 1 or 0.
    pictures.drawPng(*container, 64, 48, {}, [&](std::vector<std::uint8_t> png) { heard.push_back("first " + std::to_string(png.size() > 8)); });
    // With no width there is nothing to encode: the completion gets no bytes, but still waits its
    // turn between the first and the third.
    pictures.drawPng(*container, 0, 48, {}, [&](std::vector<std::uint8_t> png) { heard.push_back("empty " + std::to_string(png.size())); });
    pictures.drawPng(*container, 8, 8, {}, [&](std::vector<std::uint8_t> png) {
        heard.push_back("third " + std::to_string(png.size() > 8));
        pictures.drawPng(*container, 4, 4, {}, [&](std::vector<std::uint8_t> more) { heard.push_back("asked from a completion " + std::to_string(more.size() > 8)); });
    });
    // Three requests from here and one made inside the third completion: finishAll goes on until
    // that one is delivered too, and counts the empty one.
    EXPECT_EQ(pictures.finishAll(), 4);
    EXPECT_EQ(heard, (std::vector<std::string> { "first 1", "empty 0", "third 1", "asked from a completion 1" }));
}

namespace {

// A small asset file: two frames of a sub-layer, the second with a gradient and a stroke.
constexpr std::string_view kItemSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 48">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#204080"/><stop offset="1" stop-color="#e0c040"/></linearGradient></defs>
<g id="mcCor1"><g id="mcCor1-1"><circle cx="20" cy="20" r="14" fill="#a03020"/></g>
<g id="mcCor1-2"><path d="M4 40 L30 6 L60 44 Z" fill="url(#g)" stroke="#101010" stroke-width="2"/></g></g>
</svg>)svg";

}

TEST(DesktopPictures, DrawsAPartOffTheAppThreadAsTheOffscreenRendererDrawsIt)
{
    std::string error;
    auto doc = render::SvgDocument::fromData(kItemSvg, error);
    ASSERT_TRUE(doc) << error;
    engine::Node* container = nullptr;
    auto root = makeScene(container);
    // SVG leaves over the vector ones, one tinted: the workers draw them through librsvg
    // while this thread draws the same document.
    for (int i = 0; i < 6; ++i) {
        // Even leaves take the first frame and odd ones the second, so the gradient and the stroke
        // are drawn as well, and leaf 3, the tinted one, is a gradient frame.
        auto& leaf = container->add<engine::Shape>(std::make_shared<render::SvgPicture>(doc, i % 2 ? "mcCor1-2" : "mcCor1-1"));
        leaf.setPosition(i * 9.0 - 10, i * 5.0 - 4);
        leaf.setScale(0.6 + 0.1 * i);
        if (i == 3)
            leaf.setTint(0x30A0C0);
    }
    struct Case {
        engine::Rect source;
        int width, height;
    };
    // The first part is scaled evenly by 0.8, the second begins outside the container's origin,
    // and the third is 8 x 20 shown in a square of 40 x 40, so its shape differs from its
    // picture's.
    const Case kCases[] = { { { 5, 3, 40, 30 }, 32, 24 }, { { -20, -10, 90, 90 }, 48, 48 }, { { 30, 20, 8, 20 }, 40, 40 } };
    std::vector<render::Image> expected;
    for (const auto& c : kCases)
        expected.push_back(render::renderToImage(*container, c.width, c.height, pictureTransform(c.source, c.width, c.height)));

    DesktopPictures pictures;
    // Sized before the first request, as each completion writes to its own index. The index is
    // captured by value because the loop has moved on when the completion runs.
    std::vector<std::shared_ptr<const engine::Picture>> got(std::size(kCases));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const auto& c = kCases[i];
        pictures.drawPicture(*container, c.source, c.width, c.height, [&got, i](std::shared_ptr<const engine::Picture> p) { got[i] = std::move(p); });
    }
    // What the container shows later does not reach the pictures, and drawing it meanwhile
    // shares the documents with the workers.
    container->setScale(0.2);
    for (int i = 0; i < 20; ++i)
        render::renderToImage(*container, 64, 48, {});
    EXPECT_EQ(pictures.finishAll(), int(std::size(kCases)));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        // A null picture fails the cast as well, so the assertion below covers both a missing
        // result and one of another kind.
        auto* bitmap = dynamic_cast<const engine::BitmapPicture*>(got[i].get());
        ASSERT_NE(bitmap, nullptr) << i;
        // One step of difference is let through here, where the PNG test asks for equal bytes.
        EXPECT_LE(largestDifference(expected[i], *bitmap), 1) << i;
    }
    // Two blank images would also compare as equal; the middle pixel of the first 32 x 24 picture
    // rules that out.
    EXPECT_GT(expected[0].pixel(16, 12).a, 0) << "the part shows something";
}

TEST(DesktopPictures, APictureOfNothingComesBackNullInItsTurn)
{
    engine::Node* container = nullptr;
    auto root = makeScene(container);
    DesktopPictures pictures;
    std::vector<std::string> heard;
    // The label is captured by value, as the parameter is gone by the time the completion runs;
    // heard is shared by all four.
    auto note = [&](std::string what) { return [&heard, what](std::shared_ptr<const engine::Picture> p) { heard.push_back(what + (p ? " drawn" : " null")); }; };
    pictures.drawPicture(*container, { 0, 0, 10, 10 }, 8, 8, note("first"));
    // Both kinds of nothing are tried, a source without width here and a picture without width
    // next, between two that can be drawn, so that the order shows.
    pictures.drawPicture(*container, { 0, 0, 0, 10 }, 8, 8, note("empty source"));
    pictures.drawPicture(*container, { 0, 0, 10, 10 }, 0, 8, note("no pixels"));
    pictures.drawPicture(*container, { 0, 0, 10, 10 }, 4, 4, note("last"));
    pictures.finishAll();
    EXPECT_EQ(heard, (std::vector<std::string> { "first drawn", "empty source null", "no pixels null", "last drawn" }));
}
