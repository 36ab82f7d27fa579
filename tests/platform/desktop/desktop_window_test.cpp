#include "platform/PlatformTestSupport.h"

#include "engine/Clip.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/VectorPicture.h"
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <spng.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace orv;

namespace {

// A node that records the input reaching it.
class Recorder : public engine::Shape {
public:
    using engine::Shape::Shape;
    bool acceptsFocus() const override { return true; }
    void handleKey(engine::KeyEvent& e) override { keys.push_back(e); }
    void handleTextInput(engine::TextInputEvent& e) override { texts.push_back(e); }
    void handleWheel(engine::WheelEvent& e) override { wheels.push_back(e); }
    std::vector<engine::KeyEvent> keys;
    std::vector<engine::TextInputEvent> texts;
    std::vector<engine::WheelEvent> wheels;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    DesktopWindowTest()
    {
        m_stage.add<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, 640, 960, engine::Rgba { 255, 255, 255, 255 }).build());
        m_target = &m_stage.add<Recorder>(engine::PictureBuilder().fillRect(300, 460, 40, 40, engine::Rgba { 255, 0, 0, 255 }).build(), "target");
        m_target->onTap([this](engine::TapEvent&) { ++m_taps; });
        m_window.updateViewport(m_stage);
    }

    SDL_Event button(Uint32 type, int x, int y)
    {
        SDL_Event e {};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    platform::DesktopWindow m_window { { 480, 720, "test", platform::DesktopWindow::Options::Visibility::Hidden } };
    engine::Stage m_stage { 640, 960 };
    Recorder* m_target { nullptr };
    int m_taps { 0 };
};

}

TEST_F(DesktopWindowTest, MouseAndTouchTapInDesignCoordinatesThroughTheFit)
{
    EXPECT_EQ(m_stage.viewport(), (engine::Size { 480, 720 }));
    // Design (320, 480) is window (240, 360) at the fit's 0.75.
    m_window.handleEvent(m_stage, button(SDL_MOUSEBUTTONDOWN, 240, 360));
    m_window.handleEvent(m_stage, button(SDL_MOUSEBUTTONUP, 241, 361));
    EXPECT_EQ(m_taps, 1);
    m_window.handleEvent(m_stage, button(SDL_MOUSEBUTTONDOWN, 100, 100));
    m_window.handleEvent(m_stage, button(SDL_MOUSEBUTTONUP, 100, 100));
    EXPECT_EQ(m_taps, 1);

    SDL_Event finger {};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    m_window.handleEvent(m_stage, finger);
    // A second finger does not start another gesture.
    SDL_Event other = finger;
    other.tfinger.fingerId = 8;
    other.tfinger.x = 0.1f;
    m_window.handleEvent(m_stage, other);
    finger.type = SDL_FINGERUP;
    m_window.handleEvent(m_stage, finger);
    EXPECT_EQ(m_taps, 2);

    // Mouse events that SDL makes from touch are not taps of their own.
    SDL_Event synthetic = button(SDL_MOUSEBUTTONDOWN, 240, 360);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    m_window.handleEvent(m_stage, synthetic);
    synthetic.type = SDL_MOUSEBUTTONUP;
    m_window.handleEvent(m_stage, synthetic);
    EXPECT_EQ(m_taps, 2);
}

TEST_F(DesktopWindowTest, KeysTextAndCompositionReachTheFocusAndFocusStartsTextInput)
{
    bool heard = false;
    m_stage.focusListener = [&](engine::Node*) { heard = true; };
    bool done = false;
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    // run() chains the focus listener; focusing inside a frame starts text input.
    m_window.run(m_stage, [&](double) {
        if (!done) {
            m_stage.setFocus(m_target);
            EXPECT_TRUE(SDL_IsTextInputActive());
            m_stage.setFocus(nullptr);
            EXPECT_FALSE(SDL_IsTextInputActive());
            m_stage.setFocus(m_target);
            done = true;
            SDL_PushEvent(&quit);
        }
    });
    EXPECT_TRUE(heard);

    SDL_Event key {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_v;
    key.key.keysym.mod = KMOD_LCTRL | KMOD_LSHIFT;
    m_window.handleEvent(m_stage, key);
    SDL_Event text {};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof text.text.text);
    m_window.handleEvent(m_stage, text);
    SDL_Event editing {};
    editing.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "ka", sizeof editing.edit.text);
    m_window.handleEvent(m_stage, editing);

    ASSERT_EQ(m_target->keys.size(), 1u);
    EXPECT_EQ(m_target->keys[0].key, engine::Key::V);
    EXPECT_EQ(m_target->keys[0].modifiers, std::uint32_t(engine::ModCtrl | engine::ModShift));
    ASSERT_EQ(m_target->texts.size(), 2u);
    EXPECT_EQ(m_target->texts[0].kind, engine::TextInputEvent::Kind::Commit);
    EXPECT_EQ(m_target->texts[0].text, "\xC3\xA9");
    EXPECT_EQ(m_target->texts[1].kind, engine::TextInputEvent::Kind::Composition);
    EXPECT_EQ(m_target->texts[1].text, "ka");
}

TEST_F(DesktopWindowTest, EachDropReachesTheHostWholeWithEveryPath)
{
    EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_ENABLE);
    std::vector<std::vector<std::string>> drops;
    m_window.onFilesDropped = [&](std::vector<std::string> paths) { drops.push_back(std::move(paths)); };
    auto event = [](Uint32 type, const char* file = nullptr) {
        SDL_Event e {};
        e.type = type;
        // The window takes what SDL hands over and frees it, as SDL's own events need.
        e.drop.file = file ? SDL_strdup(file) : nullptr;
        return e;
    };
    for (const SDL_Event& e : { event(SDL_DROPBEGIN), event(SDL_DROPFILE, "/home/a/hero one.png"), event(SDL_DROPFILE, "/home/a/two.png"),
             event(SDL_DROPCOMPLETE),
             // A system that sends no begin: each file is a drop of its own.
             event(SDL_DROPFILE, "/tmp/alone.png"),
             // Text dropped is no file, and a drop of nothing is not told.
             event(SDL_DROPBEGIN), event(SDL_DROPTEXT, "some text"), event(SDL_DROPCOMPLETE) })
        EXPECT_TRUE(m_window.handleEvent(m_stage, e));
    EXPECT_EQ(drops, (std::vector<std::vector<std::string>> { { "/home/a/hero one.png", "/home/a/two.png" }, { "/tmp/alone.png" } }));
}

TEST_F(DesktopWindowTest, RunAdvancesTheStageByClampedRealTimeUntilQuit)
{
    auto& clip = m_stage.add<engine::Clip>("playing", 1000);
    clip.play();
    std::vector<double> dts;
    int polls = 0;
    m_window.run(
        m_stage,
        [&](double dt) {
            dts.push_back(dt);
            if (dts.size() == 5)
                m_window.quit();
        },
        [&] { return ++polls > 0; });
    ASSERT_EQ(dts.size(), 5u);
    double total = 0;
    for (double dt : dts) {
        EXPECT_GE(dt, 0);
        EXPECT_LE(dt, 0.1);
        total += dt;
    }
    EXPECT_GT(total, 0.03) << "frames are paced, not spun";
    EXPECT_GT(clip.currentFrame(), 1);
}

TEST_F(DesktopWindowTest, IdleRunSleepsUntilAnEventAndWheelScrollsInDesignUnits)
{
    SDL_Event wheel {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1;
    wheel.wheel.y = -1;
    SDL_PushEvent(&wheel);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    int frames = 0;
    m_window.run(m_stage, [&](double) {
        ++frames;
        SDL_PushEvent(&quit);
    });
    EXPECT_EQ(frames, 1);
    // The first wheel turn fell on the white background; the dummy driver's mouse stands
    // at (0, 0), where the target is now.
    m_stage.child("target")->setPosition(-300, -460);
    m_window.handleEvent(m_stage, wheel);
    ASSERT_EQ(m_target->wheels.size(), 1u);
    EXPECT_EQ(m_target->wheels[0].dy, 40);
}

TEST_F(DesktopWindowTest, DumpFrameWritesTheWindowWithItsMargins)
{
    platform::test::TempFolder folder;
    // Below the app's least window size, for margins on every side.
    SDL_SetWindowMinimumSize(m_window.window(), 1, 1);
    SDL_SetWindowSize(m_window.window(), 300, 300);
    m_window.updateViewport(m_stage);
    m_window.compositor().setMarginColour({ 1, 2, 3, 255 });
    std::string path = folder / "frame.png";
    ASSERT_TRUE(m_window.dumpFrame(m_stage, path));
    // The resized window's new surface, drawn into by the compositor's own copies.
    if (m_window.rendererName() == "software") {
        EXPECT_EQ(m_window.compositor().lastFrame().ownCopies, 2);
    }
    std::string png = platform::test::readFile(path);
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    std::size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<std::uint8_t> pixels(size);
    ASSERT_EQ(spng_decode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_RGBA8, 0), 0);
    spng_ihdr ihdr {};
    spng_get_ihdr(ctx, &ihdr);
    spng_ctx_free(ctx);
    ASSERT_EQ(ihdr.width, 300u);
    auto at = [&](int x, int y) { return &pixels[(std::size_t(y) * 300 + std::size_t(x)) * 4]; };
    // 640 x 960 fits 300 x 300 at 0.3125: the design area spans x 50..250.
    EXPECT_EQ(at(10, 150)[0], 1);
    EXPECT_EQ(at(10, 150)[2], 3);
    EXPECT_EQ(at(60, 20)[0], 255);
    EXPECT_EQ(at(60, 20)[1], 255);
    EXPECT_EQ(at(150, 150)[0], 255);
    EXPECT_EQ(at(150, 150)[1], 0);
}

TEST(DesktopWindowRendering, SoftwareOpenGlIsToldFromAGpu)
{
    const std::pair<const char*, bool> cases[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Software Rasterizer", true },
        { "Mesa X11 swrast", true },
        { "SWR (LLVM 12.0.0, 256 bits)", true },
        { "GDI Generic", true },
        { "Apple Software Renderer", true },
        { "Microsoft Basic Render Driver", true },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false },
        { "NVIDIA GeForce RTX 3060/PCIe/SSE2", false },
        { "Apple M1", false },
        // Built on LLVM is no sign of running on the CPU; "swr" only as a word.
        { "Radeon SWRX 9000", false },
        { "", false },
    };
    for (auto [name, software] : cases)
        EXPECT_EQ(platform::isSoftwareGl(name), software) << name;
}

// With no display to reach, the window is not opened on a driver that shows nothing: the
// launcher says so and ends instead of running unseen. Asked for by name, such a driver is
// taken (the tests draw on them).
TEST(DesktopWindowOpening, NoDisplayIsAnErrorUnlessADriverWithoutOneIsAskedFor)
{
    if (platform::mayHaveGpu())
        GTEST_SKIP() << "a GPU device may give SDL a display of its own (KMS)";
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER" }) {
        const char* value = std::getenv(name);
        saved.push_back({ name, value ? std::optional<std::string>(value) : std::nullopt });
    }
    setenv("DISPLAY", "unix:4999", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    try {
        platform::OpenedWindow opened = platform::openWindow({ 64, 96, "nowhere", platform::WindowOptions::Visibility::Hidden });
        platform::closeWindow(opened);
        ADD_FAILURE() << "a window was opened with no display";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no display to open a window on (DISPLAY=unix:4999"), std::string::npos) << e.what();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_NO_THROW({
        platform::OpenedWindow opened = platform::openWindow({ 64, 96, "offscreen", platform::WindowOptions::Visibility::Hidden });
        EXPECT_NE(opened.renderer, nullptr);
        platform::closeWindow(opened);
    });
    for (const Saved& s : saved)
        s.value ? setenv(s.name.c_str(), s.value->c_str(), 1) : unsetenv(s.name.c_str());
}

// On an X display whose OpenGL is Mesa's software rasteriser (Xvfb has no GPU), the
// window draws with SDL's software renderer unless told to take the GPU renderer anyway.
TEST(DesktopWindowRendering, SoftwareOpenGlFallsBackToTheSoftwareRenderer)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no X display";
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    using Rendering = platform::DesktopWindow::Options::Rendering;
    std::string gl;
    {
        platform::DesktopWindow gpu({ 64, 96, "gpu", platform::DesktopWindow::Options::Visibility::Hidden, Rendering::Gpu });
        gl = gpu.glRenderer();
        if (gl.empty() || !platform::isSoftwareGl(gl)) {
            previous ? setenv("SDL_VIDEODRIVER", saved.c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
            GTEST_SKIP() << "this display's OpenGL is not a software one: '" << gl << "'";
        }
        EXPECT_TRUE(gpu.rendererName().starts_with("opengl")) << gpu.rendererName();
    }
    {
        platform::DesktopWindow automatic({ 64, 96, "automatic", platform::DesktopWindow::Options::Visibility::Hidden, Rendering::Automatic });
        EXPECT_EQ(automatic.rendererName(), "software") << "on " << gl;
        // Without a GPU device it is not asked at all; with one, it is asked and found wanting.
        EXPECT_EQ(automatic.glRenderer(), platform::mayHaveGpu() ? gl : std::string());
        // It draws: the stage's white fills the design area, the margins keep their colour.
        engine::Stage stage(640, 960);
        stage.add<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, 640, 960, engine::Rgba { 255, 255, 255, 255 }).build());
        automatic.updateViewport(stage);
        automatic.compositor().render(stage);
        std::uint8_t pixel[4] {};
        SDL_Rect centre { 32, 48, 1, 1 };
        ASSERT_EQ(SDL_RenderReadPixels(automatic.renderer(), &centre, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0);
        EXPECT_EQ(pixel[0], 255);
        EXPECT_EQ(pixel[2], 255);
    }
    previous ? setenv("SDL_VIDEODRIVER", saved.c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
}
