/*
 * Checks the compositor's own pixel copies against references. The first test puts one backdrop on
 * two surfaces, lets SDL's software renderer draw on the first and blit() on the second, and
 * counts the pixels that differ. The second holds the mask rows against the colour rows they stand
 * for, and the blended pixels against blendPixel. The last asks blitTarget which surfaces it
 * takes. The pixels come from a seeded generator, so a row that a blend has overwritten can be
 * made again for comparison.
 */
#include "render/SoftwareBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace orv::render;

namespace {

// Pixels of every kind a texture has: clear and solid runs (four at a time and less), and
// translucent ones of every alpha.
std::vector<std::uint32_t> texturePixels(int w, int h, std::uint32_t seed)
{
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Unsigned arithmetic wraps, so a seed gives the same pixels on each call. The mask test
        // relies on this to get its untouched row back.
        seed = seed * 1664525u + 1013904223u;
        std::uint32_t alpha = (seed >> 8) & 0xFF;
        // Runs are five long and so drift against groups of four: pixels 0 to 4 keep their alpha,
        // 5 to 9 are clear, 10 to 14 solid, and 15 to 24 keep theirs again.
        std::size_t run = (i / 5) % 4;
        if (run == 1)
            alpha = 0;
        else if (run == 2)
            alpha = 255;
        // The colour is not scaled by the alpha, and a clear pixel keeps its colour bits, so a
        // blend that let those through would show.
        out[i] = alpha << 24 | (seed >> 8 & 0xFFFFFF);
    }
    return out;
}

// The source is in texture pixels, the point and the clip in target pixels. The copy is as large
// as its source, so nothing is scaled.
struct Case {
    const char* what;
    SDL_Rect source;
    SDL_Point at;
    SDL_Rect clip;
    bool flipX;
    bool flipY;
    BlitMode mode;
};

// Each copy must leave some pixels inside both its clip and the 40 by 20 target, or the check that
// it landed fails. In "mirrored, clipped" the copy covers columns 6 to 24 and the clip starts at
// 9, so the first column drawn is the fourth from the source's right edge: 2 + 18 - 3 = 17.
const Case kCases[] = {
    { "whole texture, blended", { 0, 0, 23, 9 }, { 3, 2 }, { 0, 0, 40, 20 }, false, false, BlitMode::Blend },
    { "a part, blended", { 5, 2, 11, 6 }, { 20, 9 }, { 0, 0, 40, 20 }, false, false, BlitMode::Blend },
    { "cut by a clip on every side", { 0, 0, 23, 9 }, { 4, 5 }, { 7, 6, 13, 5 }, false, false, BlitMode::Blend },
    { "partly off the target", { 0, 0, 23, 9 }, { 30, 15 }, { 0, 0, 40, 20 }, false, false, BlitMode::Blend },
    { "partly off the top left", { 0, 0, 23, 9 }, { -6, -3 }, { 0, 0, 40, 20 }, false, false, BlitMode::Blend },
    { "mirrored", { 2, 1, 19, 7 }, { 6, 4 }, { 0, 0, 40, 20 }, true, false, BlitMode::Blend },
    { "mirrored, clipped", { 2, 1, 19, 7 }, { 6, 4 }, { 9, 0, 10, 20 }, true, false, BlitMode::Blend },
    { "upside down", { 0, 0, 23, 9 }, { 1, 1 }, { 0, 3, 40, 5 }, false, true, BlitMode::Blend },
    { "both ways, off the edge", { 1, 1, 21, 8 }, { 25, -2 }, { 0, 0, 40, 20 }, true, true, BlitMode::Blend },
    { "copied", { 3, 0, 17, 9 }, { 2, 6 }, { 0, 0, 40, 20 }, false, false, BlitMode::Copy },
    { "copied, mirrored and clipped", { 3, 0, 17, 9 }, { 2, 6 }, { 5, 7, 9, 3 }, true, true, BlitMode::Copy },
    { "one pixel wide", { 7, 0, 1, 9 }, { 8, 2 }, { 0, 0, 40, 20 }, true, false, BlitMode::Blend },
};

}

// Whatever SDL's software renderer makes of a copy, the compositor's own copy makes too,
// on a target with alpha and on one without (a window's).
TEST(SoftwareBlit, GivesTheBytesOfSdlsSoftwareRenderer)
{
    const int tw = 23, th = 9, w = 40, h = 20;
    const std::vector<std::uint32_t> texture = texturePixels(tw, th, 7);
    const std::vector<std::uint32_t> backdrop = texturePixels(w, h, 99);
    for (std::uint32_t format : { SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888 }) {
        // SDL's RGB888 has 32 bits a pixel with the top byte unused, so that byte is left out of
        // the comparison.
        const std::uint32_t compared = format == SDL_PIXELFORMAT_RGB888 ? 0xFFFFFFu : 0xFFFFFFFFu;
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + c.what);
            SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
            SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
            ASSERT_TRUE(bySdl && ours);
            // Copied row by row, because a surface's pitch may be larger than its width in bytes.
            for (int y = 0; y < h; ++y) {
                std::memcpy(static_cast<std::uint8_t*>(bySdl->pixels) + y * bySdl->pitch, &backdrop[std::size_t(y * w)], std::size_t(w) * 4);
                std::memcpy(static_cast<std::uint8_t*>(ours->pixels) + y * ours->pitch, &backdrop[std::size_t(y * w)], std::size_t(w) * 4);
            }
            // This renderer draws straight into the surface's memory, so the surface has to
            // outlive it.
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
            SDL_UpdateTexture(t, nullptr, texture.data(), tw * 4);
            SDL_SetTextureBlendMode(t, c.mode == BlitMode::Blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderSetClipRect(renderer, &c.clip);
            SDL_Rect dst { c.at.x, c.at.y, c.source.w, c.source.h };
            int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
            // Angle 0 leaves only the flips at work.
            SDL_RenderCopyEx(renderer, t, &c.source, &dst, 0, nullptr, SDL_RendererFlip(flip));
            // SDL may queue its drawing; without the flush the surface could be read before the
            // copy has reached it.
            SDL_RenderFlush(renderer);

            BlitTarget target = blitTarget(ours);
            ASSERT_TRUE(target);
            blit(target, { texture.data(), nullptr, nullptr, tw }, { c.source.x, c.source.y, c.source.w, c.source.h },
                { dst.x, dst.y, dst.w, dst.h }, { c.clip.x, c.clip.y, c.clip.w, c.clip.h }, c.flipX, c.flipY, c.mode);

            // Two surfaces that nobody drew on would agree as well, so the pixels that left the
            // backdrop are counted too.
            int differ = 0, changed = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // The pitch is in bytes, hence the division by 4 to step in pixels.
                    auto at = [&](SDL_Surface* s) { return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & compared; };
                    differ += at(bySdl) != at(ours);
                    changed += at(bySdl) != (backdrop[std::size_t(y * w + x)] & compared);
                }
            }
            EXPECT_EQ(differ, 0);
            EXPECT_GT(changed, 0) << "the copy landed";
            SDL_DestroyTexture(t);
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(bySdl);
            SDL_FreeSurface(ours);
        }
    }
}

// A mask copied through its colours gives what copying its coloured pixels gives, for
// every length of row (four at a time and the rest) and both directions.
TEST(SoftwareBlit, MasksGiveWhatTheirColouredPixelsGive)
{
    // Alpha is the coverage scaled to at most 200 and rounded: 255 gives 200, 128 gives 100, 0
    // gives 0. The colour stays the same throughout.
    std::array<std::uint32_t, 256> colours {};
    for (std::uint32_t v = 0; v < 256; ++v)
        colours[v] = ((v * 200 + 127) / 255) << 24 | 0xC4A27C;
    const std::vector<std::uint32_t> noise = texturePixels(32, 1, 3);
    std::vector<std::uint8_t> coverage(32);
    for (std::size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = i % 7 == 0 ? 0 : i % 7 == 1 ? 255 : std::uint8_t(noise[i] >> 24);
    std::vector<std::uint32_t> coloured(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i)
        coloured[i] = colours[coverage[i]];
    for (bool mirrored : { false, true }) {
        // Up to 13 pixels gives none to three groups of four, and remainders of 0 to 3.
        for (int count = 0; count <= 13; ++count) {
            SCOPED_TRACE(std::to_string(count) + (mirrored ? " mirrored" : ""));
            // The pointer names the first pixel read, and a mirrored row walks down from it: 20 to
            // 8 at the longest, against 3 to 15 forwards. Both stay within the 32 pixels.
            const std::size_t from = mirrored ? 20 : 3;
            // All four rows start alike and are compared over their full 16 pixels, so a write
            // past count by one of a pair shows as well.
            std::vector<std::uint32_t> a = texturePixels(16, 1, 11), b = a, c = a, d = a;
            blendRow(a.data(), coloured.data() + from, count, mirrored);
            blendMaskRow(b.data(), coverage.data() + from, colours.data(), count, mirrored);
            copyRow(c.data(), coloured.data() + from, count, mirrored);
            copyMaskRow(d.data(), coverage.data() + from, colours.data(), count, mirrored);
            EXPECT_EQ(a, b);
            EXPECT_EQ(c, d);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(a[std::size_t(i)], blendPixel(coloured[mirrored ? from - std::size_t(i) : from + std::size_t(i)], texturePixels(16, 1, 11)[std::size_t(i)]));
        }
    }
}

TEST(SoftwareBlit, TakesOnlyTargetsOfTheTexturesChannelLayout)
{
    // The first entry spells out std::pair, which fixes the element type for the braces after it.
    // ABGR8888 is as wide as the formats taken, so its refusal rests on the channel order, not the
    // size.
    for (auto [format, taken] : { std::pair { SDL_PIXELFORMAT_ARGB8888, true }, { SDL_PIXELFORMAT_RGB888, true },
             { SDL_PIXELFORMAT_ABGR8888, false }, { SDL_PIXELFORMAT_RGB565, false }, { SDL_PIXELFORMAT_RGB24, false } }) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, SDL_BITSPERPIXEL(format), format);
        ASSERT_TRUE(s);
        EXPECT_EQ(bool(blitTarget(s)), taken) << SDL_GetPixelFormatName(format);
        SDL_FreeSurface(s);
    }
    EXPECT_FALSE(blitTarget(nullptr));
}
