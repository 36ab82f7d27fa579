/*
 * Takes over the pixel buffer only when its length fits the given size.
 */
#include "engine/BitmapPicture.h"

namespace orv::engine {

BitmapPicture::BitmapPicture(int width, int height, std::vector<std::uint8_t> rgba)
{
    // Each factor is widened before multiplying, so large sizes don't overflow int. A 2 x 3
    // picture needs 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
        return;
    m_width = width;
    m_height = height;
    m_rgba = std::move(rgba);
}

}
