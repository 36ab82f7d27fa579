/*
 * Converts between packed 24-bit colours and separate 8-bit channels with alpha.
 */
#pragma once

#include <cstdint>

namespace orv::engine {

// A 24-bit colour: red in bits 16-23, green 8-15, blue 0-7.
using Rgb = std::uint32_t;

struct Rgba {
    std::uint8_t r { 0 }, g { 0 }, b { 0 }, a { 255 };

    static constexpr Rgba fromRgb(Rgb c, std::uint8_t alpha = 255)
    {
        // 0x336699 splits into r 0x33, g 0x66 and b 0x99; bits above 23 are dropped.
        return { std::uint8_t((c >> 16) & 0xFF), std::uint8_t((c >> 8) & 0xFF), std::uint8_t(c & 0xFF), alpha };
    }
    // Alpha is lost here, so a round trip through Rgb comes back opaque by default.
    constexpr Rgb rgb() const { return (Rgb(r) << 16) | (Rgb(g) << 8) | Rgb(b); }
    constexpr Rgba withAlpha(std::uint8_t alpha) const { return { r, g, b, alpha }; }
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}
