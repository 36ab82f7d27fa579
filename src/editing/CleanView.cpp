/*
 * Switches the editor between its normal layout and a bare view by changing only the x of ten
 * elements. The constructor resolves the table's names to nodes once; the print button and the
 * catcher then both go through moveAll(), which picks the column to apply.
 */
#include "editing/CleanView.h"

#include "engine/Require.h"
#include "ui/Button.h"

namespace orv::editing {

const std::array<CleanView::Place, 10>& CleanView::places()
{
    // The catcher comes last: it moves after every panel, in and out.
    static const std::array<Place, 10> table { {
        { "btnMenuAbrir", 2000, 0 },
        { "btnItens", 2000, 520 },
        { "menuGrupos", 2000, 460 },
        { "menuInserir", 2000, 2000 },
        { "controles", 2000, 0 },
        { "placa_itens", 2000, 466 },
        { "label_itens", 2000, 460 },
        { "barra_nome", 2000, 70 },
        { "textName", 2000, 90 },
        { "protecao", 0, 900 },
    } };
    return table;
}

CleanView::CleanView(catalogue::EditorState& state, const engine::Node& root, const engine::Node& noGroup, const EditorElements& elements)
    : m_state(state)
    , m_noGroup(noGroup)
{
    // m_elements[i] pairs with places()[i] by index, so moveAll() depends on both keeping the same
    // order.
    for (std::size_t i = 0; i < places().size(); ++i)
        m_elements[i] = &engine::require(root, places()[i].element);
    elements.btnPrint->onTap([this](engine::TapEvent& e) { btnPrintClick(e); });
    elements.protecao->onTap([this](engine::TapEvent& e) { protecaoClick(e); });
}

void CleanView::moveAll(bool entering)
{
    for (std::size_t i = 0; i < places().size(); ++i)
        m_elements[i]->setX(entering ? places()[i].inView : places()[i].afterwards);
    // The earlier key is not saved, so leaving the view does not bring it back.
    m_state.desenhoAtual = &m_noGroup;
}

void CleanView::btnPrintClick(engine::TapEvent&) { moveAll(true); }

void CleanView::protecaoClick(engine::TapEvent&) { moveAll(false); }

}
