#pragma once

#include "catalogue/EditorState.h"
#include "editing/EditorLayout.h"
#include "engine/Node.h"

#include <array>
#include <string_view>

namespace orv::editing {

// The clean view: every panel and control of the editor moves off the design area so only
// the figure remains, and a full-area catcher above the stage brings them back on any tap.
class CleanView {
public:
    struct Place {
        std::string_view element;
        double inView;   // x while the clean view shows
        double afterwards; // x after leaving it
    };
    static const std::array<Place, 10>& places();

    // Finds the elements of its table below root and attaches the clean-view button and
    // the catcher.
    CleanView(catalogue::EditorState& state, const engine::Node& root, const engine::Node& noGroup, const EditorElements& elements);

    void btnPrintClick(engine::TapEvent& event);
    void protecaoClick(engine::TapEvent& event);

private:
    void moveAll(bool entering);

    catalogue::EditorState& m_state;
    std::array<engine::Node*, 10> m_elements {};
    const engine::Node& m_noGroup;
};

}
