#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "catalogue/FigureDescription.h"
#include "editing/EditorLayout.h"
#include "engine/Stage.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace orv::editing {

// Undo and redo of the edits of the figure. The history keeps the figure as it stood after
// the last step; an edit is recorded after it happened, by comparing the figure with that
// picture, so every room that edits only has to say that it did. A step stores the layers
// it changed, as they were, and the name, the model and the body preset; undoing it puts
// them back and keeps the other side for a redo.
//
// The zoom is not a step: the stage container's zoom values are never compared, stored or
// restored here, and the open group is not part of the figure.
class History {
public:
    // Builds a model's figure on the stage, as a code of another model does: the step
    // back over such a code needs the assets of the model before it.
    using BuildFigure = std::function<void(catalogue::ModelId)>;

    struct Limits {
        // The oldest steps go once either bound is passed. A step of every layer takes under
        // 5 kB, so the byte bound never cuts the history below 700 steps.
        std::size_t steps { 1000 };
        std::size_t bytes { 3'500'000 };
    };

    // Attaches the undo and redo buttons, the name field's end of an edit and the keys
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z (when no text field has the focus).
    History(catalogue::EditorState& state, catalogue::Figure& figure, engine::Stage& stage, const EditorElements& elements,
        BuildFigure buildFigure);

    // After an edit: a step when the figure differs from the last step, nothing otherwise.
    void record();
    // New Character and the model choice: no steps, and the figure as it stands is the start.
    void startAfresh();

    // One step back or forth; false when there is none. While the figure is still being
    // built the step waits for it (and true is returned).
    bool undo();
    bool redo();
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    std::size_t undoSteps() const { return m_undo.size(); }
    std::size_t redoSteps() const { return m_redo.size(); }
    // The heap the steps take, both ways.
    std::size_t bytes() const { return m_bytes; }

    void setLimits(Limits limits);

    // Told after each step made, undone or redone (the figure may still be arriving).
    std::function<void()> stepped;

    // Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z; marks the event handled when it undid or redid.
    void key(engine::KeyEvent& event);

private:
    struct LayerChange {
        catalogue::LayerId layer;
        catalogue::LayerDescription was;
    };
    struct Step {
        std::string name;
        catalogue::ModelId model;
        std::string fisico;
        std::vector<LayerChange> layers;
    };

    catalogue::FigureDescription describeNow() const;
    // The step back to `from`: its name, model and preset, and the given layers as they were.
    static Step stepBetween(const catalogue::FigureDescription& from, const std::string& fisico, std::vector<LayerChange> layers);
    static std::size_t bytesOf(const Step& step);
    // Goes one step along from once the figure is whole.
    bool step(std::deque<Step>& from, std::deque<Step>& onto);
    // Goes one step along from, and keeps the way back on onto.
    bool travel(std::deque<Step>& from, std::deque<Step>& onto);
    void restore(catalogue::FigureDescription target);
    void push(std::deque<Step>& stack, Step step);
    void trim();
    void updateButtons();
    // Whether the buttons can be reached by a finger: the keys act only when they could.
    bool buttonsReachable() const;

    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
    engine::Stage& m_stage;
    engine::Node& m_palco;
    ui::TextInput& m_textName;
    engine::Clip& m_medida;
    ui::Button& m_btnDesfazer;
    ui::Button& m_btnRefazer;
    BuildFigure m_buildFigure;
    Limits m_limits;
    // The figure after the last step (or at the start), and its body preset.
    catalogue::FigureDescription m_current;
    std::string m_currentFisico;
    // Oldest first; the back is the next step to take.
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    std::size_t m_bytes { 0 };
};

}
