#include "render/PicturePainter.h"

#include "engine/VectorPicture.h"
#include "render/CairoPtr.h"
#include "render/SvgPicture.h"

#include <cairo.h>

#include <algorithm>

namespace orv::render {

namespace {

void setPath(cairo_t* cr, const engine::Path& path)
{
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
            cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
            break;
        case engine::PathCommand::Kind::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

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
            cairo_set_line_width(cr, stroke->width);
            cairo_set_line_join(cr, stroke->roundJoins ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
            cairo_set_line_cap(cr, stroke->roundJoins ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
            cairo_stroke(cr);
        }
    }
}

}

void paintPicture(cairo_t* cr, const engine::Picture& picture)
{
    cairo_save(cr);
    if (auto* vector = dynamic_cast<const engine::VectorPicture*>(&picture))
        paintVector(cr, *vector);
    else if (auto* svg = dynamic_cast<const SvgPicture*>(&picture))
        svg->document().render(cr, svg->elementId());
    cairo_restore(cr);
}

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
        return std::visit([&](const auto& o) { return clear(o.paint); }, op);
    });
}

}
