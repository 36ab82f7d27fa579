#include "editing/History.h"

#include "ui/Button.h"
#include "ui/EditableText.h"
#include "ui/TextInput.h"

#include <utility>

namespace orv::editing {

using catalogue::FigureDescription;

namespace {

// How an unavailable button looks: there for the finger to find, but plainly resting.
constexpr double kRestingAlpha = 0.4;

// The extra byte is the terminating null: a heap string with capacity 40 counts as 41.
std::size_t heapOf(const std::string& s)
{
    // A short text lives inside the string object itself.
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

}

// The callbacks capture this, so the history must live as long as those controls and the stage can
// call it.
History::History(catalogue::EditorState& state, catalogue::Figure& figure, engine::Stage& stage, const EditorElements& elements,
    BuildFigure buildFigure)
    : m_state(state)
    , m_figure(figure)
    , m_stage(stage)
    , m_palco(*elements.palco)
    , m_textName(*elements.textName)
    , m_medida(*elements.medida)
    , m_btnDesfazer(*elements.btnDesfazer)
    , m_btnRefazer(*elements.btnRefazer)
    , m_buildFigure(std::move(buildFigure))
{
    m_btnDesfazer.onTap([this](engine::TapEvent&) { undo(); });
    m_btnRefazer.onTap([this](engine::TapEvent&) { redo(); });
    // One step per edit of the name, when the user is done with it, not one per key.
    m_textName.onSubmit = [this] { record(); };
    // Submitting and then leaving the field records once: the second call finds no difference.
    m_textName.onBlur = [this] { record(); };
    m_stage.unhandledKey = [this](engine::KeyEvent& e) { key(e); };
    m_current = describeNow();
    m_currentFisico = m_state.fisico;
    updateButtons();
}

FigureDescription History::describeNow() const
{
    // A description needs a model even before one is chosen, hence the fallback.
    auto model = m_state.model().value_or(catalogue::ModelId::GuerreiroM);
    return catalogue::describe(m_figure, m_palco, m_textName.text(), model);
}

void History::record()
{
    FigureDescription now = describeNow();
    std::vector<LayerChange> changed;
    for (std::size_t i = 0; i < catalogue::kLayerCount; ++i) {
        if (now.layers[i] != m_current.layers[i])
            changed.push_back({ catalogue::LayerId(i), m_current.layers[i] });
    }
    if (changed.empty() && now.name == m_current.name && now.model == m_current.model && m_state.fisico == m_currentFisico)
        return;
    m_bytes -= [&] {
        std::size_t dropped = 0;
        for (auto& s : m_redo)
            dropped += bytesOf(s);
        return dropped;
    }();
    m_redo.clear();
    push(m_undo, stepBetween(m_current, m_currentFisico, std::move(changed)));
    m_current = std::move(now);
    m_currentFisico = m_state.fisico;
    trim();
    updateButtons();
    if (stepped)
        stepped();
}

void History::startAfresh()
{
    m_undo.clear();
    m_redo.clear();
    m_bytes = 0;
    m_current = describeNow();
    m_currentFisico = m_state.fisico;
    updateButtons();
}

bool History::undo() { return step(m_undo, m_redo); }

bool History::redo() { return step(m_redo, m_undo); }

bool History::step(std::deque<Step>& from, std::deque<Step>& onto)
{
    if (!m_figure.complete()) {
        // The figure is still being built (a code of another model, or a step back over
        // one, on its way): the step waits for it, and goes from the figure the user sees.
        m_figure.whenComplete([this, &from, &onto] { step(from, onto); });
        return true;
    }
    return travel(from, onto);
}

History::Step History::stepBetween(const FigureDescription& from, const std::string& fisico, std::vector<LayerChange> layers)
{
    // Sizes are counted by capacity, so spare room would use up the byte limit.
    layers.shrink_to_fit();
    return Step { from.name, from.model, fisico, std::move(layers) };
}

std::size_t History::bytesOf(const Step& step)
{
    return sizeof(Step) + step.layers.capacity() * sizeof(LayerChange) + heapOf(step.name) + heapOf(step.fisico);
}

bool History::travel(std::deque<Step>& from, std::deque<Step>& onto)
{
    if (from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    m_bytes -= bytesOf(step);

    FigureDescription target = m_current;
    target.name = step.name;
    target.model = step.model;
    std::vector<LayerChange> back;
    back.reserve(step.layers.size());
    for (auto& change : step.layers) {
        back.push_back({ change.layer, m_current.layer(change.layer) });
        target.layer(change.layer) = change.was;
    }
    push(onto, stepBetween(m_current, m_currentFisico, std::move(back)));

    m_current = target;
    m_currentFisico = std::move(step.fisico);
    restore(std::move(target));
    trim();
    updateButtons();
    if (stepped)
        stepped();
    return true;
}

void History::restore(FigureDescription target)
{
    m_textName.setTextAsGiven(target.name);
    m_state.modeloTipo = std::string(catalogue::model(target.model).id);
    m_state.fisico = m_currentFisico;
    m_medida.gotoAndStop(m_state.fisico);
    auto put = [this, target = std::move(target)]() mutable {
        // The zoom is not part of the history: the stage stays as the user has it.
        target.stageScaleX = m_palco.scaleX();
        target.stageX = m_palco.x();
        catalogue::apply(target, m_figure, m_palco);
    };
    if (m_figure.model() != target.model && m_buildFigure) {
        // A step back over a code of another model: that model's assets come first, and a
        // fresh figure starts bare, so the whole description goes on once they are in.
        m_buildFigure(target.model);
        m_figure.whenComplete(std::move(put));
    } else {
        put();
    }
}

void History::push(std::deque<Step>& stack, Step step)
{
    m_bytes += bytesOf(step);
    stack.push_back(std::move(step));
}

// With a limit of 4, three undo and two redo steps lose the oldest undo. A single step larger than
// the byte limit is dropped too, leaving both stacks empty.
void History::trim()
{
    auto over = [this] { return m_undo.size() + m_redo.size() > m_limits.steps || m_bytes > m_limits.bytes; };
    while (over() && !(m_undo.empty() && m_redo.empty())) {
        // The oldest past goes first, then the farthest future.
        auto& stack = m_undo.empty() ? m_redo : m_undo;
        m_bytes -= bytesOf(stack.front());
        stack.pop_front();
    }
}

void History::setLimits(Limits limits)
{
    m_limits = limits;
    trim();
    updateButtons();
}

void History::updateButtons()
{
    m_btnDesfazer.setAlpha(canUndo() ? 1.0 : kRestingAlpha);
    m_btnRefazer.setAlpha(canRedo() ? 1.0 : kRestingAlpha);
}

// Hit-tests the centre of the undo button, which stands for both; a hit on one of its children
// counts.
bool History::buttonsReachable() const
{
    engine::Rect b = m_btnDesfazer.localBounds();
    engine::Point centre = m_btnDesfazer.worldTransform().map({ b.x + b.width / 2, b.y + b.height / 2 });
    engine::Node* hit = m_stage.nodeAt(centre);
    return hit && (hit == &m_btnDesfazer || m_btnDesfazer.isAncestorOf(*hit));
}

void History::key(engine::KeyEvent& event)
{
    if (!event.has(engine::ModCtrl) && !event.has(engine::ModSuper))
        return;
    bool undoKey = event.key == engine::Key::Z && !event.has(engine::ModShift);
    bool redoKey = event.key == engine::Key::Y || (event.key == engine::Key::Z && event.has(engine::ModShift));
    if (!undoKey && !redoKey)
        return;
    // A text field keeps its own shortcuts, and the keys act only where the buttons show.
    if (dynamic_cast<ui::EditableText*>(m_stage.focus()) || !buttonsReachable())
        return;
    // Set before the stack is consulted, so the shortcut is consumed even with nothing to undo or
    // redo.
    event.handled = true;
    if (undoKey)
        undo();
    else
        redo();
}

}
