#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "catalogue/FigureDescription.h"
#include "editing/EditorLayout.h"
#include "platform/Services.h"

#include <bitset>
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
// then a fantasy colour), and clothes from one scheme on the palette, none of the skin's own
// colour family: a main colour, a related one, neutrals and an accent worn on one or two of
// the pieces the hero has on. Colours go on as a pick in the editor puts
// them, the line colour derived from the fill. The name is left empty and the stage
// unzoomed: both are the caller's.
catalogue::FigureDescription rollHero(catalogue::ModelId model, const catalogue::FrameCounts& frames, DiceEngine& engine, int preset = 1);

// The groups the dice leaves as they are, by GroupId.
using GroupLocks = std::bitset<catalogue::kGroupCount>;

// The rolled hero with every locked group as it stands on `current`: the variants of the
// layers it dresses and the colours of the layers (and the slot of a neighbour) it tints.
catalogue::FigureDescription keepLocked(catalogue::FigureDescription rolled, const catalogue::FigureDescription& current,
    const GroupLocks& locks);
// The current hero in the rolled hero's colours: every layer keeps its variant, scale and
// place, and takes the rolled tints wherever the dice coloured it (a layer the dice leaves
// uncoloured keeps its own).
catalogue::FigureDescription coloursOf(const catalogue::FigureDescription& rolled, catalogue::FigureDescription current);

// The dice buttons: one tap puts a fresh hero of the current model on the stage, keeping the
// name, the zoom and the body preset, as one step of the history; the dice of colours
// rolls the colours alone. A long press on a group button locks the group (a padlock shows
// on it) or unlocks it: both dice leave a locked group as it is. Locks last as long as
// the app runs.
class HeroDice {
public:
    HeroDice(catalogue::EditorState& state, catalogue::Figure& figure, History& history, platform::Clock& clock,
        const EditorElements& elements);

    void roll();
    void rollColours();
    void toggleLock(catalogue::GroupId group);
    const GroupLocks& locks() const { return m_locks; }
    // Fixes the sequence of heroes; without it the first roll seeds from the clock.
    void seed(std::uint32_t value) { m_engine.emplace(value); }

private:
    enum class What { Hero, Colours };
    void roll(What what);

    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
    History& m_history;
    platform::Clock& m_clock;
    engine::Node& m_palco;
    ui::TextInput& m_textName;
    std::optional<DiceEngine> m_engine;
    std::array<engine::Node*, catalogue::kGroupCount> m_lockIcons {};
    GroupLocks m_locks;
};

}
