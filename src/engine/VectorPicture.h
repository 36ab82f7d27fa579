#pragma once

#include "engine/Color.h"
#include "engine/Picture.h"

#include <memory>
#include <variant>
#include <vector>

namespace orv::engine {

struct GradientStop {
    double offset { 0 };
    Rgba color;
};

// A linear gradient from (x0, y0) to (x1, y1) in picture units.
struct LinearGradient {
    double x0 { 0 }, y0 { 0 }, x1 { 0 }, y1 { 1 };
    std::vector<GradientStop> stops;
};

using Paint = std::variant<Rgba, LinearGradient>;

struct PathCommand {
    enum class Kind { MoveTo, LineTo, CurveTo, Close };
    Kind kind { Kind::MoveTo };
    double x1 { 0 }, y1 { 0 }, x2 { 0 }, y2 { 0 }, x3 { 0 }, y3 { 0 };
};

class Path {
public:
    Path& moveTo(double x, double y);
    Path& lineTo(double x, double y);
    Path& curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    Path& close();
    Path& rect(double x, double y, double w, double h);
    Path& roundedRect(double x, double y, double w, double h, double radius);
    Path& ellipse(double cx, double cy, double rx, double ry);

    const std::vector<PathCommand>& commands() const { return m_commands; }
    // Bounds of the control points (the curve never leaves them).
    Rect bounds() const;
    bool isEmpty() const { return m_commands.empty(); }

private:
    std::vector<PathCommand> m_commands;
};

struct FillOp {
    Path path;
    Paint paint;
    bool evenOdd { false };
};

struct StrokeOp {
    Path path;
    Paint paint;
    double width { 1 };
    bool roundJoins { true };
};

using DrawOp = std::variant<FillOp, StrokeOp>;

// A display list of filled and stroked paths, built by the layout and the widgets.
class VectorPicture final : public Picture {
public:
    VectorPicture() = default;
    explicit VectorPicture(std::vector<DrawOp> ops);

    Rect bounds() const override { return m_bounds; }
    const std::vector<DrawOp>& ops() const { return m_ops; }

private:
    std::vector<DrawOp> m_ops;
    Rect m_bounds;
};

// Collects operations, then freezes them into a shareable picture.
class PictureBuilder {
public:
    PictureBuilder& fill(Path path, Paint paint, bool evenOdd = false);
    PictureBuilder& stroke(Path path, Paint paint, double width);
    PictureBuilder& fillRect(double x, double y, double w, double h, Paint paint);
    PictureBuilder& fillRoundedRect(double x, double y, double w, double h, double r, Paint paint);
    PictureBuilder& strokeRoundedRect(double x, double y, double w, double h, double r, Paint paint, double width);
    PictureBuilder& fillEllipse(double cx, double cy, double rx, double ry, Paint paint);
    std::shared_ptr<const VectorPicture> build();

private:
    std::vector<DrawOp> m_ops;
};

// Vertical gradient helper used across the layout.
LinearGradient verticalGradient(double y0, double y1, Rgba top, Rgba bottom);

}
