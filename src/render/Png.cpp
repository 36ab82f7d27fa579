#include "render/Png.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // What the library's text records point at, for as long as it may read them.
    std::vector<PngText> texts;
    std::vector<spng_text> records;
};

namespace {

constexpr char kNoLanguage[] = "";

bool setTexts(spng_ctx* ctx, std::vector<PngText>& texts, std::vector<spng_text>& records)
{
    if (texts.empty())
        return true;
    for (auto& t : texts) {
        spng_text record {};
        if (t.keyword.empty() || t.keyword.size() >= sizeof record.keyword || t.text.find('\0') != std::string::npos)
            return false;
        std::memcpy(record.keyword, t.keyword.data(), t.keyword.size());
        record.type = SPNG_ITXT;
        record.length = t.text.size();
        record.text = t.text.data();
        record.compression_flag = 0;
        record.compression_method = 0;
        record.language_tag = const_cast<char*>(kNoLanguage);
        record.translated_keyword = const_cast<char*>(kNoLanguage);
        records.push_back(record);
    }
    return spng_set_text(ctx, records.data(), std::uint32_t(records.size())) == 0;
}

}

PngEncoder::PngEncoder(int width, int height, const PngSettings& settings, const std::vector<PngText>& texts)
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
    m_context->texts = texts;
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_FILTER_CHOICE, filterChoice(settings.filters));
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, std::clamp(settings.level, 1, 9));
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, strategy(settings.matching));
    spng_ihdr ihdr {};
    ihdr.width = std::uint32_t(width);
    ihdr.height = std::uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    m_failed = spng_set_ihdr(ctx, &ihdr) != 0 || !setTexts(ctx, m_context->texts, m_context->records)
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

std::vector<std::uint8_t> encodePng(const Image& image, const PngSettings& settings, const std::vector<PngText>& texts)
{
    if (image.isEmpty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return {};
    PngEncoder encoder(image.width, image.height, settings, texts);
    encoder.addRows(image.rgba.data(), image.height);
    return encoder.finish();
}

namespace {

constexpr std::array<std::uint8_t, 8> kSignature { 137, 80, 78, 71, 13, 10, 26, 10 };
// The format's bound on a chunk's length.
constexpr std::uint32_t kMaxChunkLength = 0x7fffffffu;
// The longest keyword with its NUL.
constexpr std::size_t kKeywordField = 80;
// What an iTXt chunk holds besides its text: the keyword's field, the two compression
// bytes, and a language tag and translated keyword of a sensible length.
constexpr std::size_t kMaxTextChunk = kMaxPngTextBytes + 4096;

std::uint32_t bigEndian(const std::uint8_t* b)
{
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | std::uint32_t(b[3]);
}

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

class ChunkInput {
public:
    explicit ChunkInput(const PngSource& source)
        : m_source(source)
    {
    }
    // Up to size bytes; fewer only at the end or when the source fails.
    std::size_t readSome(std::uint8_t* into, std::size_t size)
    {
        std::size_t total = 0;
        while (total < size && !m_failed) {
            auto got = m_source(into + total, size - total);
            if (!got || *got > size - total) {
                m_failed = true;
                break;
            }
            if (*got == 0)
                break;
            total += *got;
        }
        return total;
    }
    bool read(std::uint8_t* into, std::size_t size) { return readSome(into, size) == size; }
    bool skip(std::size_t size)
    {
        std::array<std::uint8_t, 4096> scratch;
        while (size > 0) {
            std::size_t n = std::min(size, scratch.size());
            if (!read(scratch.data(), n))
                return false;
            size -= n;
        }
        return true;
    }
    bool failed() const { return m_failed; }

private:
    const PngSource& m_source;
    bool m_failed { false };
};

// A zlib stream inflated whole, or nothing when it is broken, cut short or would pass
// the bound.
std::optional<std::string> inflateBounded(const std::uint8_t* data, std::size_t size, std::size_t bound)
{
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    std::string out;
    std::array<std::uint8_t, 16384> buffer;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = buffer.data();
        z.avail_out = uInt(buffer.size());
        status = inflate(&z, Z_NO_FLUSH);
        std::size_t produced = buffer.size() - z.avail_out;
        if ((status != Z_OK && status != Z_STREAM_END) || out.size() + produced > bound) {
            status = Z_DATA_ERROR;
            break;
        }
        out.append(reinterpret_cast<const char*>(buffer.data()), produced);
        // Input used up and nothing more to give: the stream is cut short.
        if (status == Z_OK && z.avail_in == 0 && produced == 0)
            status = Z_BUF_ERROR;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// The text of an iTXt chunk's data past its keyword's NUL, or nothing when it breaks the
// format.
std::optional<std::string> iTxtText(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return std::nullopt;
    std::uint8_t compressed = data[0];
    std::uint8_t method = data[1];
    const std::uint8_t* at = data + 2;
    const std::uint8_t* end = data + size;
    // The language tag and the translated keyword, each ended by a NUL.
    for (int field = 0; field < 2; ++field) {
        at = static_cast<const std::uint8_t*>(std::memchr(at, 0, std::size_t(end - at)));
        if (!at)
            return std::nullopt;
        ++at;
    }
    if (compressed == 0)
        return std::string(reinterpret_cast<const char*>(at), std::size_t(end - at));
    if (compressed != 1 || method != 0)
        return std::nullopt;
    return inflateBounded(at, std::size_t(end - at), kMaxPngTextBytes);
}

}

PngTextReading readPngText(const PngSource& source, std::string_view keyword)
{
    using Outcome = PngTextReading::Outcome;
    ChunkInput in(source);
    auto ending = [&](Outcome outcome, std::string text = {}) {
        return PngTextReading { in.failed() ? Outcome::Unreadable : outcome, in.failed() ? std::string() : std::move(text) };
    };

    std::array<std::uint8_t, 8> signature {};
    std::size_t got = in.readSome(signature.data(), signature.size());
    if (got == 0 || std::memcmp(signature.data(), kSignature.data(), got) != 0)
        return ending(Outcome::NotPng);
    if (got < signature.size())
        return ending(Outcome::Broken);

    std::optional<std::string> found;
    bool first = true;
    std::vector<std::uint8_t> data;
    while (true) {
        std::array<std::uint8_t, 8> header;
        if (!in.read(header.data(), header.size()))
            return ending(Outcome::Broken);
        std::uint32_t length = bigEndian(header.data());
        std::string_view type(reinterpret_cast<const char*>(header.data() + 4), 4);
        if (length > kMaxChunkLength || !std::all_of(header.begin() + 4, header.end(), isLetter))
            return ending(Outcome::Broken);
        bool isHeader = type == "IHDR";
        if (first != isHeader)
            return ending(Outcome::Broken);
        first = false;
        if (type == "IDAT" || type == "IEND")
            return found ? ending(Outcome::Found, std::move(*found)) : ending(Outcome::Missing);

        bool isText = type == "iTXt";
        if (!isHeader && !isText) {
            if (!in.skip(std::size_t(length) + 4))
                return ending(Outcome::Broken);
            continue;
        }
        if (isHeader && length != 13)
            return ending(Outcome::Broken);
        // As far as the keyword first: another chunk's text is never taken in.
        std::size_t head = isText ? std::min<std::size_t>(length, kKeywordField) : length;
        data.resize(head);
        if (!in.read(data.data(), head))
            return ending(Outcome::Broken);
        if (isText) {
            const void* nul = std::memchr(data.data(), 0, head);
            if (!nul)
                return ending(Outcome::Broken);
            std::string_view name(reinterpret_cast<const char*>(data.data()), std::size_t(static_cast<const std::uint8_t*>(nul) - data.data()));
            // Another keyword's text, or a later copy of ours: the first one counts.
            if (name != keyword || found) {
                if (!in.skip(std::size_t(length) - head + 4))
                    return ending(Outcome::Broken);
                continue;
            }
            if (length > kMaxTextChunk)
                return ending(Outcome::Broken);
            data.resize(length);
            if (!in.read(data.data() + head, length - head))
                return ending(Outcome::Broken);
        }
        std::array<std::uint8_t, 4> stored;
        if (!in.read(stored.data(), stored.size()))
            return ending(Outcome::Broken);
        uLong crc = crc32(0L, header.data() + 4, 4);
        crc = crc32(crc, data.data(), uInt(data.size()));
        if (std::uint32_t(crc) != bigEndian(stored.data()))
            return ending(Outcome::Broken);
        if (isText) {
            std::size_t keywordEnd = keyword.size() + 1;
            found = iTxtText(data.data() + keywordEnd, data.size() - keywordEnd);
            if (!found)
                return ending(Outcome::Broken);
        }
    }
}

PngTextReading readPngText(std::span<const std::uint8_t> png, std::string_view keyword)
{
    std::size_t at = 0;
    return readPngText(
        [&](std::uint8_t* into, std::size_t size) -> std::optional<std::size_t> {
            std::size_t n = std::min(size, png.size() - at);
            if (n > 0)
                std::memcpy(into, png.data() + at, n);
            at += n;
            return n;
        },
        keyword);
}


}
