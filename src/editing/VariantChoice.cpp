/*
 * Turns a tap on the item grid into a variant number, sets it on the layers the open group drives,
 * then calls edited.
 */
#include "editing/VariantChoice.h"

#include "ui/TileList.h"

namespace orv::editing {

VariantChoice::VariantChoice(catalogue::EditorState& state, catalogue::Figure& figure, ItemBrowser& browser, ui::TileList& grid)
    : m_state(state)
    , m_figure(figure)
{
    // The handler keeps this object and the grid by reference, so both must outlive its use by the
    // browser.
    browser.onGridTap = [this, &grid](engine::TapEvent&) { inserirTileItem(grid.selectedIndex(), grid.itemCount()); };
}

void VariantChoice::inserirTileItem(int selectedIndex, int variantCount)
{
    if (selectedIndex < 0 || selectedIndex >= variantCount)
        return;
    // Tiles count from 0 and variants from 1: the first of 12 tiles gives 1, the last gives 12.
    int k = selectedIndex + 1;
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    if (!group)
        return;
    // Desenho::setVariant sets all six sub-layers, or only mcLinha1 for the background.
    for (auto id : catalogue::group(*group).drives)
        m_figure.layer(id).setVariant(k);
    if (edited)
        edited();
}

}
