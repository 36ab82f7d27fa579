// Figures of the real app in a real window: the desktop window with the renderer it
// chooses, the SVG loader on the generated artwork, SQLite stores in a fresh folder. It
// taps through the app as a user would and prints one line of figures per step; the
// script scripts/measure-speed.sh runs it pinned to two cores under Xvfb.
//
//   orvandel-window-figures memory   resident memory after six models, then after all 49
//                                    groups of one model, twice over (it should stay flat)
//   orvandel-window-figures zoom     the frames of the first head zoom of a fresh figure
//                                    and of the zooms after it (render and present each)
//   orvandel-window-figures zoom app-thread
//                                    the same with every raster made on the app thread,
//                                    as without the compositor's raster worker
//   orvandel-window-figures tint     colour picks on the skin, each to its frame drawn and shown
//   orvandel-window-figures grid     the hair's list of thumbnails: its opening up to every
//                                    tile in and settled, then the frames of a scroll through it
//   orvandel-window-figures tintgrid the largest grid of the art (most variants, then most
//                                    layers) tinted: the first pick, whose tiles are dressed
//                                    over a few frames, then picks each to its frame shown
//
// Options after the mode: --size WIDTHxHEIGHT opens the window at that size (480 x 720
// unless told), --art FOLDER loads the artwork from there (the generated one unless told).
// The stage is fitted to the window as the app's own loop fits it.
#include "app/Qzm1.h"
#include "catalogue/Catalogue.h"
#include "platform/FakeBrowser.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeDocuments.h"
#include "platform/FakeLocale.h"
#include "platform/FakeFileDrops.h"
#include "platform/FakeWorkingFile.h"
#include "platform/FakeLog.h"
#include "platform/desktop/DesktopAdClient.h"
#include "platform/desktop/DesktopPictures.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/SqliteStoreProvider.h"
#include "platform/desktop/SteadyClock.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Backend.h"
#include "ui/ColorPicker.h"
#include "ui/TileList.h"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef ORVANDEL_ASSETS_DIR
#define ORVANDEL_ASSETS_DIR "itens"
#endif

using namespace orv;

namespace {

double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

struct Options {
    std::string mode;
    bool appThread { false };
    int width { 480 };
    int height { 720 };
    std::string art { ORVANDEL_ASSETS_DIR };
};

platform::WindowOptions windowOptions(const Options& options)
{
    platform::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    return w;
}

struct Run {
    Run(const std::string& folder, const Options& options)
        : window(windowOptions(options))
        , assets(options.art, log)
        , stores(folder + "/stores.db", log)
    {
        ads.setHost(app.stage().overlay(), app.stage().designSize().width, app.stage().designSize().height);
        // As the window's loop does before its first frame; resizes come as events.
        window.updateViewport(app.stage());
    }

    // Frames as the window's loop runs them, until nothing moves, waits or refines;
    // false when it still did after 3000 frames or 20 seconds.
    bool settle(std::vector<double>* frameMs = nullptr)
    {
        const auto began = std::chrono::steady_clock::now();
        int slow = 0;
        for (int i = 0; i < 3000 && std::chrono::steady_clock::now() - began < std::chrono::seconds(20); ++i) {
            auto start = std::chrono::steady_clock::now();
            app.frame(1.0 / 60);
            window.present(app.stage());
            if (frameMs) {
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                frameMs->push_back(ms);
                // The first slow ones with what the compositor did in them.
                if (ms > 1000.0 / 60 && ++slow <= 8) {
                    const auto& f = window.compositor().lastFrame();
                    std::printf("{\"slow_frame\":%zu,\"ms\":%.1f,\"moving\":%d,\"rasterised\":%d,\"stretched\":%d,\"composed\":%d,\"flattened\":%d,\"leaves\":%d,\"requested\":%d,\"landed\":%d}\n",
                        frameMs->size() - 1, ms, int(app.stage().needsFrame()), f.rasterised, f.stretched, f.composed, f.flattened, f.leaves, f.requested, f.landed);
                }
            }
            SDL_Event event;
            while (SDL_PollEvent(&event))
                window.handleEvent(app.stage(), event);
            if (!app.busy() && !app.stage().needsFrame() && !window.compositor().refining()) {
                // Where the window's loop would go to sleep.
                window.idle();
                return true;
            }
        }
        std::printf("{\"unsettled_after_seconds\":%.1f,\"slow_frames\":%d}\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), slow);
        return false;
    }
    void tap(const std::string& path)
    {
        if (engine::Node* node = app.stage().findPath(path))
            app.stage().tapNode(*node);
        else
            std::fprintf(stderr, "no element %s\n", path.c_str());
    }
    void toEditor(const char* modelButton)
    {
        tap(std::string("telaModelos.") + modelButton);
        settle();
        tap("telaCarregar.btnNovo");
        settle();
        tap("telaPropaganda.btnPropagandaSair");
        settle();
    }
    // From the start screen into the editor with the female wizard; the house
    // interstitial that entering it shows is closed, as a user would, so that the whole
    // figure shows.
    void fromStartToEditor()
    {
        tap("telaIniciar");
        settle();
        toEditor("btnModeloMagoF");
        if (app.stage().findPath("houseInterstitial.closeButton")) {
            tap("houseInterstitial.closeButton");
            settle();
        }
    }

    platform::DesktopWindow window;
    platform::FakeLog log;
    platform::SvgAssetLoader assets;
    platform::SqliteStoreProvider stores;
    platform::FakeDocuments documents;
    platform::DesktopPictures pictures;
    platform::FakeClipboard clipboard;
    platform::FakeLocale locale;
    platform::FakeBrowser browser;
    platform::DesktopAdClient ads { log, &browser, {} };
    platform::SteadyClock clock;
    platform::FakeFileDrops drops;
    platform::FakeWorkingFile working;
    platform::Services services { assets, stores, documents, pictures, clipboard, locale, browser, ads, log, clock, drops, working };
    app::qzm1 app { services };
};

const char* const kModels[] = { "btnModeloGuerreiroM", "btnModeloGuerreiroF", "btnModeloMagoM", "btnModeloMagoF", "btnModeloLadinoM", "btnModeloLadinoF" };

void openEveryGroup(Run& run)
{
    for (const auto& group : catalogue::groups()) {
        run.tap("menuGrupos.grupos." + std::string(group.button));
        run.settle();
        run.tap("btnItens");
        run.settle();
    }
}

int memory(Run& run)
{
    run.tap("telaIniciar");
    run.settle();
    std::printf("{\"step\":\"start\",\"renderer\":\"%s\",\"rss_mib\":%.1f}\n", run.window.rendererName().c_str(), residentMiB());
    for (const char* model : kModels) {
        run.tap(std::string("telaModelos.") + model);
        run.settle();
        run.tap("telaCarregar.btnVoltar");
        run.settle();
    }
    std::printf("{\"step\":\"six models\",\"rss_mib\":%.1f,\"textures_mib\":%.1f}\n", residentMiB(), run.window.compositor().textures().bytes() / 1048576.0);
    run.toEditor("btnModeloMagoF");
    for (int pass = 1; pass <= 3; ++pass) {
        openEveryGroup(run);
        std::printf("{\"step\":\"49 groups, pass %d\",\"rss_mib\":%.1f,\"textures_mib\":%.1f}\n", pass, residentMiB(),
            run.window.compositor().textures().bytes() / 1048576.0);
    }
    return 0;
}

void printFrames(const char* step, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("{\"step\":\"%s\",\"frames\":%zu,\"median_ms\":%.2f,\"max_ms\":%.2f,\"over_16_7\":%ld,\"first_ms\":[", step, ms.size(), sorted[sorted.size() / 2],
        sorted.back(), long(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 1000.0 / 60; })));
    for (std::size_t i = 0; i < std::min<std::size_t>(ms.size(), 6); ++i)
        std::printf("%s%.1f", i ? "," : "", ms[i]);
    std::printf("]}\n");
}

int zoom(Run& run, bool appThread)
{
    if (appThread)
        run.window.compositor().setRasterWorker(nullptr);
    run.fromStartToEditor();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(run.window.renderer(), &w, &h);
    run.settle();
    std::printf("{\"step\":\"editor\",\"renderer\":\"%s\",\"rasters\":\"%s\",\"window\":[%d,%d],\"leaves\":%d}\n", run.window.rendererName().c_str(),
        appThread ? "app thread" : "worker", w, h, run.window.compositor().lastFrame().leaves);
    std::vector<double> first;
    run.app.zoom().zoomIn();
    run.settle(&first);
    printFrames("first zoom in of a fresh figure", first);
    std::vector<double> later;
    for (int i = 0; i < 4; ++i) {
        run.app.zoom().zoomOut();
        run.settle(&later);
        run.app.zoom().zoomIn();
        run.settle(&later);
    }
    printFrames("later zooms", later);
    // The window's own loop for two seconds after the zooms: the CPU it takes (every
    // thread's) and the frames it draws, where a settled window should take none.
    auto cpuSeconds = [] {
        timespec t {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    SDL_InitSubSystem(SDL_INIT_TIMER);
    SDL_TimerID timer = SDL_AddTimer(
        2000,
        [](Uint32, void*) -> Uint32 {
            SDL_Event quit {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return 0;
        },
        nullptr);
    int drawn = 0;
    double cpu = cpuSeconds();
    auto wall = std::chrono::steady_clock::now();
    run.window.run(run.app.stage(), [&](double) { ++drawn; }, [&] { return run.app.busy(); });
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    cpu = cpuSeconds() - cpu;
    SDL_RemoveTimer(timer);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    std::printf("{\"step\":\"idle after the zooms\",\"seconds\":%.2f,\"cpu_share\":%.3f,\"wakes\":%d,\"rss_mib\":%.1f,\"textures_mib\":%.1f}\n", wallSeconds,
        cpu / wallSeconds, drawn, residentMiB(), run.window.compositor().textures().bytes() / 1048576.0);
    return 0;
}

// Colour picks on the skin (its seven layers and the eyebrows' second slot) in the real
// window, each up to its frame drawn, and up to that frame shown (presented).
int tint(Run& run)
{
    run.fromStartToEditor();
    run.tap("menuGrupos.grupos.btnPele");
    run.settle();
    auto& picker = dynamic_cast<ui::ColorPicker&>(*run.app.stage().findPath("controles.colorPicker1"));
    const engine::Rgb colours[] = { 0xF5DCC2, 0xC4A27C, 0x9A5232 };
    std::vector<double> drawn, shown;
    for (int i = 0; i < 3 + 300; ++i) {
        auto start = std::chrono::steady_clock::now();
        picker.setSelectedColor(colours[i % 3]);
        picker.onChange(colours[i % 3]);
        run.window.compositor().render(run.app.stage());
        auto rendered = std::chrono::steady_clock::now();
        run.window.show();
        auto presented = std::chrono::steady_clock::now();
        // The first of each colour draws the picker's own swatch face.
        if (i < 3)
            continue;
        drawn.push_back(std::chrono::duration<double, std::milli>(rendered - start).count());
        shown.push_back(std::chrono::duration<double, std::milli>(presented - start).count());
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(run.window.renderer(), &w, &h);
    std::printf("{\"step\":\"editor\",\"renderer\":\"%s\",\"window\":[%d,%d],\"redrawn_share\":%.3f,\"rectangles\":%d,\"own_copies\":%d,\"leaves\":%d}\n",
        run.window.rendererName().c_str(), w, h, double(run.window.compositor().lastFrame().redrawnPixels) / (double(w) * h),
        run.window.compositor().lastFrame().damageRects, run.window.compositor().lastFrame().ownCopies, run.window.compositor().lastFrame().leaves);
    printFrames("a skin pick to its frame drawn", drawn);
    printFrames("a skin pick to its frame shown", shown);
    return 0;
}

// The hair group opened from the editor up to every tile in and nothing moving, then a
// scroll down the list and back by the wheel, a notch a frame.
int grid(Run& run)
{
    run.fromStartToEditor();
    const double before = residentMiB();
    auto start = std::chrono::steady_clock::now();
    run.tap("menuGrupos.grupos.btnCabelo");
    std::vector<double> opening;
    run.settle(&opening);
    const double openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::Node* list = run.app.stage().findPath("menuInserir.tileItens");
    if (!list) {
        std::fprintf(stderr, "no tile list\n");
        return 1;
    }
    int tiles = 0;
    if (auto* tileList = dynamic_cast<ui::TileList*>(list))
        tiles = tileList->itemCount();
    std::printf("{\"step\":\"hair list open to settled\",\"tiles\":%d,\"ms\":%.1f,\"frames\":%zu,\"rss_mib\":%.1f,\"rss_before_mib\":%.1f}\n", tiles, openMs,
        opening.size(), residentMiB(), before);
    engine::Rect box = list->worldTransform().mapRect(list->localBounds());
    engine::Point at { box.x + box.width / 2, box.y + box.height / 2 };
    std::vector<double> scroll;
    for (int i = 0; i < 120; ++i) {
        auto frame = std::chrono::steady_clock::now();
        run.app.stage().wheel(at, 0, i < 60 ? 40 : -40);
        run.app.frame(1.0 / 60);
        run.window.present(run.app.stage());
        scroll.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame).count());
    }
    printFrames("scroll frames, a wheel notch each", scroll);
    run.settle();
    return 0;
}

// The largest grid of the male wizard's groups tinted in the real window: the first pick
// (the tiles dressed in the tints over the frames after it) up to nothing moving, then
// picks in turn on the first picker, each with its frame run, drawn and shown.
int tintGrid(Run& run)
{
    run.tap("telaIniciar");
    run.settle();
    run.toEditor("btnModeloMagoM");
    if (run.app.stage().findPath("houseInterstitial.closeButton")) {
        run.tap("houseInterstitial.closeButton");
        run.settle();
    }
    // The group whose grid has the most tiles, and of those the one driving most layers.
    const catalogue::GroupInfo* largest = nullptr;
    int most = 0;
    auto* tiles = dynamic_cast<ui::TileList*>(run.app.stage().findPath("menuInserir.tileItens"));
    if (!tiles)
        return 1;
    for (const auto& group : catalogue::groups()) {
        if (group.group == catalogue::GroupId::Cenario)
            continue;
        run.tap("menuGrupos.grupos." + std::string(group.button));
        run.settle();
        int n = tiles->itemCount();
        if (n > most || (n == most && largest && group.drives.size() > largest->drives.size()))
            most = n, largest = &group;
        run.tap("btnItens");
        run.settle();
    }
    if (!largest)
        return 1;
    run.tap("menuGrupos.grupos." + std::string(largest->button));
    run.settle();
    const double before = residentMiB();
    auto& picker = dynamic_cast<ui::ColorPicker&>(*run.app.stage().findPath("controles.colorPicker1"));
    auto pick = [&](engine::Rgb colour) {
        picker.setSelectedColor(colour);
        picker.onChange(colour);
    };
    std::vector<double> first;
    auto start = std::chrono::steady_clock::now();
    pick(0x2E6FD0);
    run.settle(&first);
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int dressed = 0;
    for (int i = 0; i < tiles->itemCount(); ++i)
        dressed += tiles->itemAt(i)->child("tinta") != nullptr;
    std::printf("{\"step\":\"largest grid\",\"group\":\"%s\",\"tiles\":%d,\"tinted_tiles\":%d,\"layers\":%zu,\"renderer\":\"%s\",\"first_pick_to_settled_ms\":%.1f,\"rss_before_mib\":%.1f,\"rss_mib\":%.1f,\"textures_mib\":%.1f}\n",
        std::string(largest->id).c_str(), most, dressed, largest->drives.size(), run.window.rendererName().c_str(), firstMs, before, residentMiB(),
        run.window.compositor().textures().bytes() / 1048576.0);
    printFrames("first pick on the untinted grid, its frames", first);
    const engine::Rgb colours[] = { 0xC03030, 0x30A040, 0xE0C060 };
    std::vector<double> shown;
    for (int i = 0; i < 3 + 300; ++i) {
        auto frame = std::chrono::steady_clock::now();
        pick(colours[i % 3]);
        run.app.frame(1.0 / 60);
        run.window.present(run.app.stage());
        // The first of each colour draws the picker's own swatch face.
        if (i >= 3)
            shown.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame).count());
    }
    run.settle();
    printFrames("a pick on the tinted grid to its frame shown", shown);
    std::printf("{\"step\":\"after the picks\",\"rss_mib\":%.1f,\"textures_mib\":%.1f,\"rasterised_last_frame\":%d}\n", residentMiB(),
        run.window.compositor().textures().bytes() / 1048576.0, run.window.compositor().lastFrame().rasterised);
    return 0;
}

bool parse(int argc, char** argv, Options& options)
{
    if (argc < 2)
        return false;
    options.mode = argv[1];
    if (options.mode != "memory" && options.mode != "zoom" && options.mode != "tint" && options.mode != "grid" && options.mode != "tintgrid")
        return false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "app-thread" && options.mode == "zoom") {
            options.appThread = true;
        } else if (arg == "--size" && i + 1 < argc) {
            char x = 0;
            char rest = 0;
            if (std::sscanf(argv[++i], "%d%c%d%c", &options.width, &x, &options.height, &rest) != 3 || (x != 'x' && x != 'X') || options.width <= 0
                || options.height <= 0)
                return false;
        } else if (arg == "--art" && i + 1 < argc) {
            options.art = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

}

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: orvandel-window-figures memory | zoom [app-thread] | tint | grid | tintgrid [--size WIDTHxHEIGHT] [--art FOLDER]\n");
        return 2;
    }
    if (!std::filesystem::exists(std::filesystem::path(options.art) / "cenario.svg")) {
        std::fprintf(stderr, "no artwork in %s\n", options.art.c_str());
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "orvandel-figures-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    int result = 0;
    try {
        render::installDefaultBackend();
        Run run(pattern, options);
        result = options.mode == "memory" ? memory(run)
            : options.mode == "tint"      ? tint(run)
            : options.mode == "grid"      ? grid(run)
            : options.mode == "tintgrid"  ? tintGrid(run)
                                          : zoom(run, options.appThread);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot run: %s\n", e.what());
        result = 1;
    }
    std::filesystem::remove_all(pattern);
    return result;
}
