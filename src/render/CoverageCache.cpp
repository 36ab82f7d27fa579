/*
 * Tests points against cached alpha masks. covers() asks maskOf() for the picture's mask, which is
 * either moved to the front of the list or rasterised and added there, with eviction from the
 * back. The list keeps the recency order, the index points into it by picture id and m_bytes sums
 * the masks, so the three must change together.
 */
#include "render/CoverageCache.h"

#include "render/Raster.h"

#include <algorithm>
#include <cmath>

namespace orv::render {

namespace {
// Pictures smaller than this (in units, on their longer side) get two pixels per unit.
constexpr double kSmallPicture = 64;
constexpr int kMaxMaskSide = 1024;
}

CoverageCache::CoverageCache(std::size_t maxBytes)
    : m_maxBytes(maxBytes)
{
}

const CoverageCache::Mask& CoverageCache::maskOf(const engine::Picture& picture)
{
    if (auto it = m_index.find(picture.id()); it != m_index.end()) {
        m_masks.splice(m_masks.begin(), m_masks, it->second);
        return *it->second;
    }
    engine::Rect b = picture.bounds();
    double longer = std::max(b.width, b.height);
    double scale = longer < kSmallPicture ? 2 : 1;
    // A longer side of 4000 units would need 4000 pixels, so the scale drops to 1024 / 4000 =
    // 0.256.
    if (longer * scale > kMaxMaskSide)
        scale = kMaxMaskSide / longer;
    Raster raster = rasterisePicture(picture, scale, scale, RasterMode::Colour);

    Mask mask;
    mask.id = picture.id();
    // An empty raster is cached as a mask of zero size, which covers() rejects in its range test.
    if (!raster.isEmpty()) {
        mask.x = raster.x, mask.y = raster.y, mask.width = raster.width, mask.height = raster.height;
        mask.scaleX = raster.scaleX, mask.scaleY = raster.scaleY;
        mask.alpha.resize(std::size_t(mask.width) * std::size_t(mask.height));
        cairo_surface_t* s = raster.surface.get();
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < mask.height; ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
            for (int x = 0; x < mask.width; ++x)
                mask.alpha[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)] = std::uint8_t(row[x] >> 24);
        }
    }
    m_bytes += mask.alpha.size();
    m_masks.push_front(std::move(mask));
    m_index[picture.id()] = m_masks.begin();
    // The newest mask stays even when it alone exceeds the limit, because the returned reference
    // points at it.
    while (m_masks.size() > 1 && m_bytes > m_maxBytes) {
        m_bytes -= m_masks.back().alpha.size();
        m_index.erase(m_masks.back().id);
        m_masks.pop_back();
    }
    return m_masks.front();
}

bool CoverageCache::covers(const engine::Picture& picture, engine::Point local)
{
    const Mask& mask = maskOf(picture);
    // floor sends -0.5 to pixel -1, where a plain cast would give 0.
    int px = int(std::floor(local.x * mask.scaleX)) - mask.x;
    int py = int(std::floor(local.y * mask.scaleY)) - mask.y;
    if (px < 0 || py < 0 || px >= mask.width || py >= mask.height)
        return false;
    return mask.alpha[std::size_t(py) * std::size_t(mask.width) + std::size_t(px)] > kAlphaThreshold;
}

}
