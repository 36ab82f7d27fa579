// Reading a dropped picture's character code: the desktop reader on a 1 MB PNG on disk
// (the file looked at, opened and read chunk by chunk up to the image data), beside what
// decoding the whole image would cost instead.

#include "BenchFolder.h"
#include "platform/desktop/DesktopFileDrops.h"
#include "render/Png.h"

#include <benchmark/benchmark.h>
#include <spng.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace orv;

namespace {

const std::string kKeyword = "Orvandel character code";

// A code of the size the app writes: 440 comma-separated fields.
std::string characterCode()
{
    std::string code = "Zoë,magoF";
    for (int i = 2; i < 440; ++i)
        code += "," + std::to_string(i * 7919 % 16777216);
    return code;
}

// Noise does not compress: 512 x 512 RGBA makes a PNG of a little over 1 MB.
std::vector<std::uint8_t> megabytePng()
{
    render::Image image { 512, 512, std::vector<std::uint8_t>(512 * 512 * 4) };
    std::mt19937 noise(3);
    for (auto& byte : image.rgba)
        byte = std::uint8_t(noise());
    return render::encodePng(image, {}, { { kKeyword, characterCode() } });
}

struct PictureFile {
    bench::BenchFolder folder;
    std::string path { folder / "hero.png" };
    std::vector<std::uint8_t> png { megabytePng() };
    PictureFile() { std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size())); }
};

void BM_ReadCodeFromDroppedPicture(benchmark::State& state)
{
    PictureFile file;
    state.counters["file_bytes"] = double(file.png.size());
    for (auto _ : state) {
        auto reading = platform::DesktopFileDrops::readNow(file.path, kKeyword);
        if (reading.outcome != platform::FileDrops::TextOutcome::Read)
            state.SkipWithError("the code was not read");
        benchmark::DoNotOptimize(reading.text.data());
    }
}
BENCHMARK(BM_ReadCodeFromDroppedPicture)->Unit(benchmark::kMicrosecond);

// For comparison: the same file decoded whole, as a reader that went through the image
// would.
void BM_DecodeWholeDroppedPicture(benchmark::State& state)
{
    PictureFile file;
    std::vector<std::uint8_t> rgba(512 * 512 * 4);
    for (auto _ : state) {
        std::ifstream in(file.path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, bytes.data(), bytes.size());
        if (spng_decode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, 0) != 0)
            state.SkipWithError("decode failed");
        spng_ctx_free(ctx);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_DecodeWholeDroppedPicture)->Unit(benchmark::kMicrosecond);

}
