/*
 * Records shapes as lists of path commands and drawing operations. Path appends commands and
 * returns itself for chaining; PictureBuilder gathers filled and stroked paths in call order, and
 * build() moves them into a const VectorPicture, whose constructor works out the bounds once from
 * the paths. Rounded corners and ellipses are made of cubic curves, so four kinds of command are
 * enough.
 */
#include "engine/VectorPicture.h"

#include <limits>

namespace orv::engine {

Path& Path::moveTo(double x, double y)
{
    m_commands.push_back({ PathCommand::Kind::MoveTo, x, y });
    return *this;
}

Path& Path::lineTo(double x, double y)
{
    m_commands.push_back({ PathCommand::Kind::LineTo, x, y });
    return *this;
}

Path& Path::curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // The end point is in x3, y3, while MoveTo and LineTo keep theirs in x1, y1.
    m_commands.push_back({ PathCommand::Kind::CurveTo, x1, y1, x2, y2, x3, y3 });
    return *this;
}

Path& Path::close()
{
    m_commands.push_back({ PathCommand::Kind::Close });
    return *this;
}

Path& Path::rect(double x, double y, double w, double h)
{
    // Appends to what the path already holds, so one path can carry several closed outlines.
    return moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
}

Path& Path::roundedRect(double x, double y, double w, double h, double r)
{
    // Limits the radius to half the shorter side, so neighbouring corners cannot overlap: 100 by
    // 40 with r 30 gives 20. A negative radius becomes 0 and yields a plain rectangle.
    r = std::max(0.0, std::min({ r, w / 2, h / 2 }));
    if (r == 0)
        return rect(x, y, w, h);
    // 0.5523 places cubic control points that approximate a quarter circle.
    double k = r * 0.5523;
    moveTo(x + r, y);
    lineTo(x + w - r, y);
    curveTo(x + w - r + k, y, x + w, y + r - k, x + w, y + r);
    lineTo(x + w, y + h - r);
    curveTo(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
    lineTo(x + r, y + h);
    curveTo(x + r - k, y + h, x, y + h - r + k, x, y + h - r);
    lineTo(x, y + r);
    curveTo(x, y + r - k, x + r - k, y, x + r, y);
    return close();
}

Path& Path::ellipse(double cx, double cy, double rx, double ry)
{
    double kx = rx * 0.5523, ky = ry * 0.5523;
    moveTo(cx + rx, cy);
    curveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    curveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    curveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    curveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    return close();
}

Rect Path::bounds() const
{
    // Starts from reversed extremes, so the first point sets all four edges; lowest() is needed
    // because min() of a double is a tiny positive number.
    double l = std::numeric_limits<double>::max(), t = l;
    double r = std::numeric_limits<double>::lowest(), b = r;
    bool any = false;
    auto add = [&](double px, double py) {
        l = std::min(l, px), t = std::min(t, py), r = std::max(r, px), b = std::max(b, py);
        any = true;
    };
    for (auto& c : m_commands) {
        switch (c.kind) {
        case PathCommand::Kind::MoveTo:
        case PathCommand::Kind::LineTo:
            add(c.x1, c.y1);
            break;
        case PathCommand::Kind::CurveTo:
            // Control points count too, so the box may be larger than the curve: from (0, 0)
            // through (0, 10) and (10, 10) to (10, 0) it is 10 high, though the curve reaches only
            // 7.5.
            add(c.x1, c.y1), add(c.x2, c.y2), add(c.x3, c.y3);
            break;
        case PathCommand::Kind::Close:
            break;
        }
    }
    if (!any)
        return {};
    return { l, t, r - l, b - t };
}

VectorPicture::VectorPicture(std::vector<DrawOp> ops)
    : m_ops(std::move(ops))
{
    for (auto& op : m_ops) {
        if (auto* f = std::get_if<FillOp>(&op)) {
            m_bounds = m_bounds.united(f->path.bounds());
        } else if (auto* s = std::get_if<StrokeOp>(&op)) {
            Rect r = s->path.bounds();
            // Half the width goes on each side: a line from (0, 0) to (10, 0) of width 4 gets x
            // -2, y -2, width 14, height 4.
            double half = s->width / 2;
            m_bounds = m_bounds.united({ r.x - half, r.y - half, r.width + s->width, r.height + s->width });
        }
    }
}

PictureBuilder& PictureBuilder::fill(Path path, Paint paint, bool evenOdd)
{
    m_ops.emplace_back(FillOp { std::move(path), std::move(paint), evenOdd });
    return *this;
}

PictureBuilder& PictureBuilder::stroke(Path path, Paint paint, double width)
{
    m_ops.emplace_back(StrokeOp { std::move(path), std::move(paint), width });
    return *this;
}

PictureBuilder& PictureBuilder::fillRect(double x, double y, double w, double h, Paint paint)
{
    return fill(Path().rect(x, y, w, h), std::move(paint));
}

PictureBuilder& PictureBuilder::fillRoundedRect(double x, double y, double w, double h, double r, Paint paint)
{
    return fill(Path().roundedRect(x, y, w, h, r), std::move(paint));
}

PictureBuilder& PictureBuilder::strokeRoundedRect(double x, double y, double w, double h, double r, Paint paint, double width)
{
    return stroke(Path().roundedRect(x, y, w, h, r), std::move(paint), width);
}

PictureBuilder& PictureBuilder::fillEllipse(double cx, double cy, double rx, double ry, Paint paint)
{
    return fill(Path().ellipse(cx, cy, rx, ry), std::move(paint));
}

std::shared_ptr<const VectorPicture> PictureBuilder::build()
{
    auto picture = std::make_shared<const VectorPicture>(std::move(m_ops));
    // A moved-from vector has unspecified contents; clearing it lets the builder start another
    // picture empty.
    m_ops.clear();
    return picture;
}

LinearGradient verticalGradient(double y0, double y1, Rgba top, Rgba bottom)
{
    // Both ends share x 0, so the colour varies with y alone: top at y0, bottom at y1.
    return { 0, y0, 0, y1, { { 0, top }, { 1, bottom } } };
}

}
