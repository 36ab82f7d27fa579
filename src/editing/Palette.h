#pragma once

#include "engine/Color.h"

#include <array>

namespace orv::editing {

// The 170 colours every colour picker offers, in display order.
const std::array<engine::Rgb, 170>& paletaQZ();

// The outline colour of a fill colour: every hexadecimal digit d becomes max(d - 6, 0).
constexpr engine::Rgb lineColour(engine::Rgb fill)
{
    engine::Rgb out = 0;
    for (int shift = 0; shift < 24; shift += 4) {
        engine::Rgb d = (fill >> shift) & 0xF;
        out |= (d > 6 ? d - 6 : 0) << shift;
    }
    return out;
}

}
