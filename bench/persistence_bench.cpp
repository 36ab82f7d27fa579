// Figures of the character code: writing one from a figure's description and reading one back.
#include "catalogue/Catalogue.h"
#include "catalogue/Figure.h"
#include "catalogue/FigureDescription.h"
#include "engine/Clip.h"
#include "persistence/CharacterCode.h"
#include "persistence/CodeQr.h"
#include "platform/FakeAssetLoader.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace orv;

namespace {

constexpr int kFrames = 12;

catalogue::FrameCounts allFrames()
{
    catalogue::FrameCounts frames;
    frames.fill(kFrames);
    return frames;
}

// The costliest figure to write and read: every sub-layer tinted, and scales and positions that
// need all seventeen digits.
catalogue::FigureDescription busyFigure()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> scale(0.05, 20), position(-10000, 10000);
    catalogue::FigureDescription d;
    d.name = "Sir Bartholomew the Bold";
    d.model = catalogue::ModelId::MagoF;
    d.stageScaleX = scale(random);
    d.stageX = position(random);
    for (auto& layer : d.layers) {
        layer.variant = int(random() % kFrames) + 1;
        for (auto& tint : layer.tints)
            tint = engine::Rgb(random() & 0xFFFFFF);
        layer.scale = scale(random);
        layer.x = position(random);
        layer.y = position(random);
    }
    return d;
}

void BM_WriteCode(benchmark::State& state)
{
    auto figure = busyFigure();
    for (auto _ : state)
        benchmark::DoNotOptimize(persistence::writeCode(figure));
    state.counters["bytes"] = double(persistence::writeCode(figure).size());
}
BENCHMARK(BM_WriteCode)->Unit(benchmark::kMicrosecond);

void BM_ReadCode(benchmark::State& state)
{
    std::string code = persistence::writeCode(busyFigure());
    auto frames = allFrames();
    for (auto _ : state)
        benchmark::DoNotOptimize(persistence::readCode(code, frames));
}
BENCHMARK(BM_ReadCode)->Unit(benchmark::kMicrosecond);

// The whole round on real layer objects: describe the figure and write its code, then read a
// code and dress the figure with it.
void BM_FigureToCodeAndBack(benchmark::State& state)
{
    platform::FakeAssetLoader loader;
    for (auto& l : catalogue::layers()) {
        loader.provide(catalogue::assetPath(catalogue::ModelId::MagoF, l.layer), [] {
            auto root = std::make_unique<engine::Clip>("item");
            for (auto sub : { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" })
                root->add<engine::Clip>(sub, kFrames);
            return root;
        });
    }
    engine::Node palco("palco");
    catalogue::Figure figure(loader);
    figure.assemble(catalogue::ModelId::MagoF, palco);
    loader.completeAll();
    std::string code = persistence::writeCode(busyFigure());
    auto frames = catalogue::frameCounts(figure);
    for (auto _ : state) {
        auto reading = persistence::readCode(code, frames);
        catalogue::apply(reading.figure, figure, palco);
        benchmark::DoNotOptimize(persistence::writeCode(catalogue::describe(figure, palco, reading.figure.name, reading.figure.model)));
    }
}
BENCHMARK(BM_FigureToCodeAndBack)->Unit(benchmark::kMicrosecond);

}

// The code screen's QR code, from the code's text to the picture it shows: a dice-made hero's
// code (about 1,900 bytes) and the longest code a QR code holds.
void BM_CodeToQrPicture(benchmark::State& state)
{
    std::string code = persistence::writeCode(busyFigure());
    code.resize(std::size_t(state.range(0)));
    int modules = 0;
    for (auto _ : state) {
        auto matrix = persistence::encodeQr(code);
        modules = matrix ? matrix->size : 0;
        benchmark::DoNotOptimize(persistence::qrPicture(*matrix, 600));
    }
    state.counters["modules"] = modules;
}
BENCHMARK(BM_CodeToQrPicture)->Arg(1900)->Arg(2900)->Unit(benchmark::kMillisecond);
