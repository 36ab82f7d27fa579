/*
 * Maps each model and slot to a store opened once at construction, and fills the load and save
 * lists from those stores for the current model.
 */
#include "persistence/SaveSlots.h"

#include "ui/ScrollPane.h"

namespace orv::persistence {

namespace {

constexpr std::string_view kEmptyLabel = "-----";

void scrollVertically(const SlotButtons& list)
{
    list.pane->setHorizontalScroll(ui::ScrollPolicy::Off);
    list.pane->setContent(*list.content);
}

}

SaveSlots::SaveSlots(platform::StoreProvider& stores, catalogue::EditorState& state, const SlotButtons& loadList,
    const SlotButtons& saveList)
    : m_provider(stores)
    , m_state(state)
    , m_loadList(loadList)
    , m_saveList(saveList)
{
    // Stores are laid out in the order of catalogue::models(), which must match the ModelId values
    // store() computes with.
    std::size_t i = 0;
    for (const auto& m : catalogue::models()) {
        for (int slot = 1; slot <= catalogue::kSlotsPerModel; ++slot)
            m_stores[i++] = &stores.open(catalogue::storeName(m.model, slot));
    }
    scrollVertically(m_loadList);
    scrollVertically(m_saveList);
}

platform::Store& SaveSlots::store(catalogue::ModelId model, int slot) const
{
    // Slots count from 1: model value 2, slot 5 gives 2 * 20 + 4 = 44.
    return *m_stores[std::size_t(model) * catalogue::kSlotsPerModel + std::size_t(slot - 1)];
}

void SaveSlots::verificaLoad()
{
    auto model = m_state.model();
    if (!model)
        return;
    // What another copy of the app saved since is listed too.
    m_provider.refresh();
    for (int n = 1; n <= catalogue::kSlotsPerModel; ++n) {
        auto code = store(*model, n).get(std::string(kSlotKey));
        // The name is what precedes the first comma; without a comma the whole code is the label.
        std::string label = code ? code->substr(0, code->find(',')) : std::string(kEmptyLabel);
        auto i = std::size_t(n - 1);
        for (const auto* list : { &m_loadList, &m_saveList }) {
            // Frame 2 marks a filled slot, frame 1 an empty one, which the load list's tap handler
            // ignores.
            list->buttons[i]->gotoAndStop(code ? 2 : 1);
            list->labels[i]->setText(label);
        }
    }
    if (refreshed)
        refreshed();
}

}
