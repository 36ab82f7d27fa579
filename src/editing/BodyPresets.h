#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/EditorLayout.h"
#include "engine/Clip.h"

#include <functional>

namespace orv::editing {

// The four body types: the body scales and moves as one piece about the origin, the head
// moves (unscaled) to follow it, per model; variants, tints and the background stay.
class BodyPresets {
public:
    // Attaches the four body buttons; the size indicator controles.medida follows the preset.
    BodyPresets(catalogue::EditorState& state, catalogue::Figure& figure, const EditorElements& elements);

    // btnFisico1Click .. btnFisico4Click.
    void apply(int preset, engine::TapEvent& event);
    // The propagation step: head layers copy rosto, body layers copy pele.
    void btnFisicoXClick(engine::TapEvent& event);

    // Told after every preset put on the figure (the history listens).
    std::function<void()> edited;

private:
    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
    engine::Clip& m_medida;
};

}
