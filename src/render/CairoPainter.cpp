/*
 * Draws a list of leaves in order, later ones over earlier ones, each inside its own save and
 * restore so that no clip, matrix or source carries over to the next.
 */
#include "render/CairoPainter.h"

#include "render/CairoPtr.h"
#include "render/PangoTextLayout.h"
#include "render/PicturePainter.h"
#include "render/Raster.h"

#include <cairo.h>

#include <cmath>

namespace orv::render {

namespace {

void paintContent(cairo_t* cr, const DrawItem& item)
{
    cairo_matrix_t m = toCairo(item.transform);
    // This replaces the matrix instead of multiplying it; the clip set before it stays where it
    // was in device pixels.
    cairo_set_matrix(cr, &m);
    if (item.picture) {
        paintPicture(cr, *item.picture);
    } else if (item.text) {
        engine::Rgba c = item.text->colour();
        cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
        item.text->paint(cr);
    }
}

}

void paintDrawItems(cairo_t* cr, const std::vector<DrawItem>& items)
{
    for (const auto& item : items) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, item.clip.x, item.clip.y, item.clip.width, item.clip.height);
        cairo_clip(cr);
        if (!item.tint && item.alpha >= 1) {
            paintContent(cr, item);
            cairo_restore(cr);
            continue;
        }
        // The group is only as large as the clip: bounding it by the leaf keeps a small
        // leaf from costing a full-size intermediate surface.
        const engine::Rect& b = item.deviceBounds;
        // Rounded outwards to whole pixels: bounds from 10.3 to 20.6 clip from 10 to 21, so partly
        // covered edge pixels are kept.
        cairo_rectangle(cr, std::floor(b.x), std::floor(b.y), std::ceil(b.right()) - std::floor(b.x), std::ceil(b.bottom()) - std::floor(b.y));
        cairo_clip(cr);
        cairo_push_group(cr);
        paintContent(cr, item);
        PatternPtr group(cairo_pop_group(cr));
        cairo_identity_matrix(cr);
        if (item.tint) {
            engine::Rgba t = engine::Rgba::fromRgb(*item.tint);
            cairo_set_source_rgba(cr, t.r / 255.0, t.g / 255.0, t.b / 255.0, item.alpha);
            // Only the group's alpha counts here: coverage 0.5 at item alpha 0.5 lays the tint
            // down at 0.25.
            cairo_mask(cr, group.get());
        } else {
            cairo_set_source(cr, group.get());
            // Fading the finished group once keeps overlapping shapes within a leaf from showing
            // through each other.
            cairo_paint_with_alpha(cr, item.alpha);
        }
        cairo_restore(cr);
    }
}

}
