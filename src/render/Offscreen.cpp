/*
 * Flattens a node tree, paints it onto a new cairo surface and converts that to an Image, which is
 * empty when the size is not positive or the surface fails.
 */
#include "render/Offscreen.h"

#include "render/CairoPainter.h"
#include "render/CairoPtr.h"
#include "render/DrawList.h"
#include "render/Raster.h"

namespace orv::render {

Image renderToImage(const engine::Node& root, int width, int height, const engine::Affine& transform)
{
    if (width <= 0 || height <= 0)
        return {};
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    {
        // The inner scope releases the context before the surface is read.
        ContextPtr cr(cairo_create(surface.get()));
        paintDrawItems(cr.get(), collectDrawItems(root, transform, { 0, 0, width, height }));
    }
    return imageFromSurface(surface.get());
}

}
