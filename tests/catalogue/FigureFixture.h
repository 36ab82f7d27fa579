#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Figure.h"
#include "catalogue/FigureDescription.h"
#include "catalogue/Models.h"
#include "engine/Clip.h"
#include "engine/Node.h"
#include "platform/FakeAssetLoader.h"

#include <memory>
#include <random>
#include <string>

namespace orv::test {

// A real figure dressed with synthetic item assets: each layer's asset has the six sub-layers
// and a frame count of its group's own (3 to 9, the same for a layer and its companions, as in
// the artwork), so limits that mix layers up would show.
class FigureFixture {
public:
    static int framesOf(catalogue::LayerId id) { return 3 + int(catalogue::layer(id).tappedGroup) % 7; }

    explicit FigureFixture(catalogue::ModelId model = catalogue::ModelId::GuerreiroM)
    {
        for (auto& l : catalogue::layers()) {
            int frames = framesOf(l.layer);
            loader.provide(catalogue::assetPath(model, l.layer), [frames] {
                auto root = std::make_unique<engine::Clip>("item");
                for (auto sub : { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" })
                    root->add<engine::Clip>(sub, frames);
                return root;
            });
        }
        figure.assemble(model, palco);
        loader.completeAll();
    }

    catalogue::Desenho& layer(catalogue::LayerId id) { return figure.layer(id); }
    engine::Clip& sub(catalogue::LayerId id, catalogue::SubLayer s) { return *figure.layer(id).subLayer(s); }

    platform::FakeAssetLoader loader;
    catalogue::Figure figure { loader };
    engine::Node palco { "palco" };
};

// A description drawn at random within what the editor and the code allow: variants within
// the frames given, each tint none, black, white or any colour, scales and positions anywhere
// in their ranges (the bounds included), and a name of letters, spaces and non-ASCII text.
// Every layer is drawn on its own; the background gets its variant alone.
inline catalogue::FigureDescription randomDescription(std::mt19937& random, const catalogue::FrameCounts& frames)
{
    auto pick = [&](auto low, auto high) {
        using T = decltype(low);
        if constexpr (std::is_floating_point_v<T>)
            return std::uniform_real_distribution<T>(low, high)(random);
        else
            return std::uniform_int_distribution<T>(low, high)(random);
    };
    // Mostly values anywhere in the range, sometimes the bounds and round values themselves.
    auto real = [&](double low, double high, double round) {
        switch (pick(0, 9)) {
        case 0: return low;
        case 1: return high;
        case 2: return round;
        default: return pick(low, high);
        }
    };
    catalogue::FigureDescription d;
    static constexpr std::string_view kPieces[] = { "Bob", " ", "Ana", "ção", "Ωmega", "🐉", "x", "" };
    for (int i = pick(0, 4); i > 0; --i)
        d.name += kPieces[std::size_t(pick(0, int(std::size(kPieces)) - 1))];
    d.model = catalogue::ModelId(pick(0, int(catalogue::kModelCount) - 1));
    d.stageScaleX = real(0.05, 20, 1);
    d.stageX = real(-10000, 10000, 0);
    for (auto& info : catalogue::layers()) {
        auto& layer = d.layer(info.layer);
        layer.variant = pick(1, frames[std::size_t(info.layer)]);
        if (info.layer == catalogue::LayerId::cenario)
            continue;
        for (auto& tint : layer.tints) {
            switch (pick(0, 5)) {
            case 0: tint.reset(); break;
            case 1: tint = 0; break;
            case 2: tint = 0xFFFFFF; break;
            default: tint = engine::Rgb(pick(0, 0xFFFFFF)); break;
            }
        }
        layer.scale = real(0.05, 20, 1);
        layer.x = real(-10000, 10000, 0);
        layer.y = real(-10000, 10000, -30);
    }
    return d;
}

}
