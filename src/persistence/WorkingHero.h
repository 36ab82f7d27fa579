#pragma once

#include "catalogue/Animations.h"
#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/History.h"
#include "engine/Clip.h"
#include "engine/TextField.h"
#include "persistence/CharacterCodes.h"
#include "persistence/Notices.h"
#include "platform/Services.h"
#include "platform/WorkingFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv::ui {
class Button;
}

namespace orv::persistence {

// The hero being edited, as it is kept between runs: its character code and its body
// preset. The text is a header line, the preset line, then the code as the writer wrote it
// (to the end of the text, so that nothing the code holds can break the lines).
struct KeptHero {
    std::string code;
    std::string fisico { "fisico1" };
    friend bool operator==(const KeptHero&, const KeptHero&) = default;
};
std::string writeKeptHero(const KeptHero& hero);
// Nothing for a text that is not a kept hero whose code the reader takes.
std::optional<KeptHero> readKeptHero(std::string_view text);

// Keeps the working hero in the data folder: after every step of the history (the file
// writes it off the app thread, once the steps pause) and at quit. The start screen's
// Continue shows while one is kept and opens the editor on exactly that hero, with its undo
// history empty. The stage's zoom is no part of the hero: it is kept as the whole body.
class WorkingHero {
public:
    // The advertisements asked for once the kept hero is in the editor, as for a slot.
    using AfterContinue = std::function<void(engine::TapEvent&)>;

    WorkingHero(platform::WorkingFile& file, catalogue::EditorState& state, catalogue::Figure& figure, CharacterCodes& codes,
        editing::History& history, Notices& notices, engine::TextField& textLoadCode, engine::Clip& medida, engine::Clip& telaIniciar,
        ui::Button& btnContinuar, catalogue::Animations& animations, platform::Log& log, AfterContinue afterContinue);
    WorkingHero(const WorkingHero&) = delete;
    WorkingHero& operator=(const WorkingHero&) = delete;

    // A step of the history was made (an edit, an undo, a redo): the figure is kept.
    void edited();
    // The editor opened on a figure (New Character, a slot): from now on it is the one
    // that quitting keeps.
    void enteredEditor();
    // The app is closing: the figure in the editor is kept, and the file written.
    void atQuit();

    void btnContinuarClick(engine::TapEvent& e);

    // The hero that Continue opens, when one is kept.
    const std::optional<KeptHero>& kept() const { return m_kept; }

private:
    void keep();
    void updateButton();

    platform::WorkingFile& m_file;
    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
    CharacterCodes& m_codes;
    editing::History& m_history;
    Notices& m_notices;
    engine::TextField& m_textLoadCode;
    engine::Clip& m_medida;
    engine::Clip& m_telaIniciar;
    ui::Button& m_btnContinuar;
    engine::Tween& m_desapareceIniciar;
    engine::Tween& m_desapareceModelos;
    engine::Tween& m_desapareceCarregar;
    platform::Log& m_log;
    AfterContinue m_afterContinue;
    std::optional<KeptHero> m_kept;
    // Whether the editor has had a figure in this run, which quitting then keeps.
    bool m_inEditor { false };
    // Whether a Continue waits for the kept hero's assets.
    bool m_continuing { false };
};

}
