#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/EditorLayout.h"
#include "engine/Color.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace orv::editing {

// Tints slot k of every layer the open group colours with a picked fill colour, and its
// outline with the derived line colour. While a finger rests on a swatch the figure itself
// wears that colour on those parts (and the palette's header shows them on a copy); the
// figure's own colours come back when the finger leaves the swatches or the palette closes.
// A picker with nothing to colour (no group open, or nothing drawn in its slot of the open
// group's parts as they are worn now) is dimmed and opens no palette.
class Colouring {
public:
    // Gives the three pickers the palette, its styles and the first selected colour, and
    // attaches their change handlers mudaCor1 .. mudaCor3.
    Colouring(catalogue::EditorState& state, catalogue::Figure& figure, const EditorElements& elements);

    // A pick in picker k (1..3) of the colour fill: mudaCor1 .. mudaCor3.
    void mudaCor(int picker, engine::Rgb fill);

    // Told after every pick that tinted the figure (the history listens).
    std::function<void()> edited;
    // Told when a dimmed picker is tapped, with whether a group is open at all.
    std::function<void(bool groupOpen)> refused;

    // Whether picker k (1..3) has something to colour now.
    bool canColour(int picker) const;
    // Dims or lights the pickers as the open group and what its parts wear change; cheap
    // when nothing did, so it can run every frame.
    void follow();

private:
    void previewOnFigure(int picker, std::optional<engine::Rgb> fill);
    void remember(engine::Rgb fill);

    struct Kept {
        catalogue::Desenho* layer;
        catalogue::SubLayer sub;
        std::optional<engine::Rgb> tint;
    };

    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
    std::array<ui::ColorPicker*, 3> m_pickers {};
    // What the figure wore before a preview tinted it, and which picker previews.
    std::vector<Kept> m_kept;
    int m_previewing { 0 };
    std::vector<engine::Rgb> m_recent;
    // What follow() last looked at: the open group and its parts' contents and variants.
    std::vector<std::pair<const void*, int>> m_followed;
    bool m_followedOnce { false };
};

}
