// Figures of the whole app on the real asset loader, the real artwork and the SDL
// compositor drawing into a software render target of 640 x 960, with the real documents
// folder in a private temporary folder.
#include "BenchFolder.h"
#include "app/Qzm1.h"
#include "catalogue/Catalogue.h"
#include "platform/FakeAdClient.h"
#include "platform/FakeBrowser.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeLocale.h"
#include "platform/FakeFileDrops.h"
#include "platform/FakeWorkingFile.h"
#include "platform/FakeLog.h"
#include "platform/FakeStoreProvider.h"
#include "platform/ManualClock.h"
#include "platform/desktop/DesktopDocuments.h"
#include "platform/desktop/DesktopPictures.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Backend.h"
#include "render/Compositor.h"
#include "render/Offscreen.h"
#include "render/Png.h"
#include "ui/Button.h"
#include "ui/ColorPicker.h"
#include "ui/TextInput.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

using namespace orv;

namespace {

bool haveAssets() { return std::filesystem::exists(std::string(ORVANDEL_ASSETS_DIR) + "/cenario.svg"); }

// The app with its services and a software-rendered target of the design size.
struct Rig {
    Rig()
    {
        render::installDefaultBackend();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        compositor = std::make_unique<render::Compositor>(renderer);
        compositor->setSoftwareSurface(surface);
        app = std::make_unique<app::qzm1>(services);
        app->stage().setViewport(640, 960);
    }
    ~Rig()
    {
        app.reset();
        compositor.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void frame(double dt = 1.0 / 60)
    {
        app->frame(dt);
        compositor->render(app->stage());
    }
    void settle()
    {
        for (int i = 0; i < 2000 && app->busy(); ++i) {
            assets.finishAll();
            frame();
        }
    }
    void tap(const std::string& path) { app->stage().tapNode(*app->stage().findPath(path)); }
    void toEditor(const char* modelButton = "btnModeloMagoF")
    {
        tap("telaIniciar");
        tap(std::string("telaModelos.") + modelButton);
        settle();
        tap("telaCarregar.btnNovo");
        tap("telaPropaganda.btnPropagandaSair");
        settle();
    }

    platform::FakeLog log;
    platform::SvgAssetLoader assets { ORVANDEL_ASSETS_DIR, log };
    platform::FakeStoreProvider stores;
    bench::BenchFolder folder;
    platform::DesktopDocuments documents { log, folder / "Documents" };
    platform::DesktopPictures pictures;
    platform::FakeClipboard clipboard;
    platform::FakeLocale locale;
    platform::FakeBrowser browser;
    platform::FakeAdClient ads;
    platform::ManualClock clock;
    platform::FakeFileDrops drops;
    platform::FakeWorkingFile working;
    platform::Services services { assets, stores, documents, pictures, clipboard, locale, browser, ads, log, clock, drops, working };
    SDL_Surface* surface { nullptr };
    SDL_Renderer* renderer { nullptr };
    std::unique_ptr<render::Compositor> compositor;
    std::unique_ptr<app::qzm1> app;
};

void BM_StartUpToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        Rig rig;
        rig.frame(0);
        state.PauseTiming();
        rig.assets.finishAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ModelChoiceToCompleteFigure(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.tap("telaIniciar");
    rig.settle();
    const char* buttons[] = { "btnModeloGuerreiroM", "btnModeloGuerreiroF", "btnModeloMagoM", "btnModeloMagoF",
        "btnModeloLadinoM", "btnModeloLadinoF" };
    int i = 0;
    for (auto _ : state) {
        rig.tap(std::string("telaModelos.") + buttons[i++ % 6]);
        rig.assets.finishAll();
        rig.frame();
        state.PauseTiming();
        rig.tap("telaCarregar.btnVoltar");
        rig.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelChoiceToCompleteFigure)->Unit(benchmark::kMillisecond)->Iterations(12);

// One frame of the start screen's slide (the main road's first step).
void BM_SlideFrame(benchmark::State& state)
{
    Rig rig;
    // One whole slide first, so the timed frames find every leaf rasterised, as a user's do.
    rig.tap("telaIniciar");
    for (int i = 0; i < 50; ++i)
        rig.frame();
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 45 == 0)
            rig.tap("telaIniciar");
        rig.frame();
    }
    state.counters["leaves"] = rig.compositor->lastFrame().leaves;
    state.counters["covered"] = rig.compositor->lastFrame().covered;
}
BENCHMARK(BM_SlideFrame)->Unit(benchmark::kMillisecond)->ComputeStatistics("median", [](const std::vector<double>& v) {
    std::vector<double> s(v);
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
});

// One frame while the stage zooms to the head with the 54 layers on it.
void BM_ZoomFrame(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 45 == 0) {
            if (rig.app->state().tamanhoPalco == catalogue::ZoomState::Corpo)
                rig.app->zoom().zoomIn();
            else
                rig.app->zoom().zoomOut();
        }
        rig.frame();
    }
    auto& stats = rig.compositor->lastFrame();
    state.counters["leaves"] = stats.leaves;
    state.counters["rasterised"] = stats.rasterised;
    state.counters["stretched"] = stats.stretched;
    state.counters["covered"] = stats.covered;
    state.counters["flattened"] = stats.flattened;
    state.counters["composed"] = stats.composed;
}
BENCHMARK(BM_ZoomFrame)->Unit(benchmark::kMillisecond);

// Opening the hair group (its thumbnails loaded once per variant) until the grid is full.
void BM_OpenGroupToCompleteGrid(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    for (auto _ : state) {
        rig.tap("menuGrupos.grupos.btnCabelo");
        while (rig.app->itemBrowser().listLoading()) {
            rig.assets.finishAll();
        }
        rig.frame();
        state.PauseTiming();
        rig.tap("btnItens");
        rig.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGroupToCompleteGrid)->Unit(benchmark::kMillisecond)->Iterations(10);

// A pick that tints the skin's seven layers, up to the next frame being drawn.
void BM_TintPickToFrame(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    rig.tap("menuGrupos.grupos.btnPele");
    rig.settle();
    auto& picker = dynamic_cast<ui::ColorPicker&>(*rig.app->stage().findPath("controles.colorPicker1"));
    const char* colours[] = { "F5DCC2", "C4A27C", "9A5232" };
    int i = 0;
    for (auto _ : state) {
        // Typed and confirmed, as a user does; the palette's own drawing is set up first.
        state.PauseTiming();
        picker.open();
        picker.hexField()->setText(colours[i++ % 3]);
        rig.frame(0);
        state.ResumeTiming();
        rig.app->stage().tapNode(*picker.okButton());
        rig.frame(0);
    }
    state.counters["rasterised_last_frame"] = rig.compositor->lastFrame().rasterised;
    state.counters["redrawn_share"] = double(rig.compositor->lastFrame().redrawnPixels) / (640.0 * 960.0);
}
BENCHMARK(BM_TintPickToFrame)->Unit(benchmark::kMicrosecond);

// The change event of a pick on the skin (seven layers and the eyebrows' second slot),
// then the next frame drawn: tints are colour modulation of cached masks, so nothing is
// rasterised. Range 0 times the handler alone, 1 the handler and the frame, 2 the same
// with every texture copied by SDL's own blits.
void BM_SkinTintChange(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    rig.tap("menuGrupos.grupos.btnPele");
    rig.settle();
    auto& picker = dynamic_cast<ui::ColorPicker&>(*rig.app->stage().findPath("controles.colorPicker1"));
    const engine::Rgb colours[] = { 0xF5DCC2, 0xC4A27C, 0x9A5232 };
    // Every colour once, so the picker's own swatch face is drawn before timing.
    for (auto c : colours) {
        picker.setSelectedColor(c);
        picker.onChange(c);
        rig.frame(0);
    }
    bool drawFrame = state.range(0) >= 1;
    if (state.range(0) == 2)
        rig.compositor->setSoftwareSurface(nullptr);
    int i = 0;
    for (auto _ : state) {
        picker.setSelectedColor(colours[i % 3]);
        picker.onChange(colours[i++ % 3]);
        if (drawFrame)
            rig.compositor->render(rig.app->stage());
    }
    state.counters["rasterised_last_frame"] = rig.compositor->lastFrame().rasterised;
    state.counters["redrawn_share"] = double(rig.compositor->lastFrame().redrawnPixels) / (640.0 * 960.0);
    state.counters["damage_rects"] = rig.compositor->lastFrame().damageRects;
}
BENCHMARK(BM_SkinTintChange)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);


// An undo or a redo of a whole dice roll (every layer changes), then the next frame. The
// rolls' pictures are drawn once before timing. Range 0 times the step alone, 1 the step
// and the frame.
void BM_UndoRedoToFrame(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    rig.app->dice().seed(5);
    for (int i = 0; i < 2; ++i) {
        rig.app->dice().roll();
        rig.settle();
        rig.frame();
    }
    auto& history = rig.app->history();
    history.undo();
    rig.frame();
    history.redo();
    rig.frame();
    bool drawFrame = state.range(0) == 1;
    bool back = true;
    for (auto _ : state) {
        if (back)
            history.undo();
        else
            history.redo();
        back = !back;
        if (drawFrame)
            rig.frame(0);
    }
    state.counters["rasterised_last_frame"] = rig.compositor->lastFrame().rasterised;
}
BENCHMARK(BM_UndoRedoToFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A tap on the dice (a fresh hero drawn, put on the figure and recorded), then the next
// frame. Range 0 times the roll alone; 1 the roll and the frame, which rasterises the
// pieces a hero wears for the first time; 2 the same over eight heroes seen before, whose
// pieces are all cached, so the frame only composites.
void BM_DiceRollToFrame(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    bool drawFrame = state.range(0) >= 1, seen = state.range(0) == 2;
    const int cycle = 8;
    rig.app->dice().seed(9);
    if (seen) {
        for (int i = 0; i < cycle; ++i) {
            rig.app->dice().roll();
            rig.frame(0);
        }
    }
    int i = 0;
    for (auto _ : state) {
        if (seen && i++ % cycle == 0)
            rig.app->dice().seed(9);
        rig.app->dice().roll();
        if (drawFrame)
            rig.frame(0);
    }
    state.counters["rasterised_last_frame"] = rig.compositor->lastFrame().rasterised;
}
BENCHMARK(BM_DiceRollToFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The export from the menu entry's tap until the counter file is rewritten (draw, encode,
// write, read-back, counter), pumped as the loop pumps, against the bare PNG encode of the
// same pixels with the same encoder, the two taken in turns: the ratio is the median of
// the pairs, so that a moment of load on the machine weighs on one pair only.
void BM_ExportAgainstBareEncode(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    auto& palco = *rig.app->stage().findPath("palco");
    // The pixels the export draws (the desktop pictures draw as the offscreen renderer does).
    render::Image image = render::renderToImage(palco, 640, 960, {});
    std::vector<double> encodes, exports, ratios;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto png = render::encodePng(image);
        benchmark::DoNotOptimize(png.data());
        encodes.push_back(millisecondsSince(start));

        start = std::chrono::steady_clock::now();
        rig.tap("menu.btnExportar");
        // Pumped as the loop pumps, without holding a core that the workers could use.
        while (rig.app->imageExport().busy()) {
            rig.app->deliver();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        exports.push_back(millisecondsSince(start));
        ratios.push_back(exports.back() / encodes.back());
        state.SetIterationTime(exports.back() / 1000);
    }
    state.counters["encode_ms"] = median(encodes);
    state.counters["export_ms"] = median(exports);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_ExportAgainstBareEncode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);

// Each export of the screen from its tap until the counter file is rewritten, pumped as
// the loop pumps: the whole figure (640 x 960), the portrait and the token (1024 x 1024,
// head and shoulders drawn large), the three taken in turns.
void BM_ExportKinds(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    rig.tap("btnMenuAbrir");
    rig.tap("menu.btnExportar");
    auto finish = [&] {
        while (rig.app->imageExport().busy()) {
            rig.app->deliver();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    };
    finish();
    std::vector<double> figure, portrait, token;
    for (auto _ : state) {
        for (auto [button, times] : { std::pair { "telaExportar.btnVoltar", &figure }, { "telaExportar.btnRetrato", &portrait },
                 { "telaExportar.btnToken", &token } }) {
            auto start = std::chrono::steady_clock::now();
            if (times == &figure) {
                // Back and in again: the menu entry exports the figure.
                rig.tap(button);
                for (int i = 0; i < 50; ++i)
                    rig.frame();
                rig.tap("btnMenuAbrir");
                for (int i = 0; i < 50; ++i)
                    rig.frame();
                start = std::chrono::steady_clock::now();
                rig.tap("menu.btnExportar");
            } else {
                rig.tap(button);
            }
            finish();
            times->push_back(millisecondsSince(start));
        }
    }
    state.counters["figure_ms"] = median(figure);
    state.counters["portrait_ms"] = median(portrait);
    state.counters["token_ms"] = median(token);
}
BENCHMARK(BM_ExportKinds)->Unit(benchmark::kMillisecond)->Iterations(6);

// Frames drawn while exports run, as the loop draws them: the slowest first frame (the tap,
// the screen's slide starting, the leaves taken, the first slice painted), the slowest
// later one, and the slowest of as many frames without an export.
void BM_FramesDuringExport(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    auto timedFrame = [&] {
        auto start = std::chrono::steady_clock::now();
        rig.frame();
        return millisecondsSince(start);
    };
    double slowestFirst = 0;
    double slowestDuring = 0;
    double slowestWithout = 0;
    int frames = 0;
    for (auto _ : state) {
        // The screen is put back, so every export slides it in and draws it anew.
        rig.tap("telaExportar.btnVoltar");
        for (int i = 0; i < 50; ++i)
            rig.frame();
        rig.tap("btnMenuAbrir");
        for (int i = 0; i < 50; ++i)
            rig.frame();
        int during = 0;
        // The tap is part of the first frame, as an input event is.
        auto start = std::chrono::steady_clock::now();
        rig.tap("menu.btnExportar");
        rig.frame();
        slowestFirst = std::max(slowestFirst, millisecondsSince(start));
        for (++during; rig.app->imageExport().busy(); ++during) {
            slowestDuring = std::max(slowestDuring, timedFrame());
            // The loop's frame pace: what is not drawing is waiting for the display.
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
        for (int i = 0; i < during; ++i)
            slowestWithout = std::max(slowestWithout, timedFrame());
        frames += during;
    }
    state.counters["slowest_first_frame_ms"] = slowestFirst;
    state.counters["slowest_later_frame_ms"] = slowestDuring;
    state.counters["slowest_frame_without_ms"] = slowestWithout;
    state.counters["frames_per_export"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_FramesDuringExport)->Unit(benchmark::kMillisecond)->Iterations(8);

// The picture alone, by the rows of a band (960: drawn whole, then encoded): each band is
// encoded while the next is painted.
void BM_ExportPictureOnly(benchmark::State& state)
{
    if (!haveAssets())
        return state.SkipWithError("no generated assets");
    Rig rig;
    rig.toEditor();
    auto& palco = *rig.app->stage().findPath("palco");
    platform::DesktopPictures pictures(int(state.range(0)));
    for (auto _ : state) {
        bool done = false;
        pictures.drawPng(palco, 640, 960, {}, [&](std::vector<std::uint8_t>) { done = true; });
        while (!done) {
            pictures.deliverCompleted();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
}
BENCHMARK(BM_ExportPictureOnly)->Arg(960)->Arg(240)->Arg(120)->Unit(benchmark::kMillisecond);

}
