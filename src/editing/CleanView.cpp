#include "editing/CleanView.h"

namespace orv::editing {

const std::array<CleanView::Place, 9>& CleanView::places()
{
    // The catcher comes last: it moves after every panel, in and out.
    static const std::array<Place, 9> table { {
        { "btnMenuAbrir", 2000, 0 },
        { "btnItens", 2000, 520 },
        { "menuGrupos", 2000, 460 },
        { "menuInserir", 2000, 2000 },
        { "controles", 2000, 0 },
        { "label_itens", 2000, 460 },
        { "barra_nome", 2000, 70 },
        { "textName", 2000, 90 },
        { "protecao", 0, 900 },
    } };
    return table;
}

CleanView::CleanView(catalogue::EditorState& state, engine::Node& root, const engine::Node& noGroup)
    : m_state(state)
    , m_root(root)
    , m_noGroup(noGroup)
{
}

void CleanView::moveAll(bool entering)
{
    for (auto& place : places()) {
        if (auto* element = m_root.find(place.element))
            element->setX(entering ? place.inView : place.afterwards);
    }
    m_state.desenhoAtual = &m_noGroup;
}

void CleanView::btnPrintClick(engine::TapEvent&) { moveAll(true); }

void CleanView::protecaoClick(engine::TapEvent&) { moveAll(false); }

}
