#include "editing/Colouring.h"

#include "editing/Palette.h"

namespace orv::editing {

using catalogue::fillOf;
using catalogue::lineOf;

Colouring::Colouring(catalogue::EditorState& state, catalogue::Figure& figure)
    : m_state(state)
    , m_figure(figure)
{
}

void Colouring::mudaCor(int picker, engine::Rgb fill)
{
    if (picker < 1 || picker > 3)
        return;
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    if (!group)
        return;
    fill &= 0xFFFFFF;
    engine::Rgb line = lineColour(fill);
    auto& info = catalogue::group(*group);
    for (auto id : info.colours) {
        auto& layer = m_figure.layer(id);
        layer.setTint(fillOf(picker), fill);
        layer.setTint(lineOf(picker), line);
    }
    if (picker == 1 && info.picker1Extra) {
        auto [id, slot] = *info.picker1Extra;
        auto& layer = m_figure.layer(id);
        layer.setTint(fillOf(slot), fill);
        layer.setTint(lineOf(slot), line);
    }
}

}
