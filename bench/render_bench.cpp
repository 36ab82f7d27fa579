// Rendering figures: compositing cached leaves, loading and rasterising one model's
// assets with the loader's threads, and laying out text. Run headless: the compositor
// draws with SDL's software renderer into a surface.

#include "engine/Clip.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/VectorPicture.h"
#include "platform/Services.h"
#include "platform/desktop/Files.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Backend.h"
#include "render/Compositor.h"
#include "render/Offscreen.h"
#include "render/PangoTextEngine.h"
#include "render/Png.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace orv;

namespace {

// Owns a surface, the software renderer that draws into it and the compositor on top, so a
// benchmark can composite without a window.
class SoftwareSurface {
public:
    SoftwareSurface(int w, int h)
        : m_surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888))
        , m_renderer(SDL_CreateSoftwareRenderer(m_surface))
        , m_compositor(m_renderer)
    {
        m_compositor.setSoftwareSurface(m_surface);
    }
    ~SoftwareSurface()
    {
        // The compositor is a member, so it is destroyed only after this body has run. Its
        // textures belong to the renderer and have to go while that still exists; the renderer in
        // turn goes before the surface it draws into.
        m_compositor.clearTextures();
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    render::Compositor& compositor() { return m_compositor; }

private:
    // Initialisation follows this order: the renderer needs the surface, and the compositor needs
    // the renderer. Reordering the fields would pass on pointers that are not yet set.
    SDL_Surface* m_surface;
    SDL_Renderer* m_renderer;
    render::Compositor m_compositor;
};

// Swallows the loader's messages, so that no output is mixed into the timings.
class NullLog : public platform::Log {
public:
    void line(const std::string&) override { }
};

// 60 leaves of the sizes the screens have: panels, buttons, figure pieces; a third tinted,
// some translucent.
void addSixtyLeaves(engine::Node& parent)
{
    for (int i = 0; i < 60; ++i) {
        // Six columns by ten rows: i = 59 lands at x = 510, y = 830, so the last 90 by 80 shape
        // ends at 600, 910, inside the 640 by 960 target.
        double x = (i % 6) * 100 + 10, y = (i / 6) * 90 + 20;
        // The factors keep each channel within a byte: red reaches 40 * 5 = 200 and green 20 * 10
        // = 200.
        engine::Rgba colour { std::uint8_t(40 * (i % 6)), std::uint8_t(20 * (i % 11)), 200, 255 };
        engine::PictureBuilder b;
        if (i % 3 == 0)
            b.fillEllipse(x + 45, y + 40, 45, 40, colour).stroke(engine::Path().ellipse(x + 45, y + 40, 45, 40), engine::Rgba { 0, 0, 0, 255 }, 3);
        else
            b.fillRoundedRect(x, y, 90, 80, 12, engine::verticalGradient(y, y + 80, colour, engine::Rgba { 255, 255, 255, 255 }));
        auto& leaf = parent.add<engine::Shape>(b.build());
        // Takes in 20 of the gradient rectangles, each with its own tint; the ellipses fall on
        // remainder 0 and stay untinted.
        if (i % 3 == 1)
            leaf.setTint(0x336699 + i);
        // Six leaves, from 5 to 55 in steps of ten; of these 25 and 55 are tinted too, so both
        // effects also occur together.
        if (i % 10 == 5)
            leaf.setAlpha(0.6);
    }
}

void BM_CompositeSixtyCachedLeaves(benchmark::State& state)
{
    engine::Stage stage(640, 960);
    stage.setViewport(640, 960);
    addSixtyLeaves(stage);
    SoftwareSurface target(640, 960);
    // Rasterises the leaves before timing starts, so the loop can work from cached textures; the
    // rasterised counter tells whether the last frame still had to draw any.
    target.compositor().render(stage);
    for (auto _ : state)
        target.compositor().render(stage);
    state.counters["leaves"] = target.compositor().lastFrame().leaves;
    state.counters["rasterised"] = target.compositor().lastFrame().rasterised;
}
BENCHMARK(BM_CompositeSixtyCachedLeaves)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of a zoom: every frame another scale, textures reused stretched.
void BM_CompositeZoomFrame(benchmark::State& state)
{
    engine::Stage stage(640, 960);
    stage.setViewport(640, 960);
    // The leaves hang from a node of their own, so the zoom can change its scale and leave the
    // stage's fit to the viewport alone.
    auto& figure = stage.add<engine::Node>();
    addSixtyLeaves(figure);
    SoftwareSurface target(640, 960);
    target.compositor().render(stage);
    int frame = 0;
    for (auto _ : state) {
        // Climbs in 30 steps and then falls back: frame 0 gives 1, frame 15 gives 1.25, frame 29
        // about 1.48, and frame 30 gives 1 again.
        figure.setScale(1 + 0.5 * double(frame++ % 30) / 30);
        // Drawing starts at the figure instead of the stage, so the stage's fit transform and the
        // visible rectangle have to be passed by hand.
        target.compositor().render(figure, stage.fitTransform(), { 0, 0, 640, 960 }, render::Compositor::Motion::Animating);
    }
    state.counters["rasterised"] = target.compositor().lastFrame().rasterised;
}
BENCHMARK(BM_CompositeZoomFrame)->Unit(benchmark::kMillisecond);

// Measures a frame in which a single leaf has a new tint and the others stand still; the
// rasterised counter shows whether that cost a new drawing.
void BM_TintChangeFrame(benchmark::State& state)
{
    engine::Stage stage(640, 960);
    stage.setViewport(640, 960);
    addSixtyLeaves(stage);
    SoftwareSurface target(640, 960);
    target.compositor().render(stage);
    engine::Rgb tint = 0;
    for (auto _ : state) {
        // The tint moves on before it is set, 0x010203 and then 0x020406, so consecutive frames
        // differ and there is a change to draw.
        stage.childAt(1)->setTint(tint += 0x010203);
        target.compositor().render(stage);
    }
    state.counters["rasterised"] = target.compositor().lastFrame().rasterised;
}
BENCHMARK(BM_TintChangeFrame)->Unit(benchmark::kMillisecond);

// Tells item art by content, not by file name: the whole text is searched for the mcCor1 id,
// written with double quotes. A file that cannot be opened reads as empty and counts as no item.
bool isItemAsset(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("id=\"mcCor1\"") != std::string::npos;
}

// The item assets of one model (its layers and the shared background), not thumbnails.
std::vector<std::string> modelAssets(const std::string& root, const std::string& model)
{
    std::vector<std::string> paths;
    // The iterator throws when the folder is missing, so callers check for it first. A file x.svg
    // in the magoF folder becomes the loader name itens/magoF/x, without root or extension.
    for (const auto& entry : std::filesystem::directory_iterator(root + "/" + model)) {
        if (entry.path().extension() == ".svg" && isItemAsset(entry.path()))
            paths.push_back("itens/" + model + "/" + entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the load order the same from run to run. The
    // background is added afterwards and so stays last.
    std::sort(paths.begin(), paths.end());
    paths.push_back("itens/cenario");
    return paths;
}

// A model choice: its 54 item assets parsed by the loader's threads, then the first
// settled frame of the figure, which rasterises every shown sub-layer.
void BM_LoadAndRasteriseModel(benchmark::State& state)
{
    const std::string root = ORVANDEL_ASSETS_DIR;
    if (!std::filesystem::exists(root + "/magoF")) {
        state.SkipWithError(("no generated assets in " + root + " (build the itens target)").c_str());
        return;
    }
    auto paths = modelAssets(root, "magoF");
    NullLog log;
    int threads = int(state.range(0));
    int rasterised = 0;
    for (auto _ : state) {
        // Loader, stage and target are made anew in each iteration, so nodes and textures they
        // hold cannot carry over; their set-up and destruction are timed as well.
        platform::SvgAssetLoader loader(root, log, threads);
        engine::Stage stage(640, 960);
        stage.setViewport(640, 960);
        for (const auto& path : paths)
            loader.load(path, [&](std::unique_ptr<engine::Node> node) {
                if (node)
                    stage.addChild(std::move(node));
            });
        // Has to come before the render: the callbacks put the nodes on the stage, and a frame
        // drawn earlier would lack those still being loaded.
        loader.finishAll();
        SoftwareSurface target(640, 960);
        target.compositor().render(stage);
        // Copied out here, because target ends with the iteration.
        rasterised = target.compositor().lastFrame().rasterised;
    }
    state.counters["assets"] = double(paths.size());
    state.counters["rasterised"] = rasterised;
}
// The argument is the loader's thread count. Wall time is used because work on other threads does
// not show in the main thread's CPU time.
BENCHMARK(BM_LoadAndRasteriseModel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The export picture's figure: one model's assets with a tinted fill on each.
bool loadExportFigure(platform::SvgAssetLoader& loader, engine::Node& figure)
{
    const std::string root = ORVANDEL_ASSETS_DIR;
    // On false the callers skip their benchmark; without this check modelAssets would throw.
    if (!std::filesystem::exists(root + "/magoF"))
        return false;
    for (const auto& path : modelAssets(root, "magoF"))
        loader.load(path, [&](std::unique_ptr<engine::Node> node) {
            if (node) {
                // The background joins the list without the mcCor1 test, so a node may have no
                // such child and is then added untinted.
                if (auto* fill = node->child("mcCor1"))
                    fill->setTint(0x88CC44);
                figure.addChild(std::move(node));
            }
        });
    // The callbacks write into the caller's figure, so they have to be done before the caller
    // draws it.
    loader.finishAll();
    return true;
}

// Export: the whole figure rendered offscreen at 640 x 960 with cairo.
void BM_ExportFigure(benchmark::State& state)
{
    NullLog log;
    platform::SvgAssetLoader loader(ORVANDEL_ASSETS_DIR, log);
    engine::Node figure;
    if (!loadExportFigure(loader, figure))
        return state.SkipWithError("no generated assets");
    for (auto _ : state)
        benchmark::DoNotOptimize(render::renderToImage(figure, 640, 960, {}));
}
BENCHMARK(BM_ExportFigure)->Unit(benchmark::kMillisecond);

// Encoding the export picture, the settings side by side: the first row is libspng's own
// (the reference), the second the encoder's defaults, the rest the ones measured to choose.
struct NamedPng {
    const char* name;
    render::PngSettings settings;
};
using PngF = render::PngSettings::Filters;
using PngM = render::PngSettings::Matching;
// The position in this table is the benchmark's argument. Labels follow the fields from left to
// right: up_3_filtered is Up, 3, Filtered.
const NamedPng kPngSettings[] = {
    { "library_defaults", render::PngSettings::libraryDefaults() },
    { "chosen", render::PngSettings {} },
    { "adaptive_6_rle", { PngF::Adaptive, 6, PngM::RunLength } },
    { "up_6_default", { PngF::Up, 6, PngM::Default } },
    { "paeth_6_rle", { PngF::Paeth, 6, PngM::RunLength } },
    { "up_6_rle", { PngF::Up, 6, PngM::RunLength } },
    { "up_9_rle", { PngF::Up, 9, PngM::RunLength } },
    { "up_3_filtered", { PngF::Up, 3, PngM::Filtered } },
    { "up_6_filtered", { PngF::Up, 6, PngM::Filtered } },
    { "none_6_rle", { PngF::None, 6, PngM::RunLength } },
    { "none_up_6_rle", { PngF::None | PngF::Up, 6, PngM::RunLength } },
    { "up_paeth_6_rle", { PngF::Up | PngF::Paeth, 6, PngM::RunLength } },
    { "none_up_paeth_6_rle", { PngF::None | PngF::Up | PngF::Paeth, 6, PngM::RunLength } },
    { "up_paeth_6_filtered", { PngF::Up | PngF::Paeth, 6, PngM::Filtered } },
    { "up_paeth_3_default", { PngF::Up | PngF::Paeth, 3, PngM::Default } },
};

void BM_EncodeExportPng(benchmark::State& state)
{
    NullLog log;
    platform::SvgAssetLoader loader(ORVANDEL_ASSETS_DIR, log);
    engine::Node figure;
    if (!loadExportFigure(loader, figure))
        return state.SkipWithError("no generated assets");
    // Drawn once, outside the loop, so that only the encoding is timed.
    render::Image image = render::renderToImage(figure, 640, 960, {});
    const NamedPng& row = kPngSettings[state.range(0)];
    state.SetLabel(row.name);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = render::encodePng(image, row.settings).size();
    state.counters["file_bytes"] = double(bytes);
}
// DenseRange includes its upper bound, hence the minus one: 15 rows give arguments 0 to 14, and an
// added row is picked up by itself.
BENCHMARK(BM_EncodeExportPng)->DenseRange(0, int(std::size(kPngSettings)) - 1)->Unit(benchmark::kMillisecond);

// The whole export as the user waits for it: the figure rendered, encoded and written to
// a file; range 0 with libspng's own settings (the reference), 1 with the encoder's.
void BM_ExportToFile(benchmark::State& state)
{
    NullLog log;
    platform::SvgAssetLoader loader(ORVANDEL_ASSETS_DIR, log);
    engine::Node figure;
    if (!loadExportFigure(loader, figure))
        return state.SkipWithError("no generated assets");
    const render::PngSettings settings = state.range(0) == 0 ? render::PngSettings::libraryDefaults() : render::PngSettings {};
    state.SetLabel(state.range(0) == 0 ? "library_defaults" : "chosen");
    const std::string path = (std::filesystem::temp_directory_path() / "orvandel-bench-export.png").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::files::writeAtomically(path, render::encodePng(render::renderToImage(figure, 640, 960, {}), settings)));
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportToFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Repeats the sentence until the length is reached, then cuts: it has 86 bytes, so 3000 takes 35
// copies, 3010 bytes, less the last 10. The words are plain ASCII, so the cut cannot split a
// character.
std::string prose(std::size_t bytes)
{
    const std::string words = "Orvandel the wizard walks the long road north, humming an old song of stone and rain. ";
    std::string text;
    while (text.size() < bytes)
        text += words;
    text.resize(bytes);
    return text;
}

// Text shaped like a character code: numbers joined by commas, no spaces, so that a line
// breaks only where the shaper allows it inside the run.
std::string codeShaped(std::size_t bytes)
{
    std::string text = "Aldric,magoF,1,0";
    for (unsigned k = 0; text.size() < bytes; ++k)
        text += "," + std::to_string((k * 2654435761u) % 16777216u);
    text.resize(bytes);
    return text;
}

// The code screen's text area re-laid out on every key, whole: each iteration a new text,
// so nothing is cached. 3,000 bytes is a code; 65,536 the most the area takes.
void layOutEveryKey(benchmark::State& state, std::string text)
{
    render::PangoTextEngine engine;
    engine::TextStyle style;
    style.size = 18;
    style.wrap = true;
    std::size_t n = 0;
    for (auto _ : state) {
        text[n % text.size()] = char('0' + n % 10);
        ++n;
        auto layout = engine.layout(text, style, 560);
        benchmark::DoNotOptimize(layout->lineCount());
    }
}
void BM_TextLayout(benchmark::State& state) { layOutEveryKey(state, codeShaped(std::size_t(state.range(0)))); }
BENCHMARK(BM_TextLayout)->Arg(3000)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);
// The same on prose, which breaks at its spaces.
void BM_TextLayoutProse(benchmark::State& state) { layOutEveryKey(state, prose(std::size_t(state.range(0)))); }
BENCHMARK(BM_TextLayoutProse)->Arg(3000)->Arg(64 * 1024)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}
