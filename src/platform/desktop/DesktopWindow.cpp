#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Files.h"
#include "platform/desktop/MallocPolicy.h"

#include "render/Png.h"
#include "render/RasterWorker.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <utility>

namespace orv::platform {

namespace {

constexpr double kWheelStep = 40;
constexpr double kMaxFrameTime = 0.1;
constexpr Uint32 kBusyPollMs = 10;

engine::Key keyOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT:
        return engine::Key::Left;
    case SDLK_RIGHT:
        return engine::Key::Right;
    case SDLK_UP:
        return engine::Key::Up;
    case SDLK_DOWN:
        return engine::Key::Down;
    case SDLK_HOME:
        return engine::Key::Home;
    case SDLK_END:
        return engine::Key::End;
    case SDLK_PAGEUP:
        return engine::Key::PageUp;
    case SDLK_PAGEDOWN:
        return engine::Key::PageDown;
    case SDLK_BACKSPACE:
        return engine::Key::Backspace;
    case SDLK_DELETE:
        return engine::Key::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::Key::Enter;
    case SDLK_TAB:
        return engine::Key::Tab;
    case SDLK_ESCAPE:
        return engine::Key::Escape;
    case SDLK_a:
        return engine::Key::A;
    case SDLK_c:
        return engine::Key::C;
    case SDLK_v:
        return engine::Key::V;
    case SDLK_x:
        return engine::Key::X;
    case SDLK_y:
        return engine::Key::Y;
    case SDLK_z:
        return engine::Key::Z;
    case SDLK_q:
        return engine::Key::Q;
    case SDLK_F11:
        return engine::Key::F11;
    default:
        return engine::Key::Unknown;
    }
}

std::uint32_t modifiersOf(Uint16 mod)
{
    std::uint32_t m = engine::ModNone;
    if (mod & KMOD_SHIFT)
        m |= engine::ModShift;
    if (mod & KMOD_CTRL)
        m |= engine::ModCtrl;
    if (mod & KMOD_ALT)
        m |= engine::ModAlt;
    if (mod & KMOD_GUI)
        m |= engine::ModSuper;
    return m;
}

double seconds(Uint64 ticks) { return double(ticks) / double(SDL_GetPerformanceFrequency()); }


}

DesktopWindow::DesktopWindow(const Options& options)
    : DesktopWindow(openWindow(options))
{
}

DesktopWindow::DesktopWindow(OpenedWindow opened)
    : m_window(opened.window)
    , m_renderer(opened.renderer)
    , m_glRenderer(std::move(opened.glRenderer))
{
    fixMallocThresholds();
    m_compositor = std::make_unique<render::Compositor>(m_renderer);
    m_softwarePresent = rendererName() == "software";
    // Sharp textures after a zoom are made beside the frames, not within them.
    m_compositor->setRasterWorker(std::make_shared<render::RasterWorker>());
}

std::string DesktopWindow::rendererName() const { return platform::rendererName(m_renderer); }

DesktopWindow::~DesktopWindow()
{
    m_compositor.reset();
    OpenedWindow opened { m_window, m_renderer, m_glRenderer };
    closeWindow(opened);
}

double DesktopWindow::pixelRatio() const
{
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
    return w > 0 && pw > 0 ? double(pw) / double(w) : 1.0;
}

void DesktopWindow::updateViewport(engine::Stage& stage)
{
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
    if (pw > 0 && ph > 0)
        stage.setViewport(pw, ph);
}

engine::Point DesktopWindow::toDesign(const engine::Stage& stage, double windowX, double windowY) const
{
    double ratio = pixelRatio();
    return stage.windowToDesign({ windowX * ratio, windowY * ratio });
}

bool DesktopWindow::handleEvent(engine::Stage& stage, const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                limitWindowSize(m_window, m_renderer);
            // A size out of bounds is put back at once, before a frame of it is drawn;
            // the size it comes back at arrives as an event of its own.
            if (keepWindowInBounds(m_window, m_renderer))
                break;
            updateViewport(stage);
            m_compositor->invalidate();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The window's surface may have been made anew; the next frame draws all of it.
            m_compositor->invalidate();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (onFocusGained)
                onFocusGained();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (m_mouseDown || m_fingerDown)
                stage.pointerCancel();
            m_mouseDown = m_fingerDown = false;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            stage.hoverLeave();
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        m_compositor->clearTextures();
        break;
    // Touch arrives as finger events; the mouse events SDL makes from them are dropped.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !m_fingerDown) {
            m_mouseDown = true;
            stage.pointerDown(toDesign(stage, event.button.x, event.button.y));
        } else if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_RIGHT && !m_mouseDown && !m_fingerDown) {
            // The mouse's stand-in for a finger held still.
            stage.longPress(toDesign(stage, event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || m_fingerDown)
            break;
        if (m_mouseDown)
            stage.pointerMove(toDesign(stage, event.motion.x, event.motion.y));
        else
            stage.hover(toDesign(stage, event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
            m_mouseDown = false;
            stage.pointerUp(toDesign(stage, event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        stage.wheel(toDesign(stage, mx, my), flip * event.wheel.preciseX * kWheelStep, -flip * event.wheel.preciseY * kWheelStep);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
        engine::Point at = stage.windowToDesign({ f.x * pw, f.y * ph });
        if (event.type == SDL_FINGERDOWN && !m_fingerDown && !m_mouseDown) {
            m_fingerDown = true;
            m_finger = f.fingerId;
            stage.pointerDown(at);
        } else if (m_fingerDown && f.fingerId == m_finger) {
            if (event.type == SDL_FINGERMOTION) {
                stage.pointerMove(at);
            } else if (event.type == SDL_FINGERUP) {
                m_fingerDown = false;
                stage.pointerUp(at);
            }
        }
        break;
    }
    case SDL_KEYDOWN: {
        engine::Key key = keyOf(event.key.keysym.sym);
        if (key == engine::Key::Unknown)
            break;
        std::uint32_t mods = modifiersOf(event.key.keysym.mod);
        // The window's own habits: Ctrl+Q closes it as its close button does (the app ends
        // the usual way), F11 toggles fullscreen.
        if (key == engine::Key::Q && (mods & engine::ModCtrl)) {
            SDL_Event quit {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            break;
        }
        if (key == engine::Key::F11) {
            if (!event.key.repeat) {
                bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        }
        stage.key({ key, mods });
        break;
    }
    case SDL_TEXTINPUT:
        stage.textInput({ engine::TextInputEvent::Kind::Commit, event.text.text });
        break;
    case SDL_TEXTEDITING:
        stage.textInput({ engine::TextInputEvent::Kind::Composition, event.edit.text });
        break;
    // One drop is its begin, a file event for each path, and its complete; a system that
    // sends no begin makes each file a drop of its own.
    case SDL_DROPBEGIN:
        m_dropping = true;
        m_dropped.clear();
        break;
    case SDL_DROPFILE:
        if (event.drop.file) {
            m_dropped.emplace_back(event.drop.file);
            SDL_free(event.drop.file);
        }
        if (m_dropping)
            break;
        [[fallthrough]];
    case SDL_DROPCOMPLETE:
        m_dropping = false;
        if (!m_dropped.empty() && onFilesDropped)
            onFilesDropped(std::move(m_dropped));
        m_dropped.clear();
        break;
    case SDL_DROPTEXT:
        SDL_free(event.drop.file);
        break;
    default:
        break;
    }
    return true;
}

void DesktopWindow::focusChanged(engine::Stage& stage, engine::Node* focused)
{
    if (!focused) {
        SDL_StopTextInput();
        return;
    }
    // The input method places its window by the field, in window units.
    engine::Rect r = (stage.fitTransform() * focused->worldTransform()).mapRect(focused->localBounds());
    double ratio = pixelRatio();
    SDL_Rect rect { int(r.x / ratio), int(r.y / ratio), std::max(1, int(r.width / ratio)), std::max(1, int(r.height / ratio)) };
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

double DesktopWindow::frameInterval() const
{
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

void DesktopWindow::present(engine::Stage& stage)
{
    m_compositor->render(stage);
    if (m_capture)
        std::exchange(m_capture, nullptr)(readFrame());
    show();
}

void DesktopWindow::show()
{
    m_drawnSinceIdle = true;
    // SDL's software renderer shows a frame by copying its whole surface to the window; a
    // frame that drew a few rectangles copies those alone. The window's surface holds the
    // rest as shown, and a window uncovered or resized gets a whole frame next.
    const auto& damage = m_compositor->lastDamage();
    if (damage && m_softwarePresent) {
        std::vector<SDL_Rect> rects;
        rects.reserve(damage->size());
        for (const render::PixelRect& r : *damage)
            rects.push_back({ r.x, r.y, r.width, r.height });
        SDL_RenderFlush(m_renderer);
        if ((SDL_GetWindowFlags(m_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) || rects.empty()
            || SDL_UpdateWindowSurfaceRects(m_window, rects.data(), int(rects.size())) == 0)
            return;
    }
    SDL_RenderPresent(m_renderer);
}

void DesktopWindow::idle()
{
    if (!m_drawnSinceIdle)
        return;
    m_drawnSinceIdle = false;
    m_compositor->trim();
#ifdef __GLIBC__
    // glibc keeps freed blocks of its heap mapped; the many texture-sized ones that a zoom
    // or a group's thumbnails leave behind would otherwise stay resident.
    malloc_trim(0);
#endif
}

render::Image DesktopWindow::readFrame()
{
    render::Image image;
    SDL_GetRendererOutputSize(m_renderer, &image.width, &image.height);
    image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0)
        return {};
    return image;
}

bool DesktopWindow::dumpFrame(engine::Stage& stage, const std::string& path)
{
    m_compositor->render(stage);
    render::Image image = readFrame();
    SDL_RenderPresent(m_renderer);
    if (image.isEmpty())
        return false;
    std::vector<std::uint8_t> png = render::encodePng(image);
    return !png.empty() && files::writeAtomically(path, png).empty();
}

void DesktopWindow::run(engine::Stage& stage, std::function<void(double dt)> beforeFrame, std::function<bool()> busy)
{
    auto previousListener = stage.focusListener;
    stage.focusListener = [this, &stage, previousListener](engine::Node* focused) {
        focusChanged(stage, focused);
        if (previousListener)
            previousListener(focused);
    };
    focusChanged(stage, stage.focus());
    updateViewport(stage);

    const double interval = frameInterval();
    m_quit = false;
    Uint64 last = SDL_GetPerformanceCounter();
    // The window gets its first picture at once, whatever moves.
    bool first = true;
    // Whether anything happened since the loop last settled (the test mode's report).
    bool unsettled = true;
    auto handle = [&](const SDL_Event& event) {
        unsettled = true;
        switch (event.type) {
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERUP:
        case SDL_KEYUP:
        case SDL_DROPCOMPLETE:
            ++m_inputs;
            break;
        default:
            break;
        }
        if (!handleEvent(stage, event))
            m_quit = true;
    };
    while (!m_quit) {
        SDL_Event event;
        bool moving = first || stage.needsFrame() || m_compositor->refining();
        first = false;
        bool heard = false;
        if (!moving) {
            idle();
            bool pending = busy && busy();
            if (unsettled && !pending && !m_settledPath.empty()) {
                unsettled = false;
                ++m_settles;
                std::string line = std::to_string(m_inputs) + " " + std::to_string(m_settles) + "\n";
                files::writeAtomically(m_settledPath, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
            }
            // Nothing to animate: sleep in the event queue, waking now and then only for
            // asynchronous work that is still to land.
            bool got = pending ? SDL_WaitEventTimeout(&event, int(kBusyPollMs)) : SDL_WaitEvent(&event);
            if (got) {
                heard = true;
                handle(event);
            }
            // Time spent asleep is not animation time.
            last = SDL_GetPerformanceCounter();
        }
        while (!m_quit && SDL_PollEvent(&event)) {
            heard = true;
            handle(event);
        }
        if (m_quit)
            break;

        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::clamp(seconds(now - last), 0.0, kMaxFrameTime);
        last = now;
        if (beforeFrame)
            beforeFrame(dt);
        stage.advance(dt);
        // Woken only to let pending work land, and it changed nothing on screen.
        if (!moving && !heard && !stage.needsFrame() && m_compositor->upToDate(stage))
            continue;
        present(stage);

        // Vsync does not pace every renderer (software, virtual displays): the rest of
        // the frame is slept so that animating never spins a core.
        double spent = seconds(SDL_GetPerformanceCounter() - now);
        if (spent < interval)
            SDL_Delay(Uint32((interval - spent) * 1000));
    }
    stage.focusListener = previousListener;
}

}
