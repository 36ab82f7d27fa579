#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orv::engine {
class Node;
}

namespace orv::platform {

// An 8-bit RGBA picture with straight alpha, rows top to bottom without padding.
struct RgbaImage {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> rgba;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    // The alpha of a pixel; 0 outside the image.
    std::uint8_t alpha(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + 3];
    }
};

// Pictures of the display tree for export: drawing a container into an image and
// encoding an image as PNG. Drawing belongs to the app thread, but it may be spread over
// several deliveries so that no single frame carries all of it; encoding runs off the
// app thread. Every completion runs on the app thread from deliverCompleted(): drawings
// in the order they were asked for, and encodings in theirs.
class Pictures {
public:
    using DrawCompletion = std::function<void(RgbaImage)>;
    // The PNG bytes; empty when the image could not be encoded.
    using EncodeCompletion = std::function<void(std::vector<std::uint8_t>)>;

    virtual ~Pictures() = default;
    // Draws the container and everything it holds in the container's own coordinates
    // (its own position and scale left out) into a transparent width x height image:
    // what lies outside the image is cut off, pixels where nothing is drawn stay wholly
    // transparent. What the container shows is taken when this is called; later changes
    // to the tree do not reach the image, and the container may even go away.
    virtual void draw(const engine::Node& container, int width, int height, DrawCompletion completion) = 0;
    virtual void encodePng(RgbaImage image, EncodeCompletion completion) = 0;
    // Runs the completions of what has finished, oldest first, stopping at the first one
    // still at work; a drawing goes on by one slice here. Returns how many it delivered.
    virtual int deliverCompleted() = 0;
    virtual bool pending() const = 0;
    // Finishes every drawing and encoding asked for, those the completions ask for
    // included, and delivers them.
    virtual int finishAll() = 0;
};

}
