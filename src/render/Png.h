#pragma once

#include "render/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::render {

// 8-bit RGBA PNG with the image's alpha; empty on failure (an empty image included).
std::vector<std::uint8_t> encodePng(const Image& image);

// The same encoding fed a few rows at a time, so that a picture drawn in bands is encoded
// while its later bands are still being drawn; the bytes are those of encodePng. One
// thread at a time, any thread.
class PngEncoder {
public:
    PngEncoder(int width, int height);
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
bool writePng(const Image& image, const std::string& path);

}
