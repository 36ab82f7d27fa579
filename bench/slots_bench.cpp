// Figures of the save slots on the real SQLite stores and the real artwork: a save (the
// code written and flushed, then the slot lists refreshed), a slot load with the frame
// that shows it, and the refresh of the twenty slots alone.
#include "app/Qzm1.h"
#include "engine/Shape.h"
#include "platform/FakeAdClient.h"
#include "platform/FakeBrowser.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeDocuments.h"
#include "platform/FakeLocale.h"
#include "platform/FakeFileDrops.h"
#include "platform/FakeWorkingFile.h"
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
#include <thread>

using namespace orv;

namespace {

struct SlotRig {
    enum class Road { IntoEditor, ToStart };
    // A folder given is the saves' of another rig, kept when this one ends.
    explicit SlotRig(std::filesystem::path saves = {}, Road road = Road::IntoEditor)
        // On the disk the build is on, not a memory file system, so a flush costs what it does.
        : folder(saves.empty() ? std::filesystem::current_path() / ("orvandel-slots-bench-" + std::to_string(::getpid())) : saves)
        , ownsFolder(saves.empty())
    {
        std::filesystem::create_directories(folder);
        stores = std::make_unique<platform::SqliteStoreProvider>((folder / "orvandel.db").string(), log);
        services = std::make_unique<platform::Services>(
            platform::Services { assets, *stores, documents, pictures, clipboard, locale, browser, ads, log, clock, drops, working });
        render::installDefaultBackend();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        compositor = std::make_unique<render::Compositor>(renderer);
        compositor->setSoftwareSurface(surface);
        app = std::make_unique<app::qzm1>(*services);
        app->stage().setViewport(640, 960);
        auto& stage = app->stage();
        if (road == Road::ToStart)
            return;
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
        if (ownsFolder)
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
    bool ownsFolder { true };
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
    platform::FakeWorkingFile working;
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

// Twenty filled slots of magoF, each a different hero of the dice (Arg 1 = 1; with 0 the
// slots stay empty, the same road without portraits for reference). Timed from the model
// choice that opens the load screen on them, with the model's files parsed afresh (a new
// run, Arg 0 = 1) or already parsed (back to a model, Arg 0 = 0). Frames are paced at 60 a
// second, as the window's are, each an app frame and a composite, until the screen's slide
// has ended and every portrait shows; the counters are the time until the figure on the
// stage is drawn complete, until all twenty show, and the longest frame meanwhile (medians
// over the iterations, and the worst).
void BM_TwentyPortraitsAfterAModelChoice(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    const bool fresh = state.range(0) == 1;
    const bool filledSlots = state.range(1) == 1;
    auto filled = std::make_unique<SlotRig>();
    {
        engine::TapEvent tap;
        filled->app->stage().tapNode(*filled->app->stage().findPath("telaPropaganda.btnPropagandaSair"));
        filled->settle();
        for (int n = 1; filledSlots && n <= 20; ++n) {
            filled->app->dice().seed(std::uint32_t(n));
            filled->app->dice().roll();
            filled->app->slotFlows().btnSalvarClick(n, tap);
        }
        filled->settle();
    }
    std::vector<double> done, worst, figure;
    for (auto _ : state) {
        std::unique_ptr<SlotRig> rig;
        SlotRig* on = filled.get();
        if (fresh) {
            rig = std::make_unique<SlotRig>(filled->folder, SlotRig::Road::ToStart);
            on = rig.get();
            on->app->stage().tapNode(*on->app->stage().findPath("telaIniciar"));
            on->settle();
        } else {
            // Away to another model and back to the model screen, so the choice rebuilds.
            on->app->mainRoad().buildFigure(catalogue::ModelId::LadinoM);
            on->settle();
            on->app->stage().tapNode(*on->app->stage().findPath("telaCarregar.btnVoltar"));
            on->settle();
        }
        auto& app = *on->app;
        auto start = std::chrono::steady_clock::now();
        app.stage().tapNode(*app.stage().findPath("telaModelos.btnModeloMagoF"));
        double longest = 0, shownAt = 0, figureAt = 0;
        auto shownAll = [&] {
            for (int n = 1; filledSlots && n <= 20; ++n) {
                if (!app.slotPortraits().portrait(n))
                    return false;
            }
            return true;
        };
        auto next = start;
        while (!shownAll() || app.busy()) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            auto f0 = std::chrono::steady_clock::now();
            app.frame(1.0 / 60);
            on->compositor->render(app.stage());
            auto f1 = std::chrono::steady_clock::now();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(f1 - f0).count());
            if (shownAt == 0 && shownAll())
                shownAt = std::chrono::duration<double, std::milli>(f1 - start).count();
            if (figureAt == 0 && app.figure().complete())
                figureAt = std::chrono::duration<double, std::milli>(f1 - start).count();
            if (f0 - start > std::chrono::seconds(10))
                return state.SkipWithError("the screen did not settle");
        }
        done.push_back(shownAt);
        figure.push_back(figureAt);
        worst.push_back(longest);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    if (filledSlots)
        state.counters["all_shown_ms"] = median(done);
    state.counters["figure_drawn_ms"] = median(figure);
    state.counters["longest_frame_ms"] = median(worst);
    state.counters["longest_frame_max_ms"] = *std::max_element(worst.begin(), worst.end());
}
BENCHMARK(BM_TwentyPortraitsAfterAModelChoice)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->Iterations(7);

// A model choice with twenty filled slots of the model (second Arg 1; 0: empty slots),
// its files parsed afresh (a new run, first Arg 1) or already parsed (0): from the tap,
// the app's deliveries as the loop makes them, until the figure on the stage is complete
// and drawn in a frame (the portraits come after it).
void BM_ModelChoiceToCompleteFigureWithSlots(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    const bool fresh = state.range(0) == 1;
    const bool filledSlots = state.range(1) == 1;
    auto filled = std::make_unique<SlotRig>();
    engine::TapEvent tap;
    filled->app->stage().tapNode(*filled->app->stage().findPath("telaPropaganda.btnPropagandaSair"));
    filled->settle();
    for (int n = 1; filledSlots && n <= 20; ++n) {
        filled->app->dice().seed(std::uint32_t(n));
        filled->app->dice().roll();
        filled->app->slotFlows().btnSalvarClick(n, tap);
    }
    filled->settle();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SlotRig> rig;
        SlotRig* on = filled.get();
        if (fresh) {
            rig = std::make_unique<SlotRig>(filled->folder, SlotRig::Road::ToStart);
            on = rig.get();
            on->app->stage().tapNode(*on->app->stage().findPath("telaIniciar"));
            on->settle();
        } else {
            on->app->mainRoad().buildFigure(catalogue::ModelId::LadinoM);
            on->settle();
            on->app->stage().tapNode(*on->app->stage().findPath("telaCarregar.btnVoltar"));
            on->settle();
        }
        auto& app = *on->app;
        state.ResumeTiming();
        app.stage().tapNode(*app.stage().findPath("telaModelos.btnModeloMagoF"));
        while (!app.figure().complete()) {
            app.deliver();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        app.frame(1.0 / 60);
        on->compositor->render(app.stage());
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelChoiceToCompleteFigureWithSlots)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->Iterations(8);

// A save over a filled slot, until its new portrait shows, frames paced as above.
void BM_PortraitAfterASave(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    SlotRig rig;
    rig.app->stage().tapNode(*rig.app->stage().findPath("telaPropaganda.btnPropagandaSair"));
    rig.settle();
    engine::TapEvent tap;
    std::vector<double> times;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        rig.app->dice().seed(seed++);
        rig.app->dice().roll();
        auto start = std::chrono::steady_clock::now();
        rig.app->slotFlows().btnSalvarClick(1, tap);
        auto next = start;
        while (!rig.app->slotPortraits().portrait(1)) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            rig.app->frame(1.0 / 60);
            rig.compositor->render(rig.app->stage());
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        rig.settle();
    }
    std::sort(times.begin(), times.end());
    state.counters["shown_ms"] = times[times.size() / 2];
}
BENCHMARK(BM_PortraitAfterASave)->Unit(benchmark::kMillisecond)->Iterations(15);

}
