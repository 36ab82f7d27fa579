#include "render/Png.h"

#include <spng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace orv::render {

namespace {
struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// The filter bits line up with libspng's choice bits, three places up.
int filterChoice(PngSettings::Filters filters)
{
    static_assert(int(PngSettings::Filters::None) << 3 == SPNG_FILTER_CHOICE_NONE && int(PngSettings::Filters::Paeth) << 3 == SPNG_FILTER_CHOICE_PAETH
        && int(PngSettings::Filters::Adaptive) << 3 == SPNG_FILTER_CHOICE_ALL);
    unsigned bits = unsigned(filters) & unsigned(PngSettings::Filters::Adaptive);
    return bits ? int(bits << 3) : SPNG_FILTER_CHOICE_ALL;
}

// zlib's strategy numbers (Z_DEFAULT_STRATEGY ... Z_RLE), which libspng passes on.
int strategy(PngSettings::Matching matching)
{
    switch (matching) {
    case PngSettings::Matching::Default:
        return 0;
    case PngSettings::Matching::Filtered:
        return 1;
    case PngSettings::Matching::HuffmanOnly:
        return 2;
    case PngSettings::Matching::RunLength:
        return 3;
    }
    return 1;
}

}

std::vector<std::uint8_t> encodePng(const Image& image, const PngSettings& settings)
{
    if (image.isEmpty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return {};
    std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        return {};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, filterChoice(settings.filters));
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, std::clamp(settings.level, 1, 9));
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, strategy(settings.matching));
    spng_ihdr ihdr {};
    ihdr.width = std::uint32_t(image.width);
    ihdr.height = std::uint32_t(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (spng_set_ihdr(ctx.get(), &ihdr))
        return {};
    if (spng_encode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
        return {};
    std::size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
    if (!buffer || error)
        return {};
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(bytes, bytes + size);
    std::free(buffer);
    return out;
}

bool writePng(const Image& image, const std::string& path, const PngSettings& settings)
{
    std::vector<std::uint8_t> png = encodePng(image, settings);
    if (png.empty())
        return false;
    std::string temporary = path + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    written = std::fclose(f) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}
