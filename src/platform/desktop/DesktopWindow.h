#pragma once

#include "engine/Stage.h"
#include "platform/desktop/WindowOpening.h"
#include "render/Compositor.h"
#include "render/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace orv::platform {

// The desktop window: an SDL window (resizable, high-DPI aware) whose renderer the
// compositor draws the stage into, the translation of SDL input into stage input in
// design coordinates, and the loop. It owns SDL's video subsystem for its lifetime
// (the SDL clipboard needs it too).
class DesktopWindow {
public:
    using Options = WindowOptions;

    // Throws std::runtime_error when no window can be opened.
    explicit DesktopWindow(const Options& options);
    DesktopWindow() : DesktopWindow(Options {}) { }
    // Takes over a window that is already open (the launcher's), and closes it in the end.
    explicit DesktopWindow(OpenedWindow opened);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Runs until the window is closed or quit() is called. Each frame calls
    // beforeFrame(dt) (the host's work: deliver completed loads and reads, ad reports),
    // then advances the stage by dt, then draws it. dt is the real time since the last
    // frame, at most 0.1 s. While nothing moves the loop sleeps until input arrives; while
    // busy() says asynchronous work is pending it wakes every 10 ms to let it land.
    // Stage::focusListener is chained for the duration, to start and stop text input.
    void run(engine::Stage& stage, std::function<void(double dt)> beforeFrame, std::function<bool()> busy = {});
    // Ends run() after the current frame.
    void quit() { m_quit = true; }

    // Draws the stage once and shows it.
    void present(engine::Stage& stage);
    // Shows the frame that the compositor last drew of the stage.
    void show();
    // What the loop does before it sleeps: the textures that the last frame did not draw
    // are evicted down to the compositor's budget, and the heap that frames freed (textures
    // evicted, rasters dropped) goes back to the system, once per run of frames, so that
    // memory stays flat however long the app runs. The user waits for none of it.
    void idle();
    // Draws the stage and writes what the window shows, margins included, as a PNG.
    bool dumpFrame(engine::Stage& stage, const std::string& path);
    // The next frame that present() shows goes to taken as well, read back as the window
    // will show it, margins included, just before it is shown.
    void captureNextFrame(std::function<void(render::Image)> taken) { m_capture = std::move(taken); }

    // Translates one SDL event into stage input; false for the request to quit. Mouse
    // buttons and single-finger touch are press, move (while pressed) and release; the
    // wheel scrolls by 40 design units a notch, positive dy towards the end of the content.
    bool handleEvent(engine::Stage& stage, const SDL_Event& event);
    // Fits the stage to the window's size in pixels.
    void updateViewport(engine::Stage& stage);

    // The test mode: each time the loop settles (every input handled, nothing moving, no
    // asynchronous work pending) after anything happened, the file at path is replaced by
    // one line, "INPUTS SETTLES": how many inputs (a button, finger or key let go, a drop
    // ended) the window has handled, and how many times it has settled. A script that sent
    // one more input waits for INPUTS to grow rather than for a time.
    void reportSettledTo(std::string path) { m_settledPath = std::move(path); }

    // Told of each drop of files onto the window, with every path let go at once.
    std::function<void(std::vector<std::string> paths)> onFilesDropped;
    // The window got the keyboard focus back (the user returned to it).
    std::function<void()> onFocusGained;

    // SDL's name of the renderer in use ("software", "opengl", ...), and the OpenGL renderer
    // string that the choice was made on (empty when there was no OpenGL to ask).
    std::string rendererName() const;
    const std::string& glRenderer() const { return m_glRenderer; }

    SDL_Window* window() const { return m_window; }
    SDL_Renderer* renderer() const { return m_renderer; }
    render::Compositor& compositor() { return *m_compositor; }
    // Renderer pixels per window unit of the input events (2 on a doubled screen).
    double pixelRatio() const;

private:
    engine::Point toDesign(const engine::Stage& stage, double windowX, double windowY) const;
    void focusChanged(engine::Stage& stage, engine::Node* focused);
    double frameInterval() const;
    render::Image readFrame();

    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    std::unique_ptr<render::Compositor> m_compositor;
    std::string m_glRenderer;
    std::function<void(render::Image)> m_capture;
    bool m_quit { false };
    std::string m_settledPath;
    long m_inputs { 0 };
    long m_settles { 0 };
    bool m_drawnSinceIdle { false };
    // Whether presenting copies the renderer's surface to the window (SDL's software renderer).
    bool m_softwarePresent { false };
    bool m_mouseDown { false };
    bool m_fingerDown { false };
    long long m_finger { 0 };
    // The paths of the drop under way, between its begin and complete events.
    std::vector<std::string> m_dropped;
    bool m_dropping { false };
};

}
