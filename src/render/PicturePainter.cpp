/*
 * Turns a picture into cairo drawing calls by finding its concrete kind with dynamic casts. A
 * vector picture is replayed op by op, each op setting its own path and paint before it fills or
 * strokes; an SVG picture hands over to its document; a bitmap is converted to a cairo surface and
 * drawn as one rectangle. The other two entry points answer questions about a picture without
 * drawing it: whether a painter detached from it can be had, and whether it is known to be fully
 * transparent.
 */
#include "render/PicturePainter.h"

#include "engine/BitmapPicture.h"
#include "engine/VectorPicture.h"
#include "render/CairoPtr.h"
#include "render/SvgPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace orv::render {

namespace {

void setPath(cairo_t* cr, const engine::Path& path)
{
    // Cairo keeps one current path per context, so anything left from earlier drawing would
    // otherwise be filled or stroked along with this one.
    cairo_new_path(cr);
    for (const auto& c : path.commands()) {
        switch (c.kind) {
        case engine::PathCommand::Kind::MoveTo:
            cairo_move_to(cr, c.x1, c.y1);
            break;
        case engine::PathCommand::Kind::LineTo:
            cairo_line_to(cr, c.x1, c.y1);
            break;
        case engine::PathCommand::Kind::CurveTo:
            // The third point is where the curve ends; the first two are its control points. Moves
            // and lines read only x1 and y1.
            cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
            break;
        case engine::PathCommand::Kind::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

// Channels are bytes and cairo wants 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2. Alpha stays
// separate from colour here, unlike in paintBitmap, because cairo premultiplies these sources
// itself.
void setPaint(cairo_t* cr, const engine::Paint& paint)
{
    if (auto* solid = std::get_if<engine::Rgba>(&paint)) {
        cairo_set_source_rgba(cr, solid->r / 255.0, solid->g / 255.0, solid->b / 255.0, solid->a / 255.0);
        return;
    }
    const auto& gradient = std::get<engine::LinearGradient>(paint);
    PatternPtr pattern(cairo_pattern_create_linear(gradient.x0, gradient.y0, gradient.x1, gradient.y1));
    for (const auto& stop : gradient.stops)
        cairo_pattern_add_color_stop_rgba(pattern.get(), stop.offset, stop.color.r / 255.0, stop.color.g / 255.0, stop.color.b / 255.0,
            stop.color.a / 255.0);
    // The context takes its own reference, so the gradient outlives the local pointer that is
    // released on return.
    cairo_set_source(cr, pattern.get());
}

void paintVector(cairo_t* cr, const engine::VectorPicture& picture)
{
    for (const auto& op : picture.ops()) {
        if (auto* fill = std::get_if<engine::FillOp>(&op)) {
            setPath(cr, fill->path);
            setPaint(cr, fill->paint);
            cairo_set_fill_rule(cr, fill->evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        } else if (auto* stroke = std::get_if<engine::StrokeOp>(&op)) {
            setPath(cr, stroke->path);
            setPaint(cr, stroke->paint);
            // Cairo measures the width in user units when it strokes, so the line scales with the
            // picture's transform.
            cairo_set_line_width(cr, stroke->width);
            cairo_set_line_join(cr, stroke->roundJoins ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
            cairo_set_line_cap(cr, stroke->roundJoins ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
            cairo_stroke(cr);
        }
    }
}

// The picture holds straight RGBA bytes, while cairo's ARGB32 holds premultiplied pixels, so the
// image is converted into a temporary surface on each call.
void paintBitmap(cairo_t* cr, const engine::BitmapPicture& picture)
{
    int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0)
        return;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Cairo chooses the row length and may pad it, so rows are addressed by the stride and not by
    // w * 4. The input is packed and simply runs on.
    int stride = cairo_image_surface_get_stride(surface.get());
    const std::uint8_t* in = picture.rgba().data();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < w; ++x, in += 4) {
            std::uint32_t a = in[3];
            // Adding 127 rounds to the nearest value: 100 at alpha 129 gives 13027 / 255 = 51,
            // where plain division would give 50. The result cannot exceed alpha, which
            // premultiplied pixels require.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            // ARGB32 is defined as a native-endian 32-bit word with alpha on top, so writing whole
            // words is right for either byte order.
            row[x] = a << 24 | pre(in[0]) << 16 | pre(in[1]) << 8 | pre(in[2]);
        }
    }
    // Pixels were written behind cairo's back; this makes it drop anything it has cached of the
    // surface.
    cairo_surface_mark_dirty(surface.get());
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the surface becomes the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
}

}

void paintPicture(cairo_t* cr, const engine::Picture& picture)
{
    cairo_save(cr);
    if (auto* vector = dynamic_cast<const engine::VectorPicture*>(&picture))
        paintVector(cr, *vector);
    else if (auto* svg = dynamic_cast<const SvgPicture*>(&picture))
        svg->document().render(cr, svg->elementId());
    else if (auto* bitmap = dynamic_cast<const engine::BitmapPicture*>(&picture))
        paintBitmap(cr, *bitmap);
    cairo_restore(cr);
}

// The closure holds the shared document and a copy of the element id, not the picture, so it may
// outlive the picture. Bitmaps get an empty function too, so callers must test the result before
// calling it.
std::function<void(cairo_t*)> painterForAnyThread(const engine::Picture& picture)
{
    auto* svg = dynamic_cast<const SvgPicture*>(&picture);
    if (!svg)
        return {};
    return [document = svg->sharedDocument(), id = svg->elementId()](cairo_t* cr) {
        cairo_save(cr);
        document->renderAlone(cr, id);
        cairo_restore(cr);
    };
}

// False means only "not known": SVG and bitmap pictures answer false whatever they hold. A vector
// picture without ops answers true.
bool paintsNothing(const engine::Picture& picture)
{
    auto* vector = dynamic_cast<const engine::VectorPicture*>(&picture);
    if (!vector)
        return false;
    auto clear = [](const engine::Paint& paint) {
        if (auto* solid = std::get_if<engine::Rgba>(&paint))
            return solid->a == 0;
        const auto& stops = std::get<engine::LinearGradient>(paint).stops;
        return std::all_of(stops.begin(), stops.end(), [](const engine::GradientStop& s) { return s.color.a == 0; });
    };
    return std::all_of(vector->ops().begin(), vector->ops().end(), [&](const engine::DrawOp& op) {
        // The generic visitor relies on each op type having a paint member; a new op without one
        // would not compile.
        return std::visit([&](const auto& o) { return clear(o.paint); }, op);
    });
}

}
