#include "editing/Colouring.h"

#include "editing/Palette.h"
#include "ui/ColorPicker.h"

namespace orv::editing {

using catalogue::fillOf;
using catalogue::lineOf;

Colouring::Colouring(catalogue::EditorState& state, catalogue::Figure& figure, const EditorElements& elements)
    : m_state(state)
    , m_figure(figure)
{
    auto& palette = paletaQZ();
    for (int k = 1; k <= 3; ++k) {
        auto* picker = elements.colorPickers[std::size_t(k - 1)];
        picker->setColors({ palette.begin(), palette.end() });
        picker->setSelectedColor(palette[1]);
        picker->setStyle("columnCount", 10);
        picker->setStyle("swatchWidth", 50);
        picker->setStyle("swatchHeight", 50);
        picker->setStyle("swatchPadding", 0);
        picker->setStyle("backgroundPadding", 5);
        picker->setStyle("textPadding", 7);
        picker->onChange = [this, k, picker](engine::Rgb) { mudaCor(k, picker->selectedColor()); };
    }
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
    if (edited)
        edited();
}

}
