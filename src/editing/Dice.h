#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "catalogue/FigureDescription.h"
#include "editing/EditorLayout.h"
#include "platform/Services.h"

#include <cstdint>
#include <optional>
#include <random>

namespace orv::editing {

class History;

// The engine the dice draws from: seedable, and the same sequence on every platform.
using DiceEngine = std::mt19937;

// A coherent random hero of a model, dressed at body preset `preset`: a variant drawn for
// every group within its asset's frames (a group whose asset has no frames keeps variant 1),
// optional pieces now and then left off, both sides of a pair alike, held items and a few
// signature pieces that suit the model's class, a natural skin tone, natural hair (now and
// then a fantasy colour), and clothes from one scheme on the palette: a main colour, a
// related one, neutrals and a single accent. Colours go on as a pick in the editor puts
// them, the line colour derived from the fill. The name is left empty and the stage
// unzoomed: both are the caller's.
catalogue::FigureDescription rollHero(catalogue::ModelId model, const catalogue::FrameCounts& frames, DiceEngine& engine, int preset = 1);

// The dice button: one tap puts a fresh hero of the current model on the stage, keeping the
// name, the zoom and the body preset, as one step of the history.
class HeroDice {
public:
    HeroDice(catalogue::EditorState& state, catalogue::Figure& figure, History& history, platform::Clock& clock,
        const EditorElements& elements);

    void roll();
    // Fixes the sequence of heroes; without it the first roll seeds from the clock.
    void seed(std::uint32_t value) { m_engine.emplace(value); }

private:
    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
    History& m_history;
    platform::Clock& m_clock;
    engine::Node& m_palco;
    ui::TextInput& m_textName;
    std::optional<DiceEngine> m_engine;
};

}
