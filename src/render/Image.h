#pragma once

#include "engine/Color.h"

#include <cstdint>
#include <vector>

namespace orv::render {

// A rendered picture: 8-bit RGBA with straight (not premultiplied) alpha, rows top to
// bottom without padding, so it encodes to PNG as it stands.
struct Image {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> rgba;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Transparent black outside the image.
    engine::Rgba pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return { 0, 0, 0, 0 };
        const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return { p[0], p[1], p[2], p[3] };
    }
};

}
