#pragma once

#include "engine/Picture.h"

#include <cstdint>
#include <vector>

namespace orv::engine {

// Pixels made elsewhere (a picture drawn offscreen) shown as a leaf: 8-bit RGBA with
// straight alpha, rows top to bottom without padding. Its units are its pixels, so a
// shape scales it to the size it shows at.
class BitmapPicture final : public Picture {
public:
    // Pixels of another size than width x height leave the picture empty.
    BitmapPicture(int width, int height, std::vector<std::uint8_t> rgba);

    Rect bounds() const override { return { 0, 0, double(m_width), double(m_height) }; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& rgba() const { return m_rgba; }

private:
    int m_width { 0 };
    int m_height { 0 };
    std::vector<std::uint8_t> m_rgba;
};

}
