// The drawing of every figure layer. Each function draws one variant (1-based) of one layer
// for one pose into a canvas, in design units, and sets the canvas's slot colours.
#pragma once

#include "canvas.hpp"
#include "palette.hpp"
#include "pose.hpp"

#include <string>
#include <string_view>

namespace itemgen {

// Draws variant `v` of figure layer `layer` (any id but the background).
void drawLayer(const Pose& p, std::string_view layer, int v, Canvas& c);
// Background variant `v` (2..N; variant 1 is empty) as SVG elements in full colour, drawn over
// the whole design area.
std::string backgroundFrame(int v);

namespace parts {
void skin(const Pose& p, std::string_view layer, int v, Canvas& c);
void face(const Pose& p, std::string_view layer, int v, Canvas& c);
void hair(const Pose& p, std::string_view layer, int v, Canvas& c);
void headwear(const Pose& p, std::string_view layer, int v, Canvas& c);
void torso(const Pose& p, std::string_view layer, int v, Canvas& c);
void arm(const Pose& p, std::string_view layer, int v, Canvas& c);
void leg(const Pose& p, std::string_view layer, int v, Canvas& c);
void extra(const Pose& p, std::string_view layer, int v, Canvas& c);
void item(const Pose& p, std::string_view layer, int v, Canvas& c);
} // namespace parts

// Small shared helpers for the drawing modules.
inline Side sideOf(std::string_view layer)
{
    // Layer ids name the side by a 'd' (right) or 'e' (left) after the part's name.
    auto has = [&](std::string_view base) { return layer.substr(0, base.size()) == base; };
    for (std::string_view base : { "ombro", "braco", "ante", "cotovelo", "mao", "joelho", "item", "pele" })
        if (has(base) && layer.size() > base.size())
            return layer[base.size()] == 'd' ? Side::Right : Side::Left;
    if (layer == "ped" || layer == "pedf")
        return Side::Right;
    return Side::Left;
}

} // namespace itemgen
