#pragma once

#include "render/Image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::render {

// How the encoder trades time for file size. The defaults were chosen on the exported
// figure (large flat colours, antialiased outlines, a transparent surround): trying two
// filters a row instead of all five, and run-length matching, encode it in under half the
// time that the library's own choice (all five filters, level 6, filtered matching) takes,
// into a file a few per cent smaller. The benchmarks measure the two side by side.
struct PngSettings {
    // The filters a row may be encoded with; given more than one, the encoder tries each
    // on every row and keeps the one it guesses compresses best.
    enum class Filters : unsigned { None = 1, Sub = 2, Up = 4, Average = 8, Paeth = 16, Adaptive = 31 };
    friend constexpr Filters operator|(Filters a, Filters b) { return Filters(unsigned(a) | unsigned(b)); }
    enum class Matching { Default, Filtered, RunLength, HuffmanOnly };

    Filters filters { Filters::Sub | Filters::Up };
    // zlib's levels, 1 (fastest) to 9 (smallest).
    int level { 6 };
    Matching matching { Matching::RunLength };

    // What libspng does when told nothing.
    static PngSettings libraryDefaults() { return { Filters::Adaptive, 6, Matching::Filtered }; }
};

// A text the PNG carries beside its image, written as an uncompressed iTXt chunk ahead of
// the image data: UTF-8 text that any PNG tool shows as it is. The keyword is 1 to 79
// printable Latin-1 characters without leading, trailing or doubled spaces; a text the
// encoder cannot take (a keyword outside those rules, a NUL in the text) fails the PNG.
struct PngText {
    std::string keyword;
    std::string text;
};

// 8-bit RGBA PNG with the image's alpha; empty on failure (an empty image included).
std::vector<std::uint8_t> encodePng(const Image& image, const PngSettings& settings = {}, const std::vector<PngText>& texts = {});

// The same encoding fed a few rows at a time, so that a picture drawn in bands is encoded
// while its later bands are still being drawn; the bytes are those of encodePng. One
// thread at a time, any thread.
class PngEncoder {
public:
    explicit PngEncoder(int width, int height, const PngSettings& settings = {}, const std::vector<PngText>& texts = {});
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The next rows, top to bottom: straight RGBA, width * 4 bytes a row, no padding.
    // False once anything has failed; later rows are then ignored.
    bool addRows(const std::uint8_t* rgba, int rows);
    // The PNG once every row is in; empty when one is missing or anything failed.
    std::vector<std::uint8_t> finish();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
    int m_width { 0 };
    int m_height { 0 };
    int m_rows { 0 };
    bool m_failed { false };
};

// Reading a text back without decoding the image: libspng reads the chunks ahead of the
// first image data (IDAT), checking each against its CRC, and only the first iTXt chunk
// under the keyword asked for is taken, uncompressed or compressed and inflated no further
// than kMaxPngTextBytes; no chunk is taken in beyond that bound and a little. A damaged
// chunk beside the text is read past; the text's own damaged, the file is broken. A text
// after the image data is not seen.
inline constexpr std::size_t kMaxPngTextBytes = std::size_t(1) << 20;

struct PngTextReading {
    enum class Outcome {
        Found,
        // A whole PNG up to its image data, with no iTXt chunk under the keyword.
        Missing,
        // It does not begin with the PNG signature.
        NotPng,
        // Cut short, a length beyond the format's, IHDR not first or its CRC wrong, an
        // iTXt chunk that breaks the format or whose CRC does not match, or a text over
        // the bound.
        Broken,
        // The source failed to give bytes it has.
        Unreadable,
    };
    Outcome outcome { Outcome::Missing };
    std::string text;
};

// The bytes of a PNG as they come: fills up to `size` bytes at `into` and returns how many
// it gave, fewer only at the end of the file. Nothing (std::nullopt) on a read error.
using PngSource = std::function<std::optional<std::size_t>(std::uint8_t* into, std::size_t size)>;

PngTextReading readPngText(const PngSource& source, std::string_view keyword);
PngTextReading readPngText(std::span<const std::uint8_t> png, std::string_view keyword);

}
