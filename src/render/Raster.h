#pragma once

#include "engine/Geometry.h"
#include "engine/Picture.h"
#include "render/CairoPtr.h"
#include "render/Image.h"
#include "render/PixelRect.h"

#include <functional>

namespace orv::render {

// Colour: the content's own colours. Mask: white coverage carrying the content's alpha,
// which a tint colour then multiplies (a tint replaces colour and keeps alpha).
enum class RasterMode { Colour, Mask };

// Content rasterised at a scale, cropped to its bounds: premultiplied ARGB32 whose
// top-left pixel is the device pixel (x, y) of the content drawn at (scaleX, scaleY).
struct Raster {
    SurfacePtr surface;
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    // The scale actually used: lower than asked when the raster would exceed kMaxSide.
    double scaleX { 1 };
    double scaleY { 1 };

    static constexpr int kMaxSide = 4096;
    bool isEmpty() const { return !surface; }
    std::size_t bytes() const { return std::size_t(width) * std::size_t(height) * 4; }
};

// Draws with draw() in content units; bounds say where the content may paint.
Raster rasterise(engine::Rect bounds, double scaleX, double scaleY, RasterMode mode, const std::function<void(cairo_t*)>& draw);
Raster rasterisePicture(const engine::Picture& picture, double scaleX, double scaleY, RasterMode mode);

// Where an ARGB32 surface paints, in its own pixels.
struct Coverage {
    // The smallest rectangle holding every pixel that is not wholly transparent.
    PixelRect ink;
    // A rectangle of wholly opaque pixels: a large one (all of a backdrop, a panel inside
    // its rounded corners), not always the largest there is.
    PixelRect opaque;
};
Coverage measureCoverage(cairo_surface_t* surface);

// Turns every pixel of a premultiplied ARGB32 surface into white of its alpha.
void toCoverageMask(cairo_surface_t* surface);
// A premultiplied ARGB32 surface as a straight-alpha RGBA image.
Image imageFromSurface(cairo_surface_t* surface);


inline cairo_matrix_t toCairo(const engine::Affine& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

}
