#include "platform/desktop/WindowIcon.h"
#include "platform/desktop/WindowOpening.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

using namespace orv;

TEST(DisplayScale, VariablesComeBeforeTheServersDpiAndEveryValueIsBounded)
{
    struct Case {
        const char* sdl;
        const char* gdk;
        const char* resources;
        double scale;
    };
    const Case cases[] = {
        { nullptr, nullptr, "", 1 },
        { nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2 },
        { nullptr, nullptr, "Xft.dpi: 144", 1.5 },
        { nullptr, nullptr, "Xft.dpi:\t96\n", 1 },
        // Smaller than the usual display's is no reason to draw smaller than the design.
        { nullptr, nullptr, "Xft.dpi:\t72\n", 1 },
        { nullptr, nullptr, "Xft.dpi:\t9600\n", 4 },
        // Another resource whose name ends the same way, and values that are no number.
        { nullptr, nullptr, "myapp.Xft.dpi:\t192\nXft.dpi:\tlarge\n", 1 },
        { nullptr, "2", "Xft.dpi:\t96\n", 2 },
        { "1.5", "2", "Xft.dpi:\t288\n", 1.5 },
        { "", "2", "", 2 },
        { "0", "2", "", 2 },
        { "-3", nullptr, "Xft.dpi:\t192\n", 2 },
        { "nan", "abc", "Xft.dpi:\t192\n", 2 },
        { "2x", nullptr, "", 1 },
        { "1e9", nullptr, "", 4 },
        { " 2 ", nullptr, "", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sdl ? c.sdl : "(unset)") + " / " + (c.gdk ? c.gdk : "(unset)") + " / " + c.resources);
        EXPECT_DOUBLE_EQ(platform::displayScaleOf(c.sdl, c.gdk, c.resources), c.scale);
    }
}

TEST(WindowIcon, DrawsTheSvgWithStraightAlphaAtTheAskedSize)
{
    // The left half opaque red, the right half green at half opacity, over nothing.
    const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
        <rect width="5" height="10" fill="#ff0000"/><rect x="5" width="5" height="10" fill="#00ff00" fill-opacity="0.5"/></svg>)";
    auto icon = platform::WindowIcon::draw(svg, 20);
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->size, 20);
    ASSERT_EQ(icon->rgba.size(), 20u * 20u * 4u);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &icon->rgba[(std::size_t(y) * 20 + std::size_t(x)) * 4];
        return std::array<int, 4> { p[0], p[1], p[2], p[3] };
    };
    EXPECT_EQ(pixel(2, 10), (std::array<int, 4> { 255, 0, 0, 255 }));
    auto half = pixel(17, 3);
    EXPECT_EQ(half[0], 0);
    // Premultiplied, it would read 128; the window's icon takes straight alpha.
    EXPECT_EQ(half[1], 255);
    EXPECT_NEAR(half[3], 128, 1);
    EXPECT_FALSE(platform::WindowIcon::draw("not a picture", 20));
    EXPECT_FALSE(platform::WindowIcon::draw(svg, 0));
}
