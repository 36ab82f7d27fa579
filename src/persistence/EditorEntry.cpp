/*
 * Runs an entry now or holds it until the figure completes; drop() raises the ticket, so callbacks
 * from earlier entries do nothing.
 */
#include "persistence/EditorEntry.h"

#include <utility>

namespace orv::persistence {

EditorEntry::EditorEntry(catalogue::Figure& figure)
    : m_figure(figure)
{
}

void EditorEntry::enter(std::function<void()> entry)
{
    drop();
    if (m_figure.complete()) {
        entry();
        return;
    }
    m_entry = std::move(entry);
    m_figure.whenComplete([this, ticket = m_ticket] {
        // Emptied before the call, so waiting() is already false inside the entry.
        if (ticket == m_ticket && m_entry)
            std::exchange(m_entry, {})();
    });
}

void EditorEntry::drop()
{
    m_entry = {};
    ++m_ticket;
}

}
