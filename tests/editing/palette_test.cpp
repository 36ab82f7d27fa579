/*
 * Checks the palette's ends, range and distinctness, and the line colour derived from a fill. The
 * derivation is tested on worked examples and against a second, text-based version run over the
 * whole palette.
 */
#include "editing/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

using orv::editing::lineColour;
using orv::editing::paletaQZ;
using orv::engine::Rgb;

namespace {

// The line colour worked on the colour's lower-case hexadecimal text, one replacement after the
// other over the whole text.
Rgb lineColourByReplacement(Rgb fill)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", unsigned(fill));
    std::string text = buffer;
    // Must come first, since the chain below produces these digits: f5dcc2 becomes f0dcc0 here,
    // then 907660.
    for (char d : std::string_view("123456"))
        std::ranges::replace(text, d, '0');
    // Order matters: 7, 8 and 9 are replaced before d, e and f turn into them. With d first, it
    // would become 7 and then 1.
    const std::pair<char, char> chain[] = { { '7', '1' }, { '8', '2' }, { '9', '3' }, { 'a', '4' }, { 'b', '5' },
        { 'c', '6' }, { 'd', '7' }, { 'e', '8' }, { 'f', '9' } };
    for (auto [from, to] : chain)
        std::ranges::replace(text, from, to);
    return Rgb(std::stoul(text, nullptr, 16));
}

}

TEST(Palette, EndsAndDistinctColours)
{
    auto& palette = paletaQZ();
    EXPECT_EQ(palette.front(), 0xFFFFFFu);
    EXPECT_EQ(palette[1], 0xE7E7E7u);
    EXPECT_EQ(palette.back(), 0x112B31u);
    // The table repeats no colour.
    EXPECT_EQ(std::set<Rgb>(palette.begin(), palette.end()).size(), palette.size());
    for (Rgb c : palette)
        EXPECT_LE(c, 0xFFFFFFu);
}

TEST(Palette, LineColourExamples)
{
    struct Case {
        Rgb fill, line;
    };
    for (auto c : { Case { 0xFFFFFF, 0x999999 }, Case { 0xE7E7E7, 0x818181 }, Case { 0xF5DCC2, 0x907660 },
             Case { 0xFFCC99, 0x996633 }, Case { 0xBF131C, 0x590006 }, Case { 0x000000, 0 }, Case { 0x654321, 0 } })
        EXPECT_EQ(lineColour(c.fill), c.line) << std::hex << c.fill;
}

TEST(Palette, LineColourMatchesTheChainedReplacementOnEveryColour)
{
    for (Rgb c : paletaQZ())
        EXPECT_EQ(lineColour(c), lineColourByReplacement(c)) << std::hex << c;
}
