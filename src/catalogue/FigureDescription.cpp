/*
 * Converts between the live figure and a plain value. describe reads layers and stage container
 * into a FigureDescription, and apply writes one back in the same catalogue order. Both stop after
 * the variant for the background, so its tints and placement are neither recorded nor touched.
 */
#include "catalogue/FigureDescription.h"

#include "catalogue/Figure.h"
#include "engine/Node.h"

namespace orv::catalogue {

FrameCounts frameCounts(const Figure& figure)
{
    FrameCounts counts {};
    for (auto& info : layers())
        counts[std::size_t(info.layer)] = figure.layer(info.layer).variantCount();
    return counts;
}

FigureDescription describe(const Figure& figure, const engine::Node& palco, std::string name, ModelId model)
{
    FigureDescription d;
    d.name = std::move(name);
    d.model = model;
    d.stageScaleX = palco.scaleX();
    d.stageX = palco.x();
    for (auto& info : layers()) {
        const Desenho& from = figure.layer(info.layer);
        LayerDescription& to = d.layer(info.layer);
        to.variant = from.variant();
        if (info.layer == LayerId::cenario)
            continue;
        for (auto s : kSubLayers) {
            // tint() gives 0 both for black and for no tint, so hasTint has to tell them apart.
            if (from.hasTint(s))
                to.tints[std::size_t(s)] = from.tint(s);
        }
        to.scale = from.scaleX();
        to.x = from.x();
        to.y = from.y();
    }
    return d;
}

void apply(const FigureDescription& description, Figure& figure, engine::Node& palco)
{
    palco.setScaleX(description.stageScaleX);
    palco.setX(description.stageX);
    for (auto& info : layers()) {
        const LayerDescription& from = description.layer(info.layer);
        Desenho& to = figure.layer(info.layer);
        // For the background this sets the frame of mcLinha1 alone.
        to.setVariant(from.variant);
        if (info.layer == LayerId::cenario)
            continue;
        // Sub-layers without a recorded tint are cleared explicitly; otherwise colours from the
        // figure shown before would remain.
        for (auto s : kSubLayers) {
            if (auto& tint = from.tints[std::size_t(s)])
                to.setTint(s, *tint);
            else
                to.clearTint(s);
        }
        to.setScale(from.scale);
        to.setPosition(from.x, from.y);
    }
}

}
