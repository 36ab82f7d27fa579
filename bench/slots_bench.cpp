// Figures of the save slots on the real SQLite stores and the real artwork: a save (the
// code written and flushed, then the slot lists refreshed), a slot load with the frame
// that shows it, and the refresh of the twenty slots alone.
#include "app/Qzm1.h"
#include "platform/FakeAdClient.h"
#include "platform/FakeBrowser.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeDocuments.h"
#include "platform/FakeLocale.h"
#include "platform/FakeFileDrops.h"
#include "platform/FakeLog.h"
#include "platform/desktop/DesktopPictures.h"
#include "platform/ManualClock.h"
#include "platform/desktop/SqliteStoreProvider.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Backend.h"
#include "render/Compositor.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>
#include <memory>

using namespace orv;

namespace {

struct SlotRig {
    SlotRig()
        // On the disk the build is on, not a memory file system, so a flush costs what it does.
        : folder(std::filesystem::current_path() / ("orvandel-slots-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
        stores = std::make_unique<platform::SqliteStoreProvider>((folder / "orvandel.db").string(), log);
        services = std::make_unique<platform::Services>(
            platform::Services { assets, *stores, documents, pictures, clipboard, locale, browser, ads, log, clock, drops });
        render::installDefaultBackend();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        compositor = std::make_unique<render::Compositor>(renderer);
        app = std::make_unique<app::qzm1>(*services);
        app->stage().setViewport(640, 960);
        auto& stage = app->stage();
        for (const char* path : { "telaIniciar", "telaModelos.btnModeloMagoF" }) {
            stage.tapNode(*stage.findPath(path));
            settle();
        }
        stage.tapNode(*stage.findPath("telaCarregar.btnNovo"));
        settle();
    }
    ~SlotRig()
    {
        app.reset();
        compositor.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void settle()
    {
        for (int i = 0; i < 2000 && app->busy(); ++i) {
            assets.finishAll();
            app->frame(1.0 / 60);
            compositor->render(app->stage());
        }
    }

    std::filesystem::path folder;
    platform::FakeLog log;
    platform::SvgAssetLoader assets { ORVANDEL_ASSETS_DIR, log };
    std::unique_ptr<platform::SqliteStoreProvider> stores;
    platform::FakeDocuments documents;
    platform::DesktopPictures pictures;
    platform::FakeClipboard clipboard;
    platform::FakeLocale locale { "en" };
    platform::FakeBrowser browser;
    platform::FakeAdClient ads;
    platform::ManualClock clock;
    platform::FakeFileDrops drops;
    std::unique_ptr<platform::Services> services;
    SDL_Surface* surface { nullptr };
    SDL_Renderer* renderer { nullptr };
    std::unique_ptr<render::Compositor> compositor;
    std::unique_ptr<app::qzm1> app;
};

bool haveAssets() { return std::filesystem::exists(std::string(ORVANDEL_ASSETS_DIR) + "/cenario.svg"); }

void BM_SaveSlot(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    SlotRig rig;
    engine::TapEvent tap;
    int n = 0;
    for (auto _ : state)
        rig.app->slotFlows().btnSalvarClick(n++ % 20 + 1, tap);
    state.counters["saved"] = rig.stores->open("slotMagoF1").get("savedScore").has_value();
    state.counters["model"] = rig.app->state().model().has_value();
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_LoadSlotAndItsFrame(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    SlotRig rig;
    engine::TapEvent tap;
    rig.app->slotFlows().btnSalvarClick(1, tap);
    for (auto _ : state) {
        rig.app->slotFlows().btnCarregarClick(1, tap);
        rig.app->frame(1.0 / 60);
        rig.compositor->render(rig.app->stage());
    }
}
BENCHMARK(BM_LoadSlotAndItsFrame)->Unit(benchmark::kMillisecond);

void BM_RefreshTwentySlots(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    SlotRig rig;
    engine::TapEvent tap;
    for (int n = 1; n <= 20; ++n)
        rig.app->slotFlows().btnSalvarClick(n, tap);
    for (auto _ : state)
        rig.app->slots().verificaLoad();
}
BENCHMARK(BM_RefreshTwentySlots)->Unit(benchmark::kMicrosecond);

// The frames of the menu's slide down and back, drawn by the compositor: the median and
// the slowest frame of each slide.
void BM_MenuSlideFrames(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    SlotRig rig;
    rig.app->stage().tapNode(*rig.app->stage().findPath("telaPropaganda.btnPropagandaSair"));
    rig.settle();
    std::vector<double> frames;
    bool open = false;
    for (auto _ : state) {
        auto& stage = rig.app->stage();
        stage.tapNode(*stage.findPath(open ? "btnMenuFechar" : "btnMenuAbrir"));
        open = !open;
        for (int i = 0; i < 46; ++i) {
            auto start = std::chrono::steady_clock::now();
            rig.app->frame(1.0 / 60);
            rig.compositor->render(stage);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["worst_ms"] = frames.back();
}
BENCHMARK(BM_MenuSlideFrames)->Unit(benchmark::kMillisecond)->Iterations(8);

}
