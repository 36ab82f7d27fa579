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


struct PngEncoder::Context {
    std::unique_ptr<spng_ctx, SpngDeleter> ctx;
};

PngEncoder::PngEncoder(int width, int height, const PngSettings& settings)
    : m_context(std::make_unique<Context>())
    , m_width(width)
    , m_height(height)
{
    m_failed = width <= 0 || height <= 0;
    if (!m_failed)
        m_context->ctx.reset(spng_ctx_new(SPNG_CTX_ENCODER));
    m_failed = m_failed || !m_context->ctx;
    if (m_failed)
        return;
    spng_ctx* ctx = m_context->ctx.get();
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_FILTER_CHOICE, filterChoice(settings.filters));
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, std::clamp(settings.level, 1, 9));
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, strategy(settings.matching));
    spng_ihdr ihdr {};
    ihdr.width = std::uint32_t(width);
    ihdr.height = std::uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    m_failed = spng_set_ihdr(ctx, &ihdr) != 0
        || spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) != 0;
}

PngEncoder::~PngEncoder() = default;

bool PngEncoder::addRows(const std::uint8_t* rgba, int rows)
{
    const std::size_t stride = std::size_t(m_width) * 4;
    for (int i = 0; i < rows && !m_failed; ++i) {
        if (m_rows >= m_height) {
            m_failed = true;
            break;
        }
        int error = spng_encode_row(m_context->ctx.get(), rgba + std::size_t(i) * stride, stride);
        ++m_rows;
        // The last row answers that the image is at its end.
        m_failed = m_rows < m_height ? error != 0 : error != SPNG_EOI;
    }
    return !m_failed;
}

std::vector<std::uint8_t> PngEncoder::finish()
{
    if (m_failed || m_rows != m_height)
        return {};
    std::size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(m_context->ctx.get(), &size, &error);
    if (!buffer || error)
        return {};
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(bytes, bytes + size);
    std::free(buffer);
    return out;
}

std::vector<std::uint8_t> encodePng(const Image& image, const PngSettings& settings)
{
    if (image.isEmpty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return {};
    PngEncoder encoder(image.width, image.height, settings);
    encoder.addRows(image.rgba.data(), image.height);
    return encoder.finish();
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
