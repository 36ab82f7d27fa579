#pragma once

#include "render/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::render {

// 8-bit RGBA PNG with the image's alpha; empty on failure (an empty image included).
std::vector<std::uint8_t> encodePng(const Image& image);

// Writes the PNG to a temporary file beside the path and renames it into place, so a
// failed write never leaves a torn file. Returns whether the file now holds the image.
bool writePng(const Image& image, const std::string& path);

}
