/*
 * Keeps one layer's variant and tints apart from the asset that displays them. Setters record the
 * value first and pass it to the sub-layer clip if there is one. beginLoad resets the record,
 * later edits fill it, and setContent replays it through applyState once the asset arrives.
 */
#include "catalogue/Desenho.h"

#include <algorithm>

namespace orv::catalogue {

namespace {
constexpr std::array<std::string_view, 6> kSubLayerNames { "mcCor1", "mcLinha1", "mcCor2", "mcLinha2", "mcCor3", "mcLinha3" };
}

std::string_view subLayerName(SubLayer s) { return kSubLayerNames[std::size_t(s)]; }
// Slots outside 1 to 3 are clamped. Fills sit at even positions and lines at odd ones: slot 2
// gives 2 (Cor2) here and 3 (Linha2) in lineOf.
SubLayer fillOf(int slot) { return SubLayer(std::clamp(slot, 1, 3) * 2 - 2); }
SubLayer lineOf(int slot) { return SubLayer(std::clamp(slot, 1, 3) * 2 - 1); }

Desenho::Desenho(LayerId id)
    : Node(std::string(layer(id).object))
    , m_layer(id)
{
}

engine::Clip* Desenho::subLayer(SubLayer s) const { return m_subLayers[std::size_t(s)]; }

void Desenho::beginLoad()
{
    removeAllChildren();
    // These pointers do not own the clips, so they are cleared together with the children they
    // refer to.
    m_content = nullptr;
    m_subLayers = {};
    m_loading = true;
    m_variant = 1;
    m_tints = {};
}

void Desenho::setContent(std::unique_ptr<engine::Node> content)
{
    removeAllChildren();
    m_content = nullptr;
    m_subLayers = {};
    m_loading = false;
    if (!content)
        return;
    m_content = dynamic_cast<engine::Clip*>(content.get());
    if (!m_content)
        return; // Not an item asset: nothing to show.
    addChild(std::move(content));
    // A sub-layer that the asset lacks stays null, and the other methods skip it.
    for (auto s : kSubLayers)
        m_subLayers[std::size_t(s)] = dynamic_cast<engine::Clip*>(m_content->child(subLayerName(s)));
    applyState();
}

void Desenho::applyState()
{
    setVariant(m_variant);
    for (auto s : kSubLayers) {
        auto* sub = subLayer(s);
        if (!sub)
            continue;
        if (auto& t = m_tints[std::size_t(s)])
            sub->setTint(*t);
        else
            sub->clearTint();
    }
}

void Desenho::setVariant(int frame)
{
    m_variant = std::max(1, frame);
    if (m_layer == LayerId::cenario) {
        if (auto* line = subLayer(SubLayer::Linha1))
            line->gotoAndStop(m_variant);
        return;
    }
    for (auto s : { SubLayer::Linha1, SubLayer::Linha2, SubLayer::Linha3, SubLayer::Cor1, SubLayer::Cor2, SubLayer::Cor3 }) {
        if (auto* sub = subLayer(s))
            sub->gotoAndStop(m_variant);
    }
}

int Desenho::variant() const
{
    // The clip's own frame wins over the remembered number when there is one.
    if (auto* line = subLayer(SubLayer::Linha1))
        return line->currentFrame();
    return m_variant;
}

int Desenho::variantCount() const
{
    auto* line = subLayer(SubLayer::Linha1);
    return line ? line->totalFrames() : 0;
}

void Desenho::setTint(SubLayer s, engine::Rgb colour)
{
    // Keeps the low 24 bits, so 0xFF336699 is stored as 0x336699.
    colour &= 0xFFFFFF;
    m_tints[std::size_t(s)] = colour;
    if (auto* sub = subLayer(s))
        sub->setTint(colour);
}

void Desenho::clearTint(SubLayer s)
{
    m_tints[std::size_t(s)].reset();
    if (auto* sub = subLayer(s))
        sub->clearTint();
}

engine::Rgb Desenho::tint(SubLayer s) const { return m_tints[std::size_t(s)].value_or(0); }
bool Desenho::hasTint(SubLayer s) const { return m_tints[std::size_t(s)].has_value(); }

}
