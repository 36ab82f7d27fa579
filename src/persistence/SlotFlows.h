#pragma once

#include "catalogue/Animations.h"
#include "persistence/CharacterCodes.h"
#include "persistence/EditorEntry.h"
#include "persistence/Notices.h"
#include "persistence/SaveSlots.h"

#include <functional>

namespace orv::persistence {

// The save and load flows of the twenty slot buttons of each screen: one handler of each
// family, with the slot number as its parameter.
class SlotFlows {
public:
    // The advertisements asked for once a slot's character is in the editor.
    using AfterLoad = std::function<void(engine::TapEvent&)>;

    // A load tap goes into the editor through the entry, which waits for a figure still
    // arriving and is dropped when the user leaves the load screen.
    SlotFlows(SaveSlots& slots, CharacterCodes& codes, Notices& notices, catalogue::EditorState& state,
        engine::TextField& textSaveCode, engine::TextField& textLoadCode, catalogue::Animations& animations,
        EditorEntry& entry, AfterLoad afterLoad);
    SlotFlows(const SlotFlows&) = delete;
    SlotFlows& operator=(const SlotFlows&) = delete;

    // btnSalvar1Click ... btnSalvar20Click: the figure into slot n of the current model, once
    // it is whole (a code of another model may still be building it). A save that does not
    // reach the disk leaves the slot as it was and says so.
    void btnSalvarClick(int n, engine::TapEvent& e);
    // btnCarregar1Click ... btnCarregar20Click: the editor on slot n's character. A filled
    // slot whose code cannot be read keeps the load screen and says so.
    void btnCarregarClick(int n, engine::TapEvent& e);

private:
    void save(int n);
    void load(int n, engine::TapEvent& e);
    // Puts the code a save replaced back in its slot, if the slot still holds that save.
    void undoSave(catalogue::ModelId model, int n, const std::string& old, const std::string& written);
    // A flush that did not write: the store back to what the disk holds, and why told.
    void failed(platform::Store& store);

    SaveSlots& m_slots;
    CharacterCodes& m_codes;
    Notices& m_notices;
    catalogue::EditorState& m_state;
    engine::TextField& m_textSaveCode;
    engine::TextField& m_textLoadCode;
    engine::Tween& m_desapareceSalvar;
    engine::Tween& m_desapareceCarregar;
    EditorEntry& m_entry;
    AfterLoad m_afterLoad;
};

}
