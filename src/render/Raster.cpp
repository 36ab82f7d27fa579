/*
 * Draws vector content into cropped cairo ARGB32 surfaces and reads such surfaces back pixel by
 * pixel. A raster is sized from the content's scaled bounds, drawn through the caller's function
 * and, in Mask mode, whitened in place. The functions that take a finished surface work on its
 * memory directly, so they flush it first, and the one that writes marks it dirty afterwards.
 */
#include "render/Raster.h"

#include "render/PicturePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace orv::render {

// The sign of a scale is dropped. Empty bounds, or a scale that is zero, infinite or NaN, give an
// empty raster without calling draw(); !(scale > 0) also catches NaN, which fails every ordered
// comparison.
Raster rasterise(engine::Rect bounds, double scaleX, double scaleY, RasterMode mode, const std::function<void(cairo_t*)>& draw)
{
    Raster out;
    scaleX = std::abs(scaleX), scaleY = std::abs(scaleY);
    if (bounds.isEmpty() || !(scaleX > 0) || !(scaleY > 0) || !std::isfinite(scaleX) || !std::isfinite(scaleY))
        return out;
    // A pixel of margin on each side: antialiasing reaches just past the ink bounds.
    double w = bounds.width * scaleX + 2, h = bounds.height * scaleY + 2;
    if (w > Raster::kMaxSide || h > Raster::kMaxSide) {
        // One factor for both axes keeps the proportions. At scale 1, bounds 8190 wide from x = 0
        // give w = 8192, so shrink is 0.5 and the scale becomes 0.5.
        double shrink = std::min(Raster::kMaxSide / w, Raster::kMaxSide / h);
        scaleX *= shrink, scaleY *= shrink;
    }
    // Rounded outwards, then a pixel further: content from 2.5 to 5.5 at scale 2 covers 5 to 11,
    // so x0 is 4 and x1 is 12.
    int x0 = int(std::floor(bounds.x * scaleX)) - 1, y0 = int(std::floor(bounds.y * scaleY)) - 1;
    int x1 = int(std::ceil(bounds.right() * scaleX)) + 1, y1 = int(std::ceil(bounds.bottom() * scaleY)) + 1;
    // Rounding and margin can still pass the limit: the 8190 wide case ends with x0 = -1 and x1 =
    // 4096, which is 4097 pixels, and gives up its last column here.
    out.width = std::min(x1 - x0, Raster::kMaxSide);
    out.height = std::min(y1 - y0, Raster::kMaxSide);
    out.x = x0, out.y = y0;
    out.scaleX = scaleX, out.scaleY = scaleY;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height));
    // Cairo reports failure through the surface's status, not a null pointer. A fresh Raster is
    // returned because out already carries a size.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    {
        ContextPtr cr(cairo_create(surface.get()));
        // Cairo applies the transform added last first, so content is scaled and then moved by
        // whole pixels. The other way round, the offset would be scaled too.
        cairo_translate(cr.get(), -x0, -y0);
        cairo_scale(cr.get(), scaleX, scaleY);
        draw(cr.get());
    }
    cairo_surface_flush(surface.get());
    if (mode == RasterMode::Mask)
        toCoverageMask(surface.get());
    out.surface = std::move(surface);
    return out;
}

Raster rasterisePicture(const engine::Picture& picture, double scaleX, double scaleY, RasterMode mode)
{
    return rasterise(picture.bounds(), scaleX, scaleY, mode, [&](cairo_t* cr) { paintPicture(cr, picture); });
}

// Premultiplied white has its alpha in every channel, so 0x80402010 becomes 0x80808080.
void toCoverageMask(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = row[x] >> 24;
            row[x] = a << 24 | a << 16 | a << 8 | a;
        }
    }
    cairo_surface_mark_dirty(surface);
}

Image imageFromSurface(cairo_surface_t* surface)
{
    Image image;
    cairo_surface_flush(surface);
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < image.width; ++x, out += 4) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Undoes the premultiplication, rounding to nearest: 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128. The cap matters where a channel exceeds its alpha, which would
            // otherwise wrap in the cast to eight bits.
            auto straight = [a](std::uint32_t c) { return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
            out[0] = straight((p >> 16) & 0xFF);
            out[1] = straight((p >> 8) & 0xFF);
            out[2] = straight(p & 0xFF);
            out[3] = std::uint8_t(a);
        }
    }
    return image;
}

}

namespace orv::render {

Coverage measureCoverage(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride)); };

    // Started inside out, so that a surface without ink leaves left >= right and both rectangles
    // empty.
    int left = w, right = 0, top = h, bottom = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* r = row(y);
        int first = 0;
        while (first < w && (r[first] >> 24) == 0)
            ++first;
        if (first == w)
            continue;
        int last = w - 1;
        while ((r[last] >> 24) == 0)
            --last;
        left = std::min(left, first), right = std::max(right, last + 1);
        top = std::min(top, y), bottom = y + 1;
    }
    Coverage out;
    if (left >= right)
        return out;
    out.ink = { left, top, right - left, bottom - top };

    // Each row's opaque run through a column; the rectangle grows from a row a row at a
    // time, towards whichever side keeps it wider, and the largest one seen is kept.
    // Linear in the pixels, right for convex shapes. The ink's middle is tried first, its
    // quarters when that finds less than half the ink opaque (a panel beside its shadow).
    auto grow = [&](int cx, int fromRow) {
        auto run = [&](int y, int& l, int& r) {
            const std::uint32_t* p = row(y);
            if ((p[cx] >> 24) != 255)
                return false;
            l = cx, r = cx + 1;
            while (l > left && (p[l - 1] >> 24) == 255)
                --l;
            while (r < right && (p[r] >> 24) == 255)
                ++r;
            return true;
        };
        PixelRect best;
        int y0 = fromRow, y1 = fromRow + 1, l = 0, r = 0;
        if (!run(y0, l, r))
            return best;
        for (;;) {
            // Noted before growing, since growth may lose area: 10 by 4 is 40, but a next row
            // sharing only 6 columns makes it 6 by 5, which is 30.
            if (long(r - l) * (y1 - y0) > long(best.width) * best.height)
                best = { l, y0, r - l, y1 - y0 };
            int ul = 0, ur = 0, dl = 0, dr = 0;
            bool up = y0 > top && run(y0 - 1, ul, ur);
            bool down = y1 < bottom && run(y1, dl, dr);
            if (!up && !down)
                break;
            // Both runs contain cx, so a side that can grow shares at least one column and beats
            // the -1 of a side that cannot. Equal widths go up.
            int upWidth = up ? std::min(r, ur) - std::max(l, ul) : -1;
            int downWidth = down ? std::min(r, dr) - std::max(l, dl) : -1;
            if (upWidth >= downWidth)
                --y0, l = std::max(l, ul), r = std::min(r, ur);
            else
                ++y1, l = std::max(l, dl), r = std::min(r, dr);
        }
        return best;
    };
    // Quarters round down, so each start stays inside the ink: 10 columns from 0 give w4 = 2 and
    // starts at columns 4, 2 and 6.
    const int w4 = (right - left) / 4, h4 = (bottom - top) / 4;
    const long half = long(right - left) * (bottom - top) / 2;
    const std::pair<int, int> starts[] = { { left + 2 * w4, top + 2 * h4 }, { left + w4, top + 2 * h4 }, { left + 3 * w4, top + 2 * h4 },
        { left + 2 * w4, top + h4 }, { left + 2 * w4, top + 3 * h4 } };
    for (auto [cx, cy] : starts) {
        PixelRect found = grow(cx, cy);
        if (long(found.width) * found.height > long(out.opaque.width) * out.opaque.height)
            out.opaque = found;
        if (long(out.opaque.width) * out.opaque.height >= half)
            break;
    }
    return out;
}

}
