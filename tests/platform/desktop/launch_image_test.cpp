/*
 * Checks how the launch picture is encoded, stored, matched to its key, drawn and renewed, and how
 * a window waits for the app's build and captures a frame. Several cases pass one 12 x 8 picture
 * through encode and back through decode or read, changing the key or the bytes to see the result
 * come back empty. Cases that need an open SDL window share a fixture that opens one under the
 * dummy video driver. The capture case makes its own window and so has to set that driver itself.
 */
#include "platform/PlatformTestSupport.h"

#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/VectorPicture.h"
#include "platform/FakeLog.h"
#include "platform/desktop/DesktopDocuments.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/LaunchImage.h"
#include "platform/desktop/WindowOpening.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <stdexcept>

using namespace orv;
using platform::LaunchImage;

namespace {

// The window measures 6 x 4 and its output 12 x 8 pixels, as on a doubled screen. Pictures are
// held against the pixel size, so a 12 x 8 picture fits this key.
const LaunchImage::Key kKey { "1234@5678", "en", 6, 4, 12, 8, "software" };

// A 12 x 8 picture whose every byte tells its place.
std::vector<std::uint8_t> pixels(int width = 12, int height = 8)
{
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    // i * 7 alone repeats after 256 bytes, and the buffer has 12 * 8 * 4 = 384. The i / 256 term
    // breaks the repeat: byte 44 is 308 mod 256 = 52, while byte 300 is 2101 mod 256 = 53.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = std::uint8_t(i * 7 + i / 256);
    // Every fourth byte is alpha. Full opacity means a drawn picture reads back the same whether
    // or not it is blended.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return rgba;
}

// The driver is chosen in SetUpTestSuite, which gtest runs before it constructs the first fixture.
// That order matters because the window opens in a member initializer, too early for SetUp to have
// an effect. Each test gets its own window.
class HiddenWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    ~HiddenWindow() override { platform::closeWindow(m_window); }

    platform::OpenedWindow m_window { platform::openWindow(
        { 12, 8, "launch", platform::WindowOptions::Visibility::Hidden, platform::WindowOptions::Rendering::Software }) };
};

}

TEST(LaunchImage, WrittenAsTheAppWritesItItIsReadBackUnderItsKey)
{
    platform::test::TempFolder folder;
    platform::FakeLog log;
    platform::DesktopDocuments dataFiles(log, folder.path());
    auto rgba = pixels();
    ASSERT_TRUE(dataFiles.writeBytes(LaunchImage::kFileName, LaunchImage::encode(kKey, 12, 8, rgba)));

    // Reading goes through the file's path, not through DesktopDocuments, so this also pins down
    // where writeBytes puts the file.
    auto image = LaunchImage::read(folder / LaunchImage::kFileName, kKey);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 12);
    EXPECT_EQ(image->height, 8);
    EXPECT_EQ(image->rgba, rgba);
    EXPECT_EQ(image->sum, LaunchImage::checksum(rgba));
    // A missing file gives an empty result, not an exception.
    EXPECT_FALSE(LaunchImage::read(folder / "none", kKey));
}

TEST(LaunchImage, APictureOfAnotherBuildLanguageWindowOrRendererIsStale)
{
    // Copies the good key and changes one thing in it, so each refusal below can be traced to that
    // change.
    auto stale = [](auto change) {
        LaunchImage::Key key = kKey;
        change(key);
        return key;
    };
    const LaunchImage::Key others[] = {
        stale([](auto& k) { k.build = "1234@5679"; }),
        stale([](auto& k) { k.build.clear(); }),
        stale([](auto& k) { k.language = "pt"; }),
        stale([](auto& k) { k.width = 7; }),
        stale([](auto& k) { k.height = 5; }),
        stale([](auto& k) { k.renderer = "opengl"; }),
        // The same picture size on a doubled screen, where the window is half as large.
        stale([](auto& k) { k.width = 12, k.height = 8; }),
    };
    auto bytes = LaunchImage::encode(kKey, 12, 8, pixels());
    // The unchanged key has to be accepted first, otherwise the refusals below would prove
    // nothing.
    ASSERT_TRUE(LaunchImage::decode(bytes, kKey));
    for (const auto& key : others)
        EXPECT_FALSE(LaunchImage::decode(bytes, key)) << key.text();
}

TEST(LaunchImage, ADamagedFileIsNeverShown)
{
    const auto whole = LaunchImage::encode(kKey, 12, 8, pixels());
    // The pixels are the last 384 bytes of the file, so what is left in front of them is the
    // header. The offsets below count from this border: header + 100 is the red byte of pixel 25,
    // and header - 1 is the last byte before the pixels.
    const std::size_t header = whole.size() - pixels().size();
    struct Damage {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> apply;
    };
    const Damage damages[] = {
        { "empty", [](auto& b) { b.clear(); } },
        { "cut in the header", [&](auto& b) { b.resize(header - 3); } },
        { "one pixel byte short", [](auto& b) { b.pop_back(); } },
        { "a byte too many", [](auto& b) { b.push_back(0); } },
        { "a pixel byte changed", [&](auto& b) { b[header + 100] ^= 0x10; } },
        { "the checksum changed", [&](auto& b) { b[header - 1] ^= 0x01; } },
        { "another format's mark", [](auto& b) { b[7] = 2; } },
        { "a key length beyond any key", [](auto& b) { b[11] = 0x7F; } },
        { "the key's text changed", [](auto& b) { b[14] ^= 0x20; } },
    };
    platform::test::TempFolder folder;
    for (const auto& damage : damages) {
        // Each damage starts from a fresh copy, so the changes do not add up.
        auto bytes = whole;
        damage.apply(bytes);
        EXPECT_FALSE(LaunchImage::decode(bytes, kKey)) << damage.what;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before read opens the file. Truncating matters as the cases differ in length and a
        // longer one must not leave its tail behind.
        std::ofstream(folder / "damaged", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        EXPECT_FALSE(LaunchImage::read(folder / "damaged", kKey)) << damage.what;
    }
    // A picture of a size other than the key's output, whole as it is.
    EXPECT_FALSE(LaunchImage::decode(LaunchImage::encode(kKey, 11, 8, pixels(11, 8)), kKey));
}

// What stands in the picture's place and is no picture file is refused at once: the
// launcher reads it before the window shows anything, so a wait here is a black window.
TEST(LaunchImage, WhatIsNotARegularFileIsNeverWaitedOn)
{
    platform::test::TempFolder folder;
    // Nobody opens the writing end, so a plain blocking open for reading would not return.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The link leads to a device that yields zero bytes without end, so reading until the end of
    // the file would not finish either.
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    std::filesystem::create_directory(folder / "folder");
    // The reads run in a child with a limit of five seconds, so a read that hangs becomes a
    // failure here and does not stop the whole test run.
    std::string failures = platform::test::runIsolated(
        platform::test::Privileges::Keep,
        [&](platform::test::ChildChecks& checks) {
            for (const char* name : { "fifo", "zero", "folder" })
                checks.check(!LaunchImage::read(folder / name, kKey), std::string(name) + " is read as a picture");
        },
        std::chrono::seconds(5));
    EXPECT_EQ(failures, "");
}

TEST(LaunchImage, OnlyAFirstFrameOfTheKeysSizeThatDiffersFromTheShownPictureIsWritten)
{
    auto frame = pixels();
    auto other = frame;
    // One flipped bit, 24 to 25 in the red byte of pixel 10, is enough to make it another picture.
    other[40] ^= 1;
    auto shown = LaunchImage::checksum(frame);
    // With no picture shown there is no checksum to compare, so a frame of the right size is
    // written.
    EXPECT_TRUE(LaunchImage::needsWriting(kKey, std::nullopt, 12, 8, frame));
    EXPECT_FALSE(LaunchImage::needsWriting(kKey, shown, 12, 8, frame));
    EXPECT_TRUE(LaunchImage::needsWriting(kKey, shown, 12, 8, other));
    // The window was resized before the app drew, or the frame could not be read.
    EXPECT_FALSE(LaunchImage::needsWriting(kKey, std::nullopt, 11, 8, pixels(11, 8)));
    // The stated size fits the key but there are no bytes, which stands for a frame that could not
    // be read.
    EXPECT_FALSE(LaunchImage::needsWriting(kKey, std::nullopt, 12, 8, {}));
}

TEST(LaunchImage, TheBuildOfAFileChangesWhenItIsWrittenAgain)
{
    platform::test::TempFolder folder;
    std::ofstream(folder / "module") << "one";
    std::string first = LaunchImage::buildOf(folder / "module");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(LaunchImage::buildOf(folder / "module"), first);
    // The contents stay the same and the time is moved by hand, so the difference below comes from
    // the modification time and does not depend on how finely the file system keeps time.
    std::filesystem::last_write_time(folder / "module", std::filesystem::last_write_time(folder / "module") + std::chrono::seconds(1));
    EXPECT_NE(LaunchImage::buildOf(folder / "module"), first);
    EXPECT_EQ(LaunchImage::buildOf(folder / "missing"), "");
}

TEST_F(HiddenWindow, TheShownPictureIsInTheWindowPixelForPixel)
{
    // Size and renderer come from the window itself. The picture is encoded as 12 x 8, so the
    // asserts on the pixel size have to hold before it is used.
    auto key = LaunchImage::keyOf(m_window, "b", "en");
    ASSERT_EQ(key.pixelWidth, 12);
    ASSERT_EQ(key.pixelHeight, 8);
    EXPECT_EQ(key.renderer, "software");
    auto image = LaunchImage::decode(LaunchImage::encode(key, 12, 8, pixels()), key);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->show(m_window));
    // The software renderer keeps the shown frame in the window's surface.
    std::vector<std::uint8_t> shown(pixels().size());
    // The pitch is 12 * 4 = 48 bytes a row with no padding, and RGBA32 means the byte order R, G,
    // B, A on every machine, so the result can be compared with pixels() directly.
    ASSERT_EQ(SDL_RenderReadPixels(m_window.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), 12 * 4), 0) << SDL_GetError();
    EXPECT_EQ(shown, pixels());
}

TEST_F(HiddenWindow, InputWhileTheAppBuildsWaitsInTheQueueInOrder)
{
    // Opening the window may have queued events of its own; the queue starts empty from here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::promise<int> built;
    std::future<int> building = built.get_future();
    // The user presses and releases while the app is still being built.
    std::thread builder([&] {
        for (Sint32 code : { 1, 2 }) {
            SDL_Event event {};
            event.type = SDL_USEREVENT;
            event.user.code = code;
            SDL_PushEvent(&event);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The result is set after both events are pushed, so both are in the queue by the time the
        // wait ends.
        built.set_value(7);
    });
    EXPECT_EQ(platform::awaitHoldingInput(building), 7);
    // A std::thread that is still joinable when destroyed ends the process, so the join comes
    // before the checks.
    builder.join();

    std::vector<Sint32> codes;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Window events may be mixed in; the order is checked for the pushed ones alone.
        if (event.type == SDL_USEREVENT)
            codes.push_back(event.user.code);
    }
    EXPECT_EQ(codes, (std::vector<Sint32> { 1, 2 }));
}

TEST_F(HiddenWindow, AFailedBuildReachesTheLauncher)
{
    // The exception is stored in the future and has to come out of the wait on the calling thread.
    std::future<int> failing = std::async(std::launch::async, []() -> int { throw std::runtime_error("no module"); });
    EXPECT_THROW(platform::awaitHoldingInput(failing), std::runtime_error);
}

TEST(DesktopWindowCapture, TheNextFrameShownIsCapturedOnceAsTheWindowShowsIt)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::DesktopWindow window({ 60, 90, "capture", platform::DesktopWindow::Options::Visibility::Hidden,
        platform::DesktopWindow::Options::Rendering::Software });
    engine::Stage stage(640, 960);
    // Stage and window are both 2:3, at a scale of 60 / 640 = 90 / 960 = 0.09375, so the blue
    // rectangle covers the whole window.
    stage.add<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, 640, 960, engine::Rgba { 0, 0, 255, 255 }).build());
    window.updateViewport(stage);
    std::vector<render::Image> taken;
    window.captureNextFrame([&](render::Image frame) { taken.push_back(std::move(frame)); });
    window.present(stage);
    // The second frame must not reach the callback: one request takes one frame.
    window.present(stage);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].width, 60);
    EXPECT_EQ(taken[0].height, 90);
    EXPECT_EQ(taken[0].pixel(30, 45), (engine::Rgba { 0, 0, 255, 255 }));
    // What the capture holds is what the window shows.
    std::vector<std::uint8_t> shown(taken[0].rgba.size());
    ASSERT_EQ(SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), 60 * 4), 0);
    EXPECT_EQ(shown, taken[0].rgba);
}
