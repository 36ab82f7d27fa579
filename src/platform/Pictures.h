#pragma once

#include "engine/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::engine {
class Node;
class Picture;
}

namespace orv::platform {

// Pictures of the display tree: for export, a container drawn into an image with an
// alpha channel and encoded as PNG; for the app to show, part of a container drawn into
// a small picture (a slot's portrait). No single frame carries the drawing of a picture:
// what the container shows is taken at once, then the drawing and the encoding are done
// off the app thread (or spread over several deliveries), each part of an export's image
// encoded as soon as it is drawn. Completions run on the app thread from
// deliverCompleted(), PNGs in the order they were asked for and pictures to show in
// theirs.
class Pictures {
public:
    // The PNG bytes; empty when the picture could not be made.
    using PngCompletion = std::function<void(std::vector<std::uint8_t>)>;
    // The picture, its units its pixels; null when it could not be made.
    using PictureCompletion = std::function<void(std::shared_ptr<const engine::Picture>)>;
    // A text the PNG carries beside its image, for any PNG tool to show: an uncompressed
    // iTXt chunk (UTF-8 text) under the keyword (1 to 79 printable Latin-1 characters).
    struct Text {
        std::string keyword;
        std::string text;
    };

    virtual ~Pictures() = default;
    // Draws the container and everything it holds in the container's own coordinates
    // (its own position and scale left out) into a transparent width x height image:
    // what lies outside the image is cut off, pixels where nothing is drawn stay wholly
    // transparent. What the container shows is taken when this is called; later changes
    // to the tree do not reach the picture, and the container may even go away. The PNG
    // carries the texts; one the format cannot hold fails the picture.
    virtual void drawPng(const engine::Node& container, int width, int height, std::vector<Text> texts, PngCompletion completion) = 0;
    // Draws the rectangle `source` of the container's own coordinates into a transparent
    // width x height picture, scaled alike on both axes to fit it whole and centred in it
    // (pictureTransform). What the container shows is taken when this is called, as for
    // drawPng.
    virtual void drawPicture(const engine::Node& container, engine::Rect source, int width, int height,
        PictureCompletion completion) = 0;
    // Goes on with any drawing left to the app thread and runs the completions of the pictures
    // that are done, oldest first. Returns how many completions ran.
    virtual int deliverCompleted() = 0;
    virtual bool pending() const = 0;
    // Finishes every picture asked for, those the completions ask for included, and
    // delivers them.
    virtual int finishAll() = 0;
};

// From the container's own coordinates to the pixels of a picture of `source`.
inline engine::Affine pictureTransform(engine::Rect source, int width, int height)
{
    if (source.isEmpty() || width <= 0 || height <= 0)
        return engine::Affine::scaling(0, 0);
    double k = std::min(width / source.width, height / source.height);
    return { k, 0, 0, k, (width - source.width * k) / 2 - source.x * k, (height - source.height * k) / 2 - source.y * k };
}

}
