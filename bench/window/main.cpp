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

#include <SDL.h>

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

struct Run {
    explicit Run(const std::string& folder)
        : stores(folder + "/stores.db", log)
    {
        ads.setHost(app.stage().overlay(), 640, 960);
    }

    // Frames as the window's loop runs them, until nothing moves, waits or refines.
    void settle(std::vector<double>* frameMs = nullptr)
    {
        for (int i = 0; i < 3000; ++i) {
            auto start = std::chrono::steady_clock::now();
            app.frame(1.0 / 60);
            window.present(app.stage());
            if (frameMs) {
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                frameMs->push_back(ms);
                // The slow ones with what the compositor did in them.
                if (ms > 1000.0 / 60) {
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
                return;
            }
        }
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
    platform::SvgAssetLoader assets { ORVANDEL_ASSETS_DIR, log };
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
    std::printf("{\"step\":\"editor\",\"renderer\":\"%s\",\"rasters\":\"%s\"}\n", run.window.rendererName().c_str(), appThread ? "app thread" : "worker");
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

}

int main(int argc, char** argv)
{
    std::string what = argc > 1 ? argv[1] : "";
    const bool appThread = argc > 2 && std::string(argv[2]) == "app-thread";
    if ((what != "memory" && what != "zoom" && what != "tint") || (argc > 2 && !appThread)) {
        std::fprintf(stderr, "usage: orvandel-window-figures memory | zoom [app-thread] | tint\n");
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "orvandel-figures-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    int result = 0;
    try {
        render::installDefaultBackend();
        Run run(pattern);
        result = what == "memory" ? memory(run) : what == "tint" ? tint(run) : zoom(run, appThread);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot run: %s\n", e.what());
        result = 1;
    }
    std::filesystem::remove_all(pattern);
    return result;
}
