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
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef ORVANDEL_APP_MODULE
#define ORVANDEL_APP_MODULE "liborvandel-app.so"
#endif
// Where an installed tree keeps the module, from the launcher's folder.
#ifndef ORVANDEL_MODULE_FROM_BIN
#define ORVANDEL_MODULE_FROM_BIN "../lib/orvandel"
#endif
#ifndef ORVANDEL_VERSION
#define ORVANDEL_VERSION "0"
#endif
#ifndef ORVANDEL_APP_ID
#define ORVANDEL_APP_ID "orvandel"
#endif

namespace {

using namespace orv;

// The module: beside the launcher in a build, in lib/orvandel of an installed tree. The
// launcher's folder is that of the program file itself (symbolic links followed), so an
// installed tree works wherever it is moved and through a link to the launcher.
std::string moduleFile()
{
    std::string folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    std::vector<std::string> candidates { folder + ORVANDEL_APP_MODULE, folder + ORVANDEL_MODULE_FROM_BIN "/" ORVANDEL_APP_MODULE };
    std::error_code error;
    for (const std::string& file : candidates) {
        if (std::filesystem::is_regular_file(file, error))
            return std::filesystem::path(file).lexically_normal().string();
    }
    throw std::runtime_error("cannot load the app: " ORVANDEL_APP_MODULE " is neither in " + folder + " nor in "
        + std::filesystem::path(folder + ORVANDEL_MODULE_FROM_BIN).lexically_normal().string());
}

constexpr const char* kUsage = "Usage: orvandel [OPTION]...\n"
                               "Makes and dresses heroes: pick a model, dress it, tint it, save it and share it.\n"
                               "\n"
                               "  --art DIR    draw with the artwork of DIR layered over the built-in art: each file\n"
                               "               in DIR (laid out as the built-in itens/ folder) replaces the built-in\n"
                               "               one of the same name; ORVANDEL_ART=DIR does the same\n"
                               "  --help       show this help and exit\n"
                               "  --version    show the version and exit\n";

// What the command line asks for: a run (with the art folder, if any, in ORVANDEL_ART for
// the module), or an exit status when it was answered here or is wrong.
std::optional<int> readOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string art;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("Orvandel %s (%s)\n", ORVANDEL_VERSION, ORVANDEL_APP_ID);
            return 0;
        }
        if (arg == "--art") {
            if (i + 1 == argc) {
                std::fputs("orvandel: --art needs a folder\nTry 'orvandel --help'.\n", stderr);
                return 2;
            }
            art = argv[++i];
        } else if (arg.starts_with("--art=")) {
            art = std::string(arg.substr(6));
        } else {
            std::fprintf(stderr, "orvandel: %s '%s'\nTry 'orvandel --help'.\n",
                arg.starts_with("-") ? "unknown option" : "unexpected argument", argv[i]);
            return 2;
        }
        std::error_code error;
        if (!std::filesystem::is_directory(art, error)) {
            std::fprintf(stderr, "orvandel: --art %s: no such folder\n", art.c_str());
            return 2;
        }
        // Before any thread starts: the module reads it as it builds the asset loader.
        setenv("ORVANDEL_ART", std::filesystem::absolute(art, error).lexically_normal().c_str(), 1);
    }
    return std::nullopt;
}

// The build part of the launch image's key: the module's, and the art folder laid over the
// built-in art when there is one, whose pictures are another app's first frame.
std::string buildKey(const std::string& module)
{
    std::string build = platform::LaunchImage::buildOf(module);
    const char* art = std::getenv("ORVANDEL_ART");
    if (art && *art)
        build += std::string(" art ") + art;
    return build;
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

int main(int argc, char** argv)
{
    if (auto status = readOptions(argc, argv))
        return *status;
    // The window's class, which the desktop entry names, so that the desktop ties the window
    // to its entry and icon.
    setenv("SDL_VIDEO_X11_WMCLASS", ORVANDEL_APP_ID, 0);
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
        DesktopApp::Launch launch { platform::LaunchImage::keyOf(window, buildKey(module), platform::SdlLocale().languageCode()), {} };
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
