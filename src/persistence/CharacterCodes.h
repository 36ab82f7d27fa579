#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "persistence/CharacterCode.h"
#include "platform/Services.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace orv::ui {
class TextInput;
}

namespace orv::persistence {

// The figure on the stage and its character code: the writer saveCode leaves the code in
// the carrier textSaveCode, the reader loadData dresses the figure from the carrier
// textLoadCode. The name field refuses commas, which the code could not hold.
class CharacterCodes {
public:
    // Builds a model's figure on the stage as a model choice does (its stacking order, its
    // assets, the slot lists).
    using BuildFigure = std::function<void(catalogue::ModelId)>;
    // Told how a read ended: at once, or once the assets of a figure it had built are in.
    using Done = std::function<void(CodeOutcome)>;

    // The timeline is the stage's, whose zoom animations move palco.
    CharacterCodes(catalogue::EditorState& state, catalogue::Figure& figure, engine::Node& palco, const engine::Timeline& timeline,
        ui::TextInput& textName, engine::TextField& textSaveCode, engine::TextField& textLoadCode, platform::Log& log,
        BuildFigure buildFigure);

    void saveCode();
    // The figure's code, as saveCode leaves it in textSaveCode.
    std::string code() const;
    // A code of the model on the stage is read at once (once its assets are in, if they
    // are still arriving); a code of another model first builds that model's figure, so
    // the figure always matches its model id. A refused code changes nothing.
    void loadData(Done done = {});
    // Reads still waiting for the figure's assets are dropped, with their Done: the user
    // left the load screen, and nothing of them may happen behind the screen in front.
    void dropWaitingReads() { ++m_readTicket; }

    // Whether every asset of the figure on the stage is in.
    bool figureWhole() const { return m_figure.complete(); }
    // Runs an action once the figure is whole, after every read asked for before it: what
    // writes or draws the figure waits so, and never takes one still being built.
    void whenFigureWhole(std::function<void()> action) const { m_figure.whenComplete(std::move(action)); }

    // The figure as the writer sees it. The stage's scale and x are those it comes to rest
    // at: written during a zoom, a code holds the zoom's end, never a stretched moment of it.
    catalogue::FigureDescription describeFigure() const;

    // Told after a code was put on the figure, from the code screen or a slot (the history
    // listens).
    // Told as a code is about to be read, before it changes anything (the history takes
    // an edit still pending, such as a name being typed, as a step of its own).
    std::function<void()> aboutToRead;
    std::function<void()> applied;

private:
    // Before: the figure that was given up for the code's model, put back if the code is
    // refused once that model's frames are known.
    void read(const std::string& code, const Done& done, const std::optional<catalogue::FigureDescription>& before);

    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
    engine::Node& m_palco;
    const engine::Timeline& m_timeline;
    ui::TextInput& m_textName;
    engine::TextField& m_textSaveCode;
    engine::TextField& m_textLoadCode;
    platform::Log& m_log;
    BuildFigure m_buildFigure;
    // Told apart reads still waiting and reads dropped since they were asked for.
    std::uint64_t m_readTicket { 0 };
};

}
