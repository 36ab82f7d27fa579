#pragma once

#include "engine/Geometry.h"

namespace orv::render {

// A rectangle of whole device (or texture) pixels.
struct PixelRect {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    PixelRect intersected(const PixelRect& o) const;
    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect united(const PixelRect& o) const;
    long long area() const { return isEmpty() ? 0 : (long long)width * height; }
    // An empty rectangle is inside every rectangle; nothing is inside an empty one.
    bool contains(const PixelRect& o) const;
    // Each edge rounded to the nearest pixel edge, as both painters clip.
    static PixelRect around(const engine::Rect& r);
    // The pixels that the rectangle touches at all, and the pixels it covers whole.
    static PixelRect touched(const engine::Rect& r);
    static PixelRect covered(const engine::Rect& r);
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}
