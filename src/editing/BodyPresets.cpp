/*
 * Puts a body preset on the figure in two steps: the sources pele and rosto are placed first, then
 * their transforms are copied to the follower layers.
 */
#include "editing/BodyPresets.h"

#include "catalogue/Presets.h"
#include "ui/Button.h"

#include <algorithm>
#include <string>

namespace orv::editing {

using catalogue::LayerId;

BodyPresets::BodyPresets(catalogue::EditorState& state, catalogue::Figure& figure, const EditorElements& elements)
    : m_state(state)
    , m_figure(figure)
    , m_medida(*elements.medida)
{
    // The handlers keep this, so the object must stay in place while the buttons can be tapped.
    for (int n = 1; n <= catalogue::kPresetCount; ++n)
        elements.btnFisico[std::size_t(n - 1)]->onTap([this, n](engine::TapEvent& e) { apply(n, e); });
}

void BodyPresets::apply(int preset, engine::TapEvent& event)
{
    // The preset lookups throw outside 1..4; clamping turns 0 into 1 and 9 into 4.
    preset = std::clamp(preset, 1, catalogue::kPresetCount);
    m_state.fisico = "fisico" + std::to_string(preset);
    m_medida.gotoAndStop(m_state.fisico);

    catalogue::BodyTransform body = catalogue::bodyPreset(preset);
    auto& pele = m_figure.layer(LayerId::pele);
    pele.setScale(body.scale);
    pele.setPosition(body.x, body.y);

    auto& rosto = m_figure.layer(LayerId::rosto);
    rosto.setScale(1);
    // Without a model rosto keeps its position, though its scale has already been reset.
    if (auto model = m_state.model()) {
        engine::Point head = catalogue::headPreset(*model, preset);
        rosto.setPosition(head.x, head.y);
    }
    // Runs after both sources are set and before edited, so the listener finds the followers
    // already moved.
    btnFisicoXClick(event);
    if (edited)
        edited();
}

void BodyPresets::btnFisicoXClick(engine::TapEvent&)
{
    auto copy = [&](LayerId source, std::span<const LayerId> followers) {
        auto& from = m_figure.layer(source);
        for (LayerId id : followers) {
            auto& to = m_figure.layer(id);
            to.setScaleX(from.scaleX());
            to.setScaleY(from.scaleY());
            to.setPosition(from.x(), from.y());
        }
    };
    copy(LayerId::rosto, catalogue::headFollowers());
    copy(LayerId::pele, catalogue::bodyFollowers());
}

}
