#pragma once

#include "catalogue/Animations.h"
#include "persistence/CharacterCodes.h"
#include "persistence/CodeScreenLayout.h"
#include "persistence/Notices.h"
#include "platform/Services.h"

#include <cstdint>

namespace orv::persistence {

// The code screen: the figure's code to copy through the system clipboard, and a code
// pasted or typed to dress the figure with.
class CodeScreen {
public:
    CodeScreen(const CodeScreenElements& elements, CharacterCodes& codes, engine::TextField& textSaveCode,
        engine::TextField& textLoadCode, platform::Clipboard& clipboard, Notices& notices, catalogue::Animations& animations);
    CodeScreen(const CodeScreen&) = delete;
    CodeScreen& operator=(const CodeScreen&) = delete;

    // The menu entry: the screen with the figure's code (the menu closes itself after).
    void btnCodigoClick(engine::TapEvent& e);
    void btnCopiarCodigoClick(engine::TapEvent& e);
    void btnColarCodigoClick(engine::TapEvent& e);
    // Dresses the figure from the text and closes; a code of another model closes once
    // that model's figure is dressed. Text that is not a code keeps the screen open and
    // says so; an empty text area closes with nothing changed.
    void btnUsarCodigoClick(engine::TapEvent& e);
    void btnVoltarCodigoClick(engine::TapEvent& e);

private:
    // The figure's code as a QR code, on the screen and enlarged.
    void showQr(const std::string& code);
    void hideQr();
    void close();

    const CodeScreenElements& m_elements;
    CharacterCodes& m_codes;
    engine::TextField& m_textSaveCode;
    engine::TextField& m_textLoadCode;
    platform::Clipboard& m_clipboard;
    Notices& m_notices;
    engine::Tween& m_apareceCodigo;
    engine::Tween& m_desapareceCodigo;
    // Open from the menu entry until a Back or a code used; each opening counted, so what
    // waited for the figure acts only on the opening it belongs to.
    bool m_open { false };
    std::uint64_t m_opening { 0 };
};

}
