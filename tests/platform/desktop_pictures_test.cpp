/*
 * Paints a small node tree to PNG through DesktopPictures and compares the result with what the
 * offscreen renderer and the one-go encoder give for an equal tree. drawPng only starts a picture;
 * its completion runs later, from deliverCompleted or finishAll. The first test polls
 * deliverCompleted with two slice and band settings, and the second drains a queue with finishAll
 * and checks the order of completions.
 */
#include "engine/Shape.h"
#include "engine/VectorPicture.h"
#include "platform/desktop/DesktopPictures.h"
#include "render/Offscreen.h"
#include "render/Png.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace orv;
using namespace orv::platform;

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
    for (int i = 0; i < 24; ++i) {
        // Leaves stand 10 apart across and 11 down but measure 14 x 12, so neighbours overlap and
        // paint order shows in the pixels. Leaf 7 lands at (10, 11) with red 40; the last column's
        // red is 200, still within a byte.
        auto picture = engine::PictureBuilder().fillRect((i % 6) * 10, (i / 6) * 11, 14, 12, engine::Rgba { std::uint8_t(40 * (i % 6)), 90, 200, 255 }).build();
        auto& leaf = palco.add<engine::Shape>(picture);
        if (i % 4 == 1)
            leaf.setTint(0xC03020);
        // Leaf 17 meets both conditions (17 % 4 is 1, 17 % 5 is 2), so tint and alpha are also
        // tried together.
        if (i % 5 == 2)
            leaf.setAlpha(0.5);
    }
    palco.add<engine::Shape>(engine::PictureBuilder().fillRect(50, 30, 40, 40, engine::Rgba { 10, 200, 10, 255 }).build());
    // The pointer is borrowed from the returned root and dangles once that root is destroyed.
    container = &palco;
    return root;
}

}

TEST(DesktopPictures, PaintsBandBySliceFromWhatItTookAtOnceAndEncodesAsTheHouseEncoderDoes)
{
    struct Case {
        const char* what;
        std::chrono::microseconds slice;
        int bandRows;
    };
    const Case kCases[] = {
        { "one leaf a slice, bands of 7 rows", std::chrono::microseconds(0), 7 },
        { "one band, all at once", std::chrono::seconds(10), 1000 },
    };
    engine::Node* container = nullptr;
    auto scene = makeScene(container);
    render::Image image = render::renderToImage(*container, 64, 48, {});
    ASSERT_EQ(image.pixel(0, 47).a, 0) << "the scene leaves some of the image transparent";
    const auto expected = render::encodePng(image);
    scene.reset();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        auto root = makeScene(container);
        DesktopPictures pictures(c.slice, c.bandRows);
        const auto appThread = std::this_thread::get_id();
        std::optional<std::vector<std::uint8_t>> png;
        bool offThread = false;
        pictures.drawPng(*container, 64, 48, {}, [&](std::vector<std::uint8_t> bytes) {
            offThread |= std::this_thread::get_id() != appThread;
            png = std::move(bytes);
        });
        // What was taken is drawn even when the tree goes away meanwhile.
        root.reset();
        EXPECT_FALSE(png) << "nothing is delivered inside drawPng";
        int deliveries = 0;
        // The cap turns a picture that never completes into a failed assertion below instead of a
        // hang.
        for (; !png && deliveries < 10000; ++deliveries) {
            pictures.deliverCompleted();
            std::this_thread::yield();
        }
        ASSERT_TRUE(png);
        EXPECT_FALSE(offThread);
        EXPECT_TRUE(*png == expected) << "the same bytes as the offscreen renderer and the one-go encoder give";
        // The scene has 25 leaves, and a zero slice paints one leaf at a time. The 1000-row case
        // covers all 48 rows in one band and is left out.
        if (c.bandRows < 48) {
            EXPECT_GT(deliveries, 25) << "the painting was spread over the deliveries";
        }
        EXPECT_FALSE(pictures.pending());
    }
}

TEST(DesktopPictures, KeepsTheOrderOfThePicturesAndEndsAnImpossibleOneWithNothing)
{
    engine::Node* container = nullptr;
    auto root = makeScene(container);
    DesktopPictures pictures;
    std::vector<std::string> heard;
    pictures.drawPng(*container, 64, 48, {}, [&](std::vector<std::uint8_t> png) { heard.push_back("first " + std::to_string(png.size() > 8)); });
    // A zero width still gets its completion, in its turn, with an empty vector.
    pictures.drawPng(*container, 0, 48, {}, [&](std::vector<std::uint8_t> png) { heard.push_back("empty " + std::to_string(png.size())); });
    pictures.drawPng(*container, 8, 8, {}, [&](std::vector<std::uint8_t> png) {
        heard.push_back("third " + std::to_string(png.size() > 8));
        pictures.drawPng(*container, 4, 4, {}, [&](std::vector<std::uint8_t> more) { heard.push_back("asked from a completion " + std::to_string(more.size() > 8)); });
    });
    // The count includes the picture requested inside the third completion, so finishAll goes on
    // until nothing is left.
    EXPECT_EQ(pictures.finishAll(), 4);
    EXPECT_EQ(heard, (std::vector<std::string> { "first 1", "empty 0", "third 1", "asked from a completion 1" }));
}
