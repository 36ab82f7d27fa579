#pragma once

#include "render/Image.h"

#include <cstdint>
#include <memory>
#include <string>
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

// 8-bit RGBA PNG with the image's alpha; empty on failure (an empty image included).
std::vector<std::uint8_t> encodePng(const Image& image, const PngSettings& settings = {});

// The same encoding fed a few rows at a time, so that a picture drawn in bands is encoded
// while its later bands are still being drawn; the bytes are those of encodePng. One
// thread at a time, any thread.
class PngEncoder {
public:
    explicit PngEncoder(int width, int height, const PngSettings& settings = {});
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

// Writes the PNG to a temporary file beside the path and renames it into place, so a
// failed write never leaves a torn file. Returns whether the file now holds the image.
bool writePng(const Image& image, const std::string& path, const PngSettings& settings = {});

}
