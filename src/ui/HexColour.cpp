/*
 * Turns typed text into a 24-bit colour and back; what formatting writes, parsing reads to the
 * same value.
 */
#include "ui/HexColour.h"

#include <cstdio>

namespace orv::ui {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}

std::optional<engine::Rgb> parseHexColour(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // At most one prefix is dropped, so "#0x12ab" keeps six characters but fails at the 'x'.
    if (text.starts_with('#'))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    if (text.size() != 6)
        return std::nullopt;
    engine::Rgb value = 0;
    for (char c : text) {
        int d = digitValue(c);
        if (d < 0)
            return std::nullopt;
        // The first digit ends up highest: "1A" gives 1, then 16 | 10 = 26.
        value = (value << 4) | engine::Rgb(d);
    }
    return value;
}

std::string formatHexColour(engine::Rgb colour)
{
    // '#', six digits and the terminator fill all eight bytes; the mask below prevents a seventh
    // digit.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(colour & 0xFFFFFF));
    return text;
}

}
