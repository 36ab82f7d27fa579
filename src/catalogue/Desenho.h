#pragma once

#include "catalogue/Catalogue.h"
#include "engine/Clip.h"
#include "engine/Color.h"

#include <array>
#include <memory>
#include <optional>

namespace orv::catalogue {

// The six sub-layers of an item asset, in the order the character code lists tints.
enum class SubLayer : std::uint8_t { Cor1, Linha1, Cor2, Linha2, Cor3, Linha3 };
inline constexpr std::array<SubLayer, 6> kSubLayers { SubLayer::Cor1, SubLayer::Linha1, SubLayer::Cor2,
    SubLayer::Linha2, SubLayer::Cor3, SubLayer::Linha3 };
std::string_view subLayerName(SubLayer s); // "mcCor1", "mcLinha1", ...
SubLayer fillOf(int slot);                  // slot 1..3 -> mcCorK
SubLayer lineOf(int slot);                  // slot 1..3 -> mcLinhaK

// A figure layer (Desenho): a container on the stage holding at most one loaded item
// asset. Its own placement (uniform scale, x, y) survives a change of content.
//
// While its asset is still on its way the layer remembers the variant and tints it is
// given and puts them on the content when it arrives, so an edit made during a load is
// never lost; a layer whose asset failed to load simply has no content, and every edit
// of it is a no-op on the picture.
class Desenho : public engine::Node {
public:
    explicit Desenho(LayerId id);

    LayerId layerId() const { return m_layer; }
    // The loaded item asset's root, or null.
    engine::Clip* content() const { return m_content; }
    engine::Clip* subLayer(SubLayer s) const;

    // A new load replaces the content: the old one goes at once, and the layer starts
    // again from variant 1 without tints, as a fresh content shows.
    void beginLoad();
    bool loading() const { return m_loading; }
    // Puts the loaded asset in (null for a failed load, which leaves the layer empty).
    void setContent(std::unique_ptr<engine::Node> content);

    // The variant: the frame the six sub-layers show (only mcLinha1 for the background).
    void setVariant(int frame);
    // The frame of mcLinha1 as the character code records it.
    int variant() const;
    // Variant count of the content (frames of mcLinha1); 0 without content.
    int variantCount() const;

    void setTint(SubLayer s, engine::Rgb colour);
    // Takes the tint off, so the sub-layer shows the asset's own colours again.
    void clearTint(SubLayer s);
    // The tint last set, 0 when never set.
    engine::Rgb tint(SubLayer s) const;
    bool hasTint(SubLayer s) const;

private:
    void applyState();

    LayerId m_layer;
    engine::Clip* m_content { nullptr };
    std::array<engine::Clip*, 6> m_subLayers {};
    bool m_loading { false };
    int m_variant { 1 };
    std::array<std::optional<engine::Rgb>, 6> m_tints {};
};

}
