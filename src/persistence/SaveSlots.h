#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Models.h"
#include "persistence/SlotsLayout.h"
#include "platform/Stores.h"

#include <array>
#include <functional>

namespace orv::persistence {

// The one key of a slot's store: its character code.
inline constexpr std::string_view kSlotKey = "savedScore";

// The twenty save slots of each model: the 120 named stores, opened once and kept, and
// the slot lists of the save and load screens that show the current model's twenty.
class SaveSlots {
public:
    // Opens the 120 stores, model by model, slots 1 to 20. Both lists scroll vertically
    // only.
    SaveSlots(platform::StoreProvider& stores, catalogue::EditorState& state, const SlotButtons& loadList,
        const SlotButtons& saveList);

    platform::Store& store(catalogue::ModelId model, int slot) const;
    // Whether saves can reach the disk in this run.
    platform::SaveAccess saveAccess() const { return m_provider.saveAccess(); }
    const SlotButtons& loadList() const { return m_loadList; }
    const SlotButtons& saveList() const { return m_saveList; }

    // The slot refresh: both lists show which slots of the current model hold a character
    // and under which name, as the disk holds them now (another copy of the app may have
    // saved since); nothing before the first model choice.
    void verificaLoad();
    // Told at the end of each refresh that lists a model's slots (the portraits follow).
    std::function<void()> refreshed;

private:
    platform::StoreProvider& m_provider;
    catalogue::EditorState& m_state;
    const SlotButtons& m_loadList;
    const SlotButtons& m_saveList;
    std::array<platform::Store*, catalogue::kModelCount * catalogue::kSlotsPerModel> m_stores {};
};

}
