#pragma once

#include "catalogue/Figure.h"

#include <cstdint>
#include <functional>

namespace orv::persistence {

// The way into the editor from the load screen, New Character or a filled slot, which
// waits for the figure's assets: the editor opens on a whole figure. One entry waits at a
// time, the latest tap's; leaving the load screen drops it, so nothing of it happens
// behind the screen the user went on to.
class EditorEntry {
public:
    explicit EditorEntry(catalogue::Figure& figure);
    EditorEntry(const EditorEntry&) = delete;
    EditorEntry& operator=(const EditorEntry&) = delete;

    // Runs the entry at once when the figure is whole, or holds it, in place of any entry
    // held before, until the figure's last asset is in.
    void enter(std::function<void()> entry);
    // Back on the load screen, or another figure built: the entry held goes.
    void drop();
    bool waiting() const { return bool(m_entry); }

private:
    catalogue::Figure& m_figure;
    std::function<void()> m_entry;
    // Told apart the figure's completions asked for by entries that have since gone.
    std::uint64_t m_ticket { 0 };
};

}
