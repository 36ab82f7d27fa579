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
        auto picture = engine::PictureBuilder().fillRect((i % 6) * 10, (i / 6) * 11, 14, 12, engine::Rgba { std::uint8_t(40 * (i % 6)), 90, 200, 255 }).build();
        auto& leaf = palco.add<engine::Shape>(picture);
        if (i % 4 == 1)
            leaf.setTint(0xC03020);
        if (i % 5 == 2)
            leaf.setAlpha(0.5);
    }
    palco.add<engine::Shape>(engine::PictureBuilder().fillRect(50, 30, 40, 40, engine::Rgba { 10, 200, 10, 255 }).build());
    container = &palco;
    return root;
}

}

TEST(DesktopPictures, DrawsLikeTheOffscreenRendererSliceBySliceFromWhatItTookAtOnce)
{
    engine::Node* container = nullptr;
    auto root = makeScene(container);
    render::Image expected = render::renderToImage(*container, 64, 48, {});

    // No time at all for a slice: one leaf each.
    DesktopPictures pictures(std::chrono::microseconds(0));
    std::optional<RgbaImage> drawn;
    pictures.draw(*container, 64, 48, [&](RgbaImage image) { drawn = std::move(image); });
    // What was taken is drawn even when the tree goes away meanwhile.
    root.reset();

    int deliveries = 0;
    while (!drawn && deliveries < 1000) {
        pictures.deliverCompleted();
        ++deliveries;
    }
    ASSERT_TRUE(drawn);
    EXPECT_GT(deliveries, 20) << "the leaves were spread over the deliveries";
    EXPECT_EQ(drawn->width, 64);
    EXPECT_EQ(drawn->height, 48);
    EXPECT_EQ(drawn->rgba, expected.rgba);
    EXPECT_EQ(drawn->alpha(0, 47), 0) << "transparent where nothing is drawn";
    EXPECT_FALSE(pictures.pending());
}

TEST(DesktopPictures, EncodesOffTheAppThreadWithTheHouseEncoder)
{
    engine::Node* container = nullptr;
    auto root = makeScene(container);
    DesktopPictures pictures;
    std::optional<RgbaImage> drawn;
    pictures.draw(*container, 64, 48, [&](RgbaImage image) { drawn = std::move(image); });
    pictures.finishAll();
    ASSERT_TRUE(drawn);
    auto expected = render::encodePng({ drawn->width, drawn->height, drawn->rgba });

    const auto appThread = std::this_thread::get_id();
    std::vector<std::vector<std::uint8_t>> encoded;
    bool offThread = false;
    auto record = [&](std::vector<std::uint8_t> png) {
        offThread |= std::this_thread::get_id() != appThread;
        encoded.push_back(std::move(png));
    };
    pictures.encodePng(*drawn, record);
    pictures.encodePng(RgbaImage {}, record);
    pictures.draw(*container, 0, 0, [&](RgbaImage image) { encoded.push_back(image.rgba); });
    EXPECT_TRUE(encoded.empty()) << "nothing is delivered inside the calls";
    EXPECT_EQ(pictures.finishAll(), 3);
    EXPECT_FALSE(offThread);
    ASSERT_EQ(encoded.size(), 3u);
    // The empty drawing comes first: drawings and encodings keep their own orders.
    EXPECT_TRUE(encoded[0].empty());
    EXPECT_EQ(encoded[1], expected);
    EXPECT_TRUE(encoded[2].empty()) << "an empty image encodes to nothing";
}
