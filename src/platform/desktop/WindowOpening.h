#pragma once

#include <chrono>
#include <future>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;

namespace orv::platform {

// What opening the app's window takes: SDL's video, the window and its renderer, and
// nothing else, so that a program linking SDL alone can show a window before the rest of
// the app is loaded.
struct WindowOptions {
    int width { 480 };
    int height { 720 };
    std::string title { "Orvandel" };
    enum class Visibility { Shown, Hidden } visibility { Visibility::Shown };
    // Where frames are drawn. Automatic takes the GPU through SDL's accelerated renderer
    // unless the machine has no GPU device or the OpenGL behind the renderer is a
    // software rasteriser (Mesa's llvmpipe on a display without a GPU): that costs about
    // twice the CPU of SDL's own software renderer for the same frames, so the window
    // then draws with the latter.
    enum class Rendering { Automatic, Gpu, Software } rendering { Rendering::Automatic };
};

// A window that is open, with its renderer; it holds SDL's video subsystem once.
struct OpenedWindow {
    SDL_Window* window { nullptr };
    SDL_Renderer* renderer { nullptr };
    // The OpenGL renderer string that the renderer choice was made on (empty when there
    // was no OpenGL to ask).
    std::string glRenderer;
};

// Starts SDL's video and opens the window, resizable and high-DPI aware, with text input
// off (it follows the focus). On a display whose scale is above 1 (displayScale()) the
// window opens that many times larger, so that it shows the design at the size it has on
// other displays, drawn at the display's own pixels. A display that refuses the connection is asked again a few
// times. Throws std::runtime_error when no window can be opened, and when no display
// answers and SDL could fall back only to a driver that shows nothing (offscreen, dummy),
// unless SDL_VIDEODRIVER asks for one.
OpenedWindow openWindow(const WindowOptions& options);
// Starts SDL's video on a display that answers, or throws saying there is none; openWindow
// does it when it was not done before.
void startVideo();
// The window's bounds: small enough that its texts stay readable, and a drawable no larger
// than kMaxDrawable pixels a side, whatever a window manager or a client asks (a frame of
// 23,200 pixels a side overflows SDL's framebuffer size, one of 8,000 holds a gigabyte).
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 480;
inline constexpr int kMaxDrawable = 4096;
// openWindow sets the least size (or the size asked for, when smaller) and calls this, which
// tells the window system the largest for the window's present pixel ratio; a window that
// moves to a display of another ratio calls it again.
void limitWindowSize(SDL_Window* window, SDL_Renderer* renderer);
// Brings a window that was resized out of its bounds back inside them (a window system
// without a window manager takes no hints); true when it had to.
bool keepWindowInBounds(SDL_Window* window, SDL_Renderer* renderer);
// Destroys the renderer and the window and lets SDL's video go; nothing when it is closed.
void closeWindow(OpenedWindow& window);

// The scale of the display that the window opens on, as the desktop tells its programs:
// SDL_VIDEO_SCALE, else GDK_SCALE, else Xft.dpi of the X server's resources over 96; 1
// where none says, and never below 1 nor above 4; always 1 but on X11, whose windows are
// sized in pixels (SDL sizes the others in points itself). After SDL's video has started.
double displayScale();
// The same from those values (a variable that is not set is null; the resources are the
// X server's RESOURCE_MANAGER text, empty where there is none).
double displayScaleOf(const char* sdlVideoScale, const char* gdkScale, std::string_view xResources);

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool isSoftwareGl(std::string_view glRenderer);
// Whether the machine shows a GPU device (always, where that cannot be told).
bool mayHaveGpu();
// SDL's name of a renderer ("software", "opengl", ...).
std::string rendererName(SDL_Renderer* renderer);
// The renderer's output in pixels, and the window's size in the units of its input events.
struct WindowSizes {
    int width { 0 };
    int height { 0 };
    int pixelWidth { 0 };
    int pixelHeight { 0 };
};
WindowSizes windowSizes(const OpenedWindow& window);

// Moves what the display has sent into SDL's queue, taking nothing out of it.
void gatherEvents();
// Waits for work done on another thread while the window keeps answering the display:
// SDL's queue is filled from it, but no event is taken out, so whatever the user did
// meanwhile reaches the app, in order, once its loop starts. Returns the work's result or
// throws its exception.
template <class T> T awaitHoldingInput(std::future<T>& work)
{
    while (work.wait_for(std::chrono::milliseconds(4)) != std::future_status::ready)
        gatherEvents();
    return work.get();
}

}
