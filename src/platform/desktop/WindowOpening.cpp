#include "platform/desktop/WindowOpening.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <utility>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace orv::platform {

namespace {

bool isOpenGl(SDL_Renderer* renderer) { return rendererName(renderer).starts_with("opengl"); }

// GL_RENDERER of the context that an OpenGL renderer has just made current.
std::string glRendererOf(SDL_Renderer* renderer)
{
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    if (!isOpenGl(renderer) || !SDL_GL_GetCurrentContext())
        return {};
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

void createRenderer(OpenedWindow& opened, WindowOptions::Rendering rendering)
{
    using Rendering = WindowOptions::Rendering;
    if (rendering == Rendering::Gpu || (rendering == Rendering::Automatic && mayHaveGpu())) {
        opened.renderer = SDL_CreateRenderer(opened.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        opened.glRenderer = opened.renderer ? glRendererOf(opened.renderer) : std::string();
        if (opened.renderer && rendering == Rendering::Automatic && isSoftwareGl(opened.glRenderer)) {
            SDL_DestroyRenderer(opened.renderer);
            opened.renderer = nullptr;
        }
    }
    if (!opened.renderer) {
        // The window's pixels go straight to the display (shared memory on X11), not
        // through a texture of a GPU renderer that the software one would otherwise make.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        opened.renderer = SDL_CreateRenderer(opened.window, -1, SDL_RENDERER_SOFTWARE);
    }
}

}

// SDL's video on a display that answers. When none answers, SDL falls back to drivers that
// draw nowhere, and a window there would be a program running with nothing on screen: they
// are taken only when SDL_VIDEODRIVER asks for one. A busy display server can refuse a
// connection for a moment (an X server taking many at once resets some of them), so a
// refusal is tried again a few times before it counts; without any display that holds the
// error back for 0.6 s.
void startVideo()
{
    constexpr Uint32 kWaitsMs[] = { 50, 150, 400 };
    for (std::size_t attempt = 0;; ++attempt) {
        std::string error;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
        } else {
            std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
            const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
            if ((driver != "offscreen" && driver != "dummy") || (asked && *asked))
                return;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            const char* display = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            error = std::string("no display to open a window on (DISPLAY=") + (display ? display : "")
                + ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + ")";
        }
        if (attempt == std::size(kWaitsMs))
            throw std::runtime_error(error);
        SDL_Delay(kWaitsMs[attempt]);
    }
}

namespace {

// A scale written as a positive number, or nothing.
std::optional<double> scaleNumber(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

// The X server's resources (what xrdb loads), read over a connection of its own. SDL links
// libX11 at run time, and so does this: a launcher with SDL alone needs nothing more.
std::string xResources()
{
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!x11)
        return {};
    using Open = void* (*)(const char*);
    using Resources = char* (*)(void*);
    using Close = int (*)(void*);
    auto open = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"));
    auto resources = reinterpret_cast<Resources>(dlsym(x11, "XResourceManagerString"));
    auto close = reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay"));
    std::string text;
    if (open && resources && close) {
        if (void* display = open(nullptr)) {
            if (const char* held = resources(display))
                text = held;
            close(display);
        }
    }
    dlclose(x11);
    return text;
}

}

double displayScaleOf(const char* sdlVideoScale, const char* gdkScale, std::string_view xResources)
{
    auto bounded = [](double scale) { return std::clamp(scale, 1.0, 4.0); };
    for (const char* variable : { sdlVideoScale, gdkScale }) {
        if (variable && *variable) {
            if (auto scale = scaleNumber(variable))
                return bounded(*scale);
        }
    }
    // "Xft.dpi:\t192" on a line of its own.
    constexpr std::string_view kDpi = "Xft.dpi:";
    for (std::size_t at = 0; at < xResources.size();) {
        std::size_t end = xResources.find('\n', at);
        std::string_view line = xResources.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? xResources.size() : end + 1;
        if (line.starts_with(kDpi)) {
            if (auto dpi = scaleNumber(line.substr(kDpi.size())))
                return bounded(*dpi / 96);
        }
    }
    return 1;
}

double displayScale()
{
    // Wayland's and the other systems' windows are sized in points by SDL itself, with
    // their pixels drawn at the display's scale: only X11 sizes windows in pixels.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11")
        return 1;
    const char* sdlVideoScale = std::getenv("SDL_VIDEO_SCALE");
    const char* gdkScale = std::getenv("GDK_SCALE");
    // The variables decide alone where they are set; the server is asked only otherwise.
    if ((sdlVideoScale && scaleNumber(sdlVideoScale)) || (gdkScale && scaleNumber(gdkScale)))
        return displayScaleOf(sdlVideoScale, gdkScale, {});
    return displayScaleOf(nullptr, nullptr, xResources());
}

OpenedWindow openWindow(const WindowOptions& options)
{
    // Started once: a launcher that checked for a display first has it started already,
    // and closeWindow's one stop ends it.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        startVideo();
    double scale = displayScale();
    // SDL leaves files dropped onto a window unheard unless asked.
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visibility == WindowOptions::Visibility::Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    OpenedWindow opened;
    opened.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        int(std::lround(options.width * scale)), int(std::lround(options.height * scale)), flags);
    if (!opened.window) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + error);
    }
    createRenderer(opened, options.rendering);
    if (!opened.renderer) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(opened.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot create a renderer: " + error);
    }
    // A window opened smaller than the bounds (a test's) keeps its own size as its least.
    SDL_SetWindowMinimumSize(opened.window, std::min(kMinWindowWidth, options.width), std::min(kMinWindowHeight, options.height));
    limitWindowSize(opened.window, opened.renderer);
    // SDL starts with text input on; it follows the focus instead.
    SDL_StopTextInput();
    return opened;
}

namespace {

// The window's largest size in its own units: kMaxDrawable pixels at its pixel ratio.
std::pair<int, int> largestSize(SDL_Window* window, SDL_Renderer* renderer)
{
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (!renderer || SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || w <= 0 || h <= 0 || pw <= 0 || ph <= 0)
        return { kMaxDrawable, kMaxDrawable };
    double rx = std::max(1.0, double(pw) / w), ry = std::max(1.0, double(ph) / h);
    return { int(kMaxDrawable / rx), int(kMaxDrawable / ry) };
}

}

void limitWindowSize(SDL_Window* window, SDL_Renderer* renderer)
{
    auto [w, h] = largestSize(window, renderer);
    SDL_SetWindowMaximumSize(window, w, h);
}

bool keepWindowInBounds(SDL_Window* window, SDL_Renderer* renderer)
{
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
        return false;
    int w = 0, h = 0, leastW = 0, leastH = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowMinimumSize(window, &leastW, &leastH);
    auto [mostW, mostH] = largestSize(window, renderer);
    int fitW = std::clamp(w, leastW, std::max(leastW, mostW));
    int fitH = std::clamp(h, leastH, std::max(leastH, mostH));
    if (fitW == w && fitH == h)
        return false;
    SDL_SetWindowSize(window, fitW, fitH);
    return true;
}

void closeWindow(OpenedWindow& opened)
{
    if (!opened.window)
        return;
    SDL_DestroyRenderer(opened.renderer);
    SDL_DestroyWindow(opened.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    opened = {};
}

bool isSoftwareGl(std::string_view glRenderer)
{
    // Mesa's CPU rasterisers (llvmpipe, softpipe, the classic swrast, OpenSWR) and the
    // Windows and macOS fallbacks.
    constexpr std::string_view kSoftware[] = { "llvmpipe", "softpipe", "software rasterizer", "swrast", "swr", "gdi generic",
        "apple software renderer", "microsoft basic render" };
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::any_of(std::begin(kSoftware), std::end(kSoftware), [&](std::string_view word) {
        for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
            // Whole words only: "swr" is no part of some GPU's name.
            bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(lower[at - 1]));
            std::size_t end = at + word.size();
            bool after = end >= lower.size() || !std::isalnum(static_cast<unsigned char>(lower[end]));
            if (before && after)
                return true;
        }
        return false;
    });
}

bool mayHaveGpu()
{
#ifdef __linux__
    // Every GPU driver of Linux makes a device node: DRM's card and render nodes, or
    // NVIDIA's own. Without one, any OpenGL can only be a software one, and finding out
    // by making a context costs more than the window's whole first frame.
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists("/dev/nvidia0", error))
        return true;
    for (fs::directory_iterator it("/dev/dri", error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD"))
            return true;
    }
    return false;
#else
    return true;
#endif
}

std::string rendererName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info {};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? std::string(info.name) : std::string();
}

WindowSizes windowSizes(const OpenedWindow& opened)
{
    WindowSizes sizes;
    SDL_GetWindowSize(opened.window, &sizes.width, &sizes.height);
    SDL_GetRendererOutputSize(opened.renderer, &sizes.pixelWidth, &sizes.pixelHeight);
    return sizes;
}

void gatherEvents() { SDL_PumpEvents(); }

}
