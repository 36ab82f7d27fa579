#pragma once

#include "render/PixelRect.h"

#include <cstdint>

struct SDL_Surface;

namespace orv::render {

// Unscaled copies of straight-alpha ARGB8888 pixels onto a 32-bit target of the same
// channel layout, giving exactly the bytes that SDL's software renderer gives for the
// same copy, several pixels at a time where SDL takes one.
//
// Blended (SDL_BLENDMODE_BLEND): a transparent pixel leaves the target alone, an opaque
// one replaces it, any other gives each colour channel s*a/256 + d*(255-a)/256 and alpha
// a*255/256 + d*(255-a)/256, each term truncated. Copied (SDL_BLENDMODE_NONE): the pixel
// replaces the target's.
std::uint32_t blendPixel(std::uint32_t source, std::uint32_t target);
// A row of count pixels; mirrored, source is the row's last pixel and is read leftwards.
void blendRow(std::uint32_t* target, const std::uint32_t* source, int count, bool mirrored);
void copyRow(std::uint32_t* target, const std::uint32_t* source, int count, bool mirrored);
// The same for a mask: each source pixel is colours[coverage].
void blendMaskRow(std::uint32_t* target, const std::uint8_t* coverage, const std::uint32_t* colours, int count, bool mirrored);
void copyMaskRow(std::uint32_t* target, const std::uint8_t* coverage, const std::uint32_t* colours, int count, bool mirrored);

// A surface's pixels, when it is one such a copy may write.
struct BlitTarget {
    std::uint32_t* pixels { nullptr };
    // In pixels.
    int stride { 0 };
    int width { 0 };
    int height { 0 };
    explicit operator bool() const { return pixels != nullptr; }
};
BlitTarget blitTarget(SDL_Surface* surface);

// A texture's pixels read for a copy: its pixels, or a mask's coverage and the pixel
// that each coverage stands for. Stride in pixels.
struct BlitSource {
    const std::uint32_t* pixels { nullptr };
    const std::uint8_t* coverage { nullptr };
    const std::uint32_t* colours { nullptr };
    int stride { 0 };
};

enum class BlitMode { Blend, Copy };
// Copies source (a rectangle of the texture's pixels) onto the target rectangle at of the
// same size, mirrored as asked, within clip; as SDL copies a texture with that source and
// destination rectangle and that clip.
void blit(const BlitTarget& target, const BlitSource& texture, PixelRect source, PixelRect at, PixelRect clip, bool flipX, bool flipY,
    BlitMode mode);

}
