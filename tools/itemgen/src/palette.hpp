// The assets' own colours: what a piece looks like before the user tints it. Slot 1 is a
// piece's main colour, slot 2 its second colour, slot 3 its accent.
#pragma once

#include "colour.hpp"
#include "pose.hpp"

#include <array>

namespace itemgen {

using Colours = std::array<Rgb, 3>;

namespace pal {
constexpr Rgb skin = 0xF2CFAE, blush = 0xE59A82, tattoo = 0x2E6FA8;
constexpr Rgb white = 0xF4F1EA, black = 0x2A2A2A;
constexpr Rgb steel = 0xB8C0C8, darkSteel = 0x7F8A94, gold = 0xE8B820, silver = 0xD8DDE2;
constexpr Rgb leather = 0x9A6233, darkLeather = 0x6E4424, wood = 0xA8733E, cloth = 0xE7D8B8;
constexpr Rgb red = 0xB8262C, blue = 0x3B5CB8, green = 0x4D7A34, purple = 0x7A3A9A, teal = 0x2E8C8C;
constexpr Rgb olive = 0x5E6B3A, brown = 0x8A5A30, grey = 0x8D8D8D, bone = 0xEDE3C8, fur = 0xD9C7A6;
constexpr Rgb glow = 0x8FE0FF, flame = 0xFF9A1F, gem = 0xD83A6A;
} // namespace pal

// Theme colours: the same piece is red and gold on a warrior, blue and gold on a wizard and
// green and brown on a rogue.
struct ThemeColours {
    Rgb cloth1, cloth2, trim, metal, leather1, leather2, hair;
};
const ThemeColours& themeColours(const Pose& p);

} // namespace itemgen
