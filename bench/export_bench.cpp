/*
 * Times drawing a complete figure offscreen, encoding the drawn picture as PNG, and drawing it
 * again in horizontal bands. Each benchmark builds its own figure before its timed loop, so
 * parsing the artwork stays out of the results. The loader must finish before drawing, since
 * loaded nodes join the figure through callbacks.
 */
#include "engine/Node.h"
#include "platform/Services.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "render/Png.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>

using namespace orv;
namespace {
class NullLog2 : public platform::Log {
public:
    void line(const std::string&) override { }
};
struct Fig {
    Fig() {
        render::installDefaultBackend();
        const std::string root = ORVANDEL_ASSETS_DIR;
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::directory_iterator(root + "/magoF"))
            if (entry.path().extension() == ".svg" && entry.path().stem().string().find("_T") == std::string::npos)
                paths.push_back("itens/magoF/" + entry.path().stem().string());
        paths.push_back("itens/cenario");
        // A null node is passed over, so the figure merely lacks that piece.
        for (auto& p : paths)
            loader.load(p, [&](std::unique_ptr<engine::Node> n) { if (n) figure.addChild(std::move(n)); });
        loader.finishAll();
    }
    NullLog2 log;
    platform::SvgAssetLoader loader { ORVANDEL_ASSETS_DIR, log };
    engine::Node figure;
};
void BM_XRender(benchmark::State& state) { Fig f; for (auto _ : state) benchmark::DoNotOptimize(render::renderToImage(f.figure, 640, 960, {})); }
BENCHMARK(BM_XRender)->Unit(benchmark::kMillisecond);
void BM_XEncode(benchmark::State& state) { Fig f; auto img = render::renderToImage(f.figure, 640, 960, {}); std::size_t n=0; for (auto _ : state) n = render::encodePng(img).size(); state.counters["bytes"]=double(n);}
BENCHMARK(BM_XEncode)->Unit(benchmark::kMillisecond);
}
namespace {
// One iteration draws all 960 rows whatever the band height: 240 gives offsets 0, 240, 480 and
// 720. The height must divide 960, or the last band would run past the bottom.
void BM_XBands(benchmark::State& state) {
    Fig f; int rows = int(state.range(0));
    for (auto _ : state)
        for (int y = 0; y < 960; y += rows)
            benchmark::DoNotOptimize(render::renderToImage(f.figure, 640, rows, engine::Affine::translation(0, -y)));
}
BENCHMARK(BM_XBands)->Arg(960)->Arg(240)->Arg(120)->Arg(64)->Unit(benchmark::kMillisecond);
}
