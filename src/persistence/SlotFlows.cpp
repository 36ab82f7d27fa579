/*
 * Connects taps on the slot lists to saving and loading. A save waits for a whole figure, writes
 * its code to the slot's store, reports the result and refreshes the lists; a load enters the
 * editor first and then passes the stored code to the reader. Both exchange the code through text
 * fields, which must be filled before they are read.
 */
#include "persistence/SlotFlows.h"

namespace orv::persistence {

SlotFlows::SlotFlows(SaveSlots& slots, CharacterCodes& codes, Notices& notices, catalogue::EditorState& state,
    engine::TextField& textSaveCode, engine::TextField& textLoadCode, catalogue::Animations& animations, EditorEntry& entry,
    AfterLoad afterLoad)
    : m_slots(slots)
    , m_codes(codes)
    , m_notices(notices)
    , m_state(state)
    , m_textSaveCode(textSaveCode)
    , m_textLoadCode(textLoadCode)
    , m_desapareceSalvar(animations.require("desapareceSalvar"))
    , m_desapareceCarregar(animations.require("desapareceCarregar"))
    , m_entry(entry)
    , m_afterLoad(std::move(afterLoad))
{
    for (int n = 1; n <= catalogue::kSlotsPerModel; ++n) {
        auto i = std::size_t(n - 1);
        m_slots.saveList().buttons[i]->onTap([this, n](engine::TapEvent& e) { btnSalvarClick(n, e); });
        m_slots.loadList().buttons[i]->onTap([this, n](engine::TapEvent& e) { btnCarregarClick(n, e); });
    }
}

void SlotFlows::btnSalvarClick(int n, engine::TapEvent&)
{
    m_desapareceSalvar.start();
    // The model is looked up when save runs, not at the tap.
    m_codes.whenFigureWhole([this, n] { save(n); });
}

void SlotFlows::save(int n)
{
    auto model = m_state.model();
    if (!model)
        return;
    // Must come before m_textSaveCode is read below.
    m_codes.saveCode();
    auto& store = m_slots.store(*model, n);
    const std::string key(kSlotKey);
    // Read before set replaces it: it decides the message and is what undo restores.
    auto before = store.get(key);
    std::string written = m_textSaveCode.text();
    store.set(key, written);
    if (!store.flush()) {
        failed(store);
    } else if (before) {
        // Saving over a hero can be taken back for a few seconds.
        std::string name = before->substr(0, before->find(','));
        // Holds copies, the model included, so undo reaches the right slot even after another
        // model is chosen.
        auto undo = [this, model = *model, n, old = *before, written] { undoSave(model, n, old, written); };
        // A code that starts with a comma has no name to show, so the slot's number is used.
        if (name.empty())
            m_notices.sayWithUndo(Message::SavedInSlot, std::to_string(n), undo);
        else
            m_notices.sayWithUndo(Message::SavedOver, name, undo);
    } else {
        m_notices.say(Message::SavedInSlot, std::to_string(n));
    }
    m_slots.verificaLoad();
}

void SlotFlows::undoSave(catalogue::ModelId model, int n, const std::string& old, const std::string& written)
{
    auto& store = m_slots.store(model, n);
    const std::string key(kSlotKey);
    // Only the save this undo belongs to is taken back.
    if (store.get(key) != written)
        return;
    store.set(key, old);
    if (!store.flush())
        failed(store);
    m_slots.verificaLoad();
}

void SlotFlows::failed(platform::Store& store)
{
    // Drops the unsaved change, so the refresh that follows does not list it.
    store.discard();
    if (store.changedElsewhere()) {
        // Another copy saved there since the list was shown: its hero stays, the lists
        // (refreshed right after) show it, and the user knows why this one was not saved.
        m_notices.say(Message::SlotChangedElsewhere);
    } else if (m_slots.saveAccess() == platform::SaveAccess::HeldElsewhere) {
        // Another copy holds the saves: the user is told why rather than shown a failure.
        m_notices.say(Message::SavingUnavailable);
    } else {
        m_notices.say(Message::SaveFailed);
    }
}

void SlotFlows::btnCarregarClick(int n, engine::TapEvent& e)
{
    // Frame 1 is how verificaLoad marks an empty slot.
    if (m_slots.loadList().buttons[std::size_t(n - 1)]->currentFrame() == 1)
        return;
    // The event is copied, since the tap's reference may be gone when this runs.
    m_entry.enter([this, n, e]() mutable { load(n, e); });
}

void SlotFlows::load(int n, engine::TapEvent& e)
{
    auto model = m_state.model();
    if (!model)
        return;
    auto code = m_slots.store(*model, n).get(std::string(kSlotKey));
    if (!code)
        return;
    m_textLoadCode.setText(*code);
    m_codes.loadData([this, e](CodeOutcome outcome) mutable {
        if (outcome != CodeOutcome::Read) {
            m_notices.say(Message::SlotUnreadable);
            return;
        }
        // The load screen leaves only after a successful read, so a refused code keeps it open.
        m_desapareceCarregar.start();
        if (m_afterLoad)
            m_afterLoad(e);
    });
}

}
