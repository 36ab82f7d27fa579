// The desktop program's start. It opens the window with SDL alone and shows the picture of
// the first frame that an earlier run left, while the app's module (DesktopApp.h), with
// cairo, pango, librsvg and SQLite behind it, loads and builds on a thread of its own.
// Input waits in SDL's queue until the app is up; then the app takes over the window.
#include "DesktopApp.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/LaunchImage.h"
#include "platform/desktop/SdlLocale.h"
#include "platform/desktop/WindowOpening.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#ifndef ORVANDEL_APP_MODULE
#define ORVANDEL_APP_MODULE "liborvandel-app.so"
#endif

namespace {

using namespace orv;

// The module ships beside the executable.
std::string moduleFile()
{
    std::string folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    return folder + ORVANDEL_APP_MODULE;
}

std::unique_ptr<DesktopApp> loadApp(const std::string& file)
{
    // Kept loaded for the rest of the process: the app's objects and statics live in it.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw std::runtime_error(std::string("cannot load the app: ") + dlerror());
    auto* build = reinterpret_cast<BuildDesktopApp*>(dlsym(module, kBuildDesktopApp));
    if (!build)
        throw std::runtime_error(file + " is not the app's module");
    std::string error;
    std::unique_ptr<DesktopApp> app(build(error));
    if (!app)
        throw std::runtime_error(error);
    return app;
}

// The picture that the app wrote of its first frame under this launch's key, shown; the
// checksum of what was shown, or nothing when there was none to show.
std::optional<std::uint64_t> showLaunchImage(const std::string& file, const platform::OpenedWindow& window,
    const platform::LaunchImage::Key& key)
{
    auto image = platform::LaunchImage::read(file, key);
    if (!image || !image->show(window))
        return std::nullopt;
    return image->sum;
}

}

int main()
{
    platform::OpenedWindow window;
    int status = 0;
    try {
        std::string module = moduleFile();
        // Only looked for: the app's module makes its folders once a window is open.
        std::string folder = platform::locateFolders().cache;
        std::string imageFile = folder.empty() ? std::string() : folder + platform::LaunchImage::kFileName;
        std::error_code error;
        bool pictured = !imageFile.empty() && std::filesystem::exists(imageFile, error);
        // The module maps some forty libraries as it loads, which slows the window's opening
        // and the picture's reading beside it about as much as it saves: with a picture to
        // show, it starts once the picture is up; without one, at once, so that the window
        // opens while the app builds.
        std::future<std::unique_ptr<DesktopApp>> loading;
        auto load = [&] { loading = std::async(std::launch::async, loadApp, module); };
        // Without a display the launcher ends here, before the app has made anything.
        platform::startVideo();
        if (!pictured)
            load();
        window = platform::openWindow({});
        DesktopApp::Launch launch { platform::LaunchImage::keyOf(window, platform::LaunchImage::buildOf(module), platform::SdlLocale().languageCode()), {} };
        if (pictured) {
            launch.shown = showLaunchImage(imageFile, window, launch.key);
            load();
        }
        std::unique_ptr<DesktopApp> app = platform::awaitHoldingInput(loading);
        app->run(std::exchange(window, {}), launch);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Orvandel cannot start: %s\n", e.what());
        status = 1;
    }
    platform::closeWindow(window);
    return status;
}
