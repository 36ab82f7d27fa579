#include "render/Png.h"

#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace orv::render {

namespace {
struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
}

std::vector<std::uint8_t> encodePng(const Image& image)
{
    if (image.isEmpty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return {};
    std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        return {};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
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

bool writePng(const Image& image, const std::string& path)
{
    std::vector<std::uint8_t> png = encodePng(image);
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
