#include "render/Png.h"

#include <spng.h>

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
    // Bits outside the five filters are dropped. If none remain, all filters are allowed, since
    // libspng needs at least one to choose from.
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
    // Reached only by a value that is none of the enumerators; it is treated as Filtered.
    return 1;
}

}


struct PngEncoder::Context {
    std::unique_ptr<spng_ctx, SpngDeleter> ctx;
    // What the library's text records point at, for as long as it may read them.
    std::vector<PngText> texts;
    // Each record points into a string in texts, so texts must not change once these are filled.
    // Even moving a short string can move its characters.
    std::vector<spng_text> records;
};

namespace {

constexpr char kNoLanguage[] = "";

// Fills the records and passes them to libspng, or returns false for a text the format cannot
// hold. One bad text fails the whole image, as the constructor takes the result as its own.
bool setTexts(spng_ctx* ctx, std::vector<PngText>& texts, std::vector<spng_text>& records)
{
    if (texts.empty())
        return true;
    for (auto& t : texts) {
        spng_text record {};
        // The keyword field has to keep room for a NUL, so 79 bytes fit and 80 do not. The zeroed
        // record supplies that NUL after the copy.
        if (t.keyword.empty() || t.keyword.size() >= sizeof record.keyword || t.text.find('\0') != std::string::npos)
            return false;
        std::memcpy(record.keyword, t.keyword.data(), t.keyword.size());
        record.type = SPNG_ITXT;
        record.length = t.text.size();
        record.text = t.text.data();
        // Text is stored uncompressed, so iTxtText can return it without inflating.
        record.compression_flag = 0;
        record.compression_method = 0;
        record.language_tag = const_cast<char*>(kNoLanguage);
        record.translated_keyword = const_cast<char*>(kNoLanguage);
        records.push_back(record);
    }
    return spng_set_text(ctx, records.data(), std::uint32_t(records.size())) == 0;
}

}

// A constructor cannot return an error, so failures are kept in m_failed, and addRows and finish
// check it before touching the library context.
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
    // The records must point into this copy, because the caller's vector may be gone before the
    // encoding ends.
    m_context->texts = texts;
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_FILTER_CHOICE, filterChoice(settings.filters));
    // Level 0, which would store the pixels uncompressed, is raised to 1.
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, std::clamp(settings.level, 1, 9));
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, strategy(settings.matching));
    spng_ihdr ihdr {};
    ihdr.width = std::uint32_t(width);
    ihdr.height = std::uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // The order matters: header and texts must be known before encoding starts. The progressive
    // flag makes the call with no pixels only start the stream, leaving the rows to addRows, and
    // the finalize flag has the closing chunk written after the last row.
    m_failed = spng_set_ihdr(ctx, &ihdr) != 0 || !setTexts(ctx, m_context->texts, m_context->records)
        || spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) != 0;
}

PngEncoder::~PngEncoder() = default;

// May be called repeatedly with bands of any height, top to bottom. Rows are packed, width * 4
// bytes each, and the caller must supply all it announces. After a failure further calls do
// nothing and return false.
bool PngEncoder::addRows(const std::uint8_t* rgba, int rows)
{
    const std::size_t stride = std::size_t(m_width) * 4;
    for (int i = 0; i < rows && !m_failed; ++i) {
        // A row too many spoils the whole image, even though the rows before it were complete.
        if (m_rows >= m_height) {
            m_failed = true;
            break;
        }
        int error = spng_encode_row(m_context->ctx.get(), rgba + std::size_t(i) * stride, stride);
        // Counted before the check so that the last row can be told apart: with a height of 3,
        // rows 1 and 2 must answer 0 and row 3 SPNG_EOI.
        ++m_rows;
        // The last row answers that the image is at its end.
        m_failed = m_rows < m_height ? error != 0 : error != SPNG_EOI;
    }
    return !m_failed;
}

// Gives nothing unless exactly m_height rows went in, so a partly fed image does not pass for a
// finished one.
std::vector<std::uint8_t> PngEncoder::finish()
{
    if (m_failed || m_rows != m_height)
        return {};
    std::size_t size = 0;
    int error = 0;
    // The library gives up ownership of this malloc'd buffer, hence the copy and the std::free
    // below.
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
    // The size must match exactly, because addRows has only a pointer and would read past a
    // shorter buffer. Its result can be ignored below, since finish looks at the same failure
    // flag.
    if (image.isEmpty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return {};
    PngEncoder encoder(image.width, image.height, settings, texts);
    encoder.addRows(image.rgba.data(), image.height);
    return encoder.finish();
}

namespace {

constexpr std::array<std::uint8_t, 8> kSignature { 137, 80, 78, 71, 13, 10, 26, 10 };
// The largest chunk the reader takes in: the text's bound, the keyword, the two
// compression bytes and a language tag and translated keyword of a sensible length.
// libspng inflates a compressed text no further than this either.
constexpr std::size_t kMaxTextChunk = kMaxPngTextBytes + 4096;
// What the reader keeps of all the chunks ahead of the image data together.
constexpr std::size_t kMaxChunkCache = 4 * kMaxTextChunk;

// The source as libspng reads it: the signature already read first, then the rest, each
// read whole. Every byte given is kept when `keep` is set, for a second reading.
struct SpngInput {
    const PngSource* source { nullptr };
    std::span<const std::uint8_t> replay; // read ahead of the source
    std::size_t at { 0 };
    std::vector<std::uint8_t>* keep { nullptr };
    bool failed { false };

    static int read(spng_ctx*, void* user, void* into, std::size_t size)
    {
        auto& in = *static_cast<SpngInput*>(user);
        auto* out = static_cast<std::uint8_t*>(into);
        std::size_t total = 0;
        if (in.at < in.replay.size()) {
            total = std::min(size, in.replay.size() - in.at);
            std::memcpy(out, in.replay.data() + in.at, total);
            in.at += total;
        }
        while (total < size && in.source) {
            auto got = (*in.source)(out + total, size - total);
            if (!got || *got > size - total) {
                in.failed = true;
                return SPNG_IO_ERROR;
            }
            if (*got == 0)
                break;
            if (in.keep)
                in.keep->insert(in.keep->end(), out + total, out + total + *got);
            total += *got;
        }
        return total == size ? 0 : SPNG_IO_EOF;
    }
};

// The first iTXt text under the keyword among the chunks ahead of the image data. An
// ancillary chunk whose CRC does not match stops the reading unless `discard` is set,
// which drops such chunks instead.
PngTextReading readTexts(SpngInput& input, std::string_view keyword, bool discard, int& error)
{
    using Outcome = PngTextReading::Outcome;
    std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(0));
    if (!ctx)
        return { Outcome::Broken, {} };
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, discard ? SPNG_CRC_DISCARD : SPNG_CRC_ERROR);
    spng_set_chunk_limits(ctx.get(), kMaxTextChunk, kMaxChunkCache);
    spng_set_png_stream(ctx.get(), &SpngInput::read, &input);
    std::uint32_t count = 0;
    error = spng_get_text(ctx.get(), nullptr, &count);
    if (error == SPNG_ECHUNKAVAIL)
        return { Outcome::Missing, {} };
    std::vector<spng_text> texts(count);
    if (error == 0)
        error = spng_get_text(ctx.get(), texts.data(), &count);
    if (error != 0)
        return { Outcome::Broken, {} };
    for (std::uint32_t i = 0; i < count; ++i) {
        const spng_text& t = texts[i];
        if (t.type != SPNG_ITXT || std::string_view(t.keyword) != keyword)
            continue;
        if (t.length > kMaxPngTextBytes)
            return { Outcome::Broken, {} };
        return { Outcome::Found, std::string(t.text, t.length) };
    }
    return { Outcome::Missing, {} };
}

}

PngTextReading readPngText(const PngSource& source, std::string_view keyword)
{
    using Outcome = PngTextReading::Outcome;
    // The signature first, so that a file of another kind is told from a broken one.
    std::array<std::uint8_t, 8> signature {};
    SpngInput ahead;
    ahead.source = &source;
    std::size_t got = 0;
    while (got < signature.size()) {
        auto n = source(signature.data() + got, signature.size() - got);
        if (!n || *n > signature.size() - got)
            return { Outcome::Unreadable, {} };
        if (*n == 0)
            break;
        got += *n;
    }
    if (got == 0 || std::memcmp(signature.data(), kSignature.data(), got) != 0)
        return { Outcome::NotPng, {} };
    if (got < signature.size())
        return { Outcome::Broken, {} };

    // The bytes ahead of the image data are kept while they are read: a damaged chunk
    // beside the text is read past the second time.
    std::vector<std::uint8_t> read(signature.begin(), signature.end());
    SpngInput first { &source, signature, 0, &read, false };
    int error = 0;
    PngTextReading reading = readTexts(first, keyword, false, error);
    if (first.failed)
        return { Outcome::Unreadable, {} };
    if (error != SPNG_ECHUNK_CRC)
        return reading;
    // A chunk's CRC: read again, what was read from memory and the rest from the source,
    // dropping the damaged chunks. The text itself damaged is a broken file, not one
    // without a text.
    SpngInput again { &source, read, 0, nullptr, false };
    reading = readTexts(again, keyword, true, error);
    if (again.failed)
        return { Outcome::Unreadable, {} };
    if (reading.outcome == Outcome::Missing)
        return { Outcome::Broken, {} };
    return reading;
}

// Reads from memory through the same chunk walk. The lambda advances a local offset and returns 0
// once the span is used up, which ChunkInput takes as the end.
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
