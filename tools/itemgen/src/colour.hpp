// 24-bit colours and the outline rule shared with the app: every hexadecimal digit d of a fill
// colour becomes max(d - 6, 0) in its outline colour.
#pragma once

#include <cstdint>
#include <string>

namespace itemgen {

using Rgb = std::uint32_t;

constexpr Rgb lineColour(Rgb fill)
{
    Rgb out = 0;
    for (int shift = 0; shift < 24; shift += 4) {
        Rgb d = (fill >> shift) & 0xF;
        out |= (d > 6 ? d - 6 : 0) << shift;
    }
    return out;
}

std::string hex(Rgb c);

} // namespace itemgen
