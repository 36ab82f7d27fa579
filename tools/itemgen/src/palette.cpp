/*
 * Picks one of six fixed colour sets by the pose's theme and female flag. The sets are function
 * statics, so the returned reference stays valid after the call.
 */
#include "palette.hpp"

namespace itemgen {

const ThemeColours& themeColours(const Pose& p)
{
    // Values are matched to ThemeColours by position, so reordering its members silently recolours
    // everything. The two warrior sets differ only in the last value, hair.
    static const ThemeColours warrior { 0xB0303Au, 0xE7D3A8u, pal::gold, pal::steel, pal::leather, pal::darkLeather, 0x8A5530u };
    static const ThemeColours mage { 0x3E55B0u, 0x8A64C8u, pal::gold, pal::silver, 0x8E5E9Eu, 0x5E3A7Au, 0xD8D4CCu };
    static const ThemeColours rogue { 0x4E6B3Au, 0x7E5636u, 0xC9D2D6u, pal::darkSteel, 0x6E4A2Cu, 0x4A3424u, 0x3A2A22u };
    static const ThemeColours warriorF { 0xB0303Au, 0xE7D3A8u, pal::gold, pal::steel, pal::leather, pal::darkLeather, 0xC0702Eu };
    static const ThemeColours mageF { 0x5A3EA8u, 0x3BA0A8u, pal::gold, pal::silver, 0x8E5E9Eu, 0x5E3A7Au, 0xE8C870u };
    static const ThemeColours rogueF { 0x3E5A6Au, 0x7E5636u, 0xC9D2D6u, pal::darkSteel, 0x6E4A2Cu, 0x4A3424u, 0x7A2E22u };
    switch (p.theme) {
    case Theme::Warrior: return p.female ? warriorF : warrior;
    case Theme::Mage: return p.female ? mageF : mage;
    case Theme::Rogue: return p.female ? rogueF : rogue;
    }
    return warrior;
}

} // namespace itemgen
