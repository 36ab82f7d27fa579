#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/EditorLayout.h"
#include "engine/Color.h"

#include <functional>

namespace orv::editing {

// Tints slot k of every layer the open group colours with a picked fill colour, and its
// outline with the derived line colour. Each picker's palette previews the colours on a
// copy of the parts it would tint, as the figure wears them.
class Colouring {
public:
    // Gives the three pickers the palette, its styles and the first selected colour, and
    // attaches their change handlers mudaCor1 .. mudaCor3.
    Colouring(catalogue::EditorState& state, catalogue::Figure& figure, const EditorElements& elements);

    // A pick in picker k (1..3) of the colour fill: mudaCor1 .. mudaCor3.
    void mudaCor(int picker, engine::Rgb fill);

    // Told after every pick that tinted the figure (the history listens).
    std::function<void()> edited;

private:
    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
};

}
