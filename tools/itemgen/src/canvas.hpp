// One frame of one item asset while it is drawn: the filled areas and outlines of its three
// colour slots, in painting order.
//
// The app paints the fills of all slots first and every outline on top (the file order of the
// sub-layers), so an outline would show through any fill painted above its own shape. The
// canvas therefore cuts every outline where a later fill covers it; the drawing code can stack
// shapes as a painter would.
#pragma once

#include "colour.hpp"
#include "geom.hpp"

#include <array>
#include <string>
#include <vector>

namespace itemgen {

constexpr double kLine = 3.0;   // silhouette outlines
constexpr double kDetail = 2.0; // inner detail lines
constexpr double kShade = 0.28; // opacity of the shading drawn in a slot's outline colour

class Canvas {
public:
    // Slot colours of this frame in the asset's own palette, slot 1 first.
    std::array<Rgb, 3> colours { 0x808080, 0xA0A0A0, 0xD0D0D0 };

    // A filled area of colour slot `slot` (1..3) outlined with `outline` units (0 for none).
    // Returns a handle for details and shading owned by this area.
    int fill(int slot, const Contour& c, double outline = kLine);
    // A see-through area of colour slot `slot` without outline: a sheen of light laid over what
    // lies beneath. It hides no line; a tint of the slot keeps it see-through.
    void sheen(int slot, const Contour& c, double opacity);
    // A line belonging to area `owner`: hidden wherever a later area covers that area.
    void detail(int owner, const Contour& c, double width = kDetail);
    // A line of slot `slot` drawn over everything painted so far.
    void line(int slot, const Contour& c, double width = kDetail);
    // A filled shape in the outline colour of `owner`'s slot (a pupil, a nostril, a seam).
    void ink(int owner, const Contour& c);
    // Shading on the side away from the light (the viewer's upper left), depth units deep.
    void shade(int owner, double depth);
    // Shading of any shape, in the outline colour of `owner`'s slot.
    void shadeShape(int owner, const Contour& c, double opacity = kShade);
    // A filled shape in the outline colour of slot `slot` at partial opacity, under every area
    // painted after it: a shadow cast on the ground.
    void shadow(int slot, const Contour& c, double opacity);

    bool empty() const { return m_fills.empty() && m_lines.empty(); }
    int slotOf(int owner) const { return m_fills[static_cast<size_t>(owner)].slot; }
    const Contour& shapeOf(int owner) const { return m_fills[static_cast<size_t>(owner)].c; }
    // Every shape moved by m (used to place a drawing made in local coordinates).
    void transform(const Affine& m);
    void append(const Canvas& other);
    // The frame cut to a box: shapes wholly outside it are dropped, shapes that cross its edge are
    // cut along it, and a cut edge carries no outline (the piece runs on past the box).
    Canvas cropped(const Box& b) const;
    // The extent of everything painted, outlines included, measured without resolving.
    Box bounds() const;

    // The frame as path data, one entry per painted element.
    struct Element {
        std::string d;
        double width { 0 };   // stroke width, 0 for a filled path
        double opacity { 1 }; // for shading
    };
    struct Resolved {
        std::array<std::vector<Element>, 3> fills;
        std::array<std::vector<Element>, 3> lines;
        Box box;
    };
    Resolved resolve() const;

private:
    long rankOf(int fillId) const
    {
        const auto& f = m_fills[static_cast<size_t>(fillId)];
        return f.slot * 1000000L + f.seq;
    }
    struct FillItem {
        Contour c;
        int slot;
        int seq;
        double opacity { 1 };
    };
    struct LineItem {
        Contour c;
        double width;
        int slot;
        long rank;
        bool inked { false };
        double opacity { 1 };
    };
    std::vector<FillItem> m_fills;
    std::vector<LineItem> m_lines;
};

} // namespace itemgen
