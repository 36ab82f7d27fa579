#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"
#include "engine/Color.h"

#include <array>
#include <optional>
#include <string>

namespace orv::engine {
class Node;
}

namespace orv::catalogue {

class Figure;

// What one layer shows. The six sub-layers always stand on the same frame (Desenho keeps one
// variant for all of them), so the frame is held once.
struct LayerDescription {
    int variant { 1 };
    // In SubLayer order; none for a sub-layer that shows the asset's own colours.
    std::array<std::optional<engine::Rgb>, 6> tints {};
    // One value for both axes: the editor always scales a layer alike on both.
    double scale { 1 };
    double x { 0 };
    double y { 0 };

    friend bool operator==(const LayerDescription&, const LayerDescription&) = default;
};

// The figure as plain data: what the character code, the slots, undo and redo, the dice and
// the portraits exchange. A flat value, cheap to copy and compare.
//
// The background is described by its variant alone (the frame of its mcLinha1): the editor
// changes nothing else of it, and the character code records nothing else.
struct FigureDescription {
    std::string name;
    ModelId model { ModelId::GuerreiroM };
    // The horizontal zoom of the stage container; its vertical scale and position are not
    // part of the figure.
    double stageScaleX { 1 };
    double stageX { 0 };
    // Indexed by LayerId, all 54 layers, companions included.
    std::array<LayerDescription, kLayerCount> layers {};

    LayerDescription& layer(LayerId id) { return layers[std::size_t(id)]; }
    const LayerDescription& layer(LayerId id) const { return layers[std::size_t(id)]; }

    friend bool operator==(const FigureDescription&, const FigureDescription&) = default;
};

// The frames of each layer's asset, indexed by LayerId (0 for a layer without content): the
// bounds a variant read from outside must stay within.
using FrameCounts = std::array<int, kLayerCount>;
FrameCounts frameCounts(const Figure& figure);

// Reads the figure's 54 layers and the stage container's horizontal scale and position.
FigureDescription describe(const Figure& figure, const engine::Node& palco, std::string name, ModelId model);

// Puts a description on the figure's layers and the stage container. The name and the model
// are the caller's to carry: they live outside the figure. Loads nothing and restacks nothing.
void apply(const FigureDescription& description, Figure& figure, engine::Node& palco);

}
