#pragma once

#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/ItemBrowser.h"

#include <functional>

namespace orv::editing {

// Puts a tapped thumbnail's variant on every layer the open group drives; tints, placement,
// stacking, zoom and the grid stay as they are.
class VariantChoice {
public:
    // Listens to the item grid's taps through the browser.
    VariantChoice(catalogue::EditorState& state, catalogue::Figure& figure, ItemBrowser& browser, ui::TileList& grid);

    // The grid's tap: selectedIndex is 0-based, -1 when no tile is selected (then there is
    // no variant to apply and nothing changes). variantCount bounds the choice to the
    // thumbnails that were listed.
    void inserirTileItem(int selectedIndex, int variantCount);

    // Told after every choice that put a variant on the figure (the history listens).
    std::function<void()> edited;

private:
    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
};

}
