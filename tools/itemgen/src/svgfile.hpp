// The two kinds of asset file: item assets (six sub-layers of frames, tintable) and thumbnail
// assets (one full-colour picture per variant, fitted into 64 x 64).
#pragma once

#include "canvas.hpp"

#include <string>
#include <vector>

namespace itemgen {

// One drawn layer of one frame together with its own slot colours.
struct Drawn {
    Canvas::Resolved r;
    std::array<Rgb, 3> colours;
    bool empty() const;
};

std::string itemFile(const std::vector<Drawn>& frames);
// The background: its pictures in mcLinha1, every other sub-layer with as many empty frames.
std::string backgroundFile(const std::vector<std::string>& frames);

// A thumbnail frame: the layers of one variant painted in order, or nothing.
struct ThumbFrame {
    std::vector<Drawn> layers; // empty: the variant is "nothing"
    std::string raw;           // or ready-made elements in design units (the background)
    Box rawBox;                // the part of them the thumbnail shows (they are cut to it)
    // Thumbnail units per design unit; 0 fits the frame to the box on its own.
    double scale { 0 };
};
// The scale that fits a frame's picture into the thumbnail box with its margin.
double thumbFitScale(const ThumbFrame& t);

// The colour of a grid's tile well as the editor's panel shows it, which thumbnails sit on.
Rgb thumbTile();
// The contrast ratio of two colours by their relative luminance, 1 to 21.
double contrastRatio(Rgb a, Rgb b);
// A piece whose colours melt into the tile (grey or blond hair, white cloth, steel, skin) is
// drawn inside a halo of this colour, a rim `kThumbHalo` units wide round its whole silhouette.
constexpr Rgb kThumbHaloColour = 0x5C4530;
constexpr double kThumbHalo = 1.5;
bool thumbNeedsHalo(const ThumbFrame& t);
std::string thumbFile(const std::vector<ThumbFrame>& frames);

// A picture in the thumbnail layout with a single frame: the layers painted in order, in design
// units, seen through `view`.
std::string pictureFile(const std::vector<Drawn>& layers, const Box& view);

} // namespace itemgen
