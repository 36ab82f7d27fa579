/*
 * Applies a picker's colour to the layers of the open group and builds the picture with which a
 * picker previews it. The open group is looked up from the state's desenhoAtual at each pick or
 * preview, so one set of three pickers serves whichever group is open. mudaCor() tints the figure
 * itself, while previewSubject() works on separate nodes but chooses the same layers and slots, so
 * the two must be changed together.
 */
#include "editing/Colouring.h"

#include "editing/Palette.h"
#include "engine/Shape.h"
#include "ui/ColorPicker.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orv::editing {

using catalogue::fillOf;
using catalogue::lineOf;

namespace {

// A still copy of what one shown sub-layer draws: its current frame's pictures, shared with
// the figure, under a node with the sub-layer's place and tint.
std::unique_ptr<engine::Node> copyShown(const engine::Clip& sub)
{
    auto copy = std::make_unique<engine::Node>(sub.name());
    copy->setPosition(sub.x(), sub.y());
    copy->setScaleX(sub.scaleX());
    copy->setScaleY(sub.scaleY());
    if (sub.hasTint())
        copy->setTint(sub.tint());
    for (const auto& child : sub.children()) {
        auto* shape = dynamic_cast<const engine::Shape*>(child.get());
        if (!shape || !child->visible() || !sub.showsChild(*child))
            continue;
        auto& drawn = copy->add<engine::Shape>(shape->picture());
        drawn.setPosition(shape->x(), shape->y());
        drawn.setScaleX(shape->scaleX());
        drawn.setScaleY(shape->scaleY());
    }
    return copy;
}

// A copy of the open group's parts that picker k (1..3) colours, drawn as the figure shows
// them, with the way to tint its slot as a pick would; none without an open group.
std::optional<ui::ColorPicker::Subject> previewSubject(const catalogue::EditorState& state, const catalogue::Figure& figure, int picker)
{
    auto group = figure.groupOfKey(state.desenhoAtual);
    if (!group || picker < 1 || picker > 3)
        return std::nullopt;
    auto& info = catalogue::group(*group);
    std::vector<std::pair<catalogue::LayerId, int>> parts;
    for (auto id : info.colours)
        parts.push_back({ id, picker });
    if (picker == 1 && info.picker1Extra)
        parts.push_back(*info.picker1Extra);
    // In the figure's stacking order, so the copy overlaps as the figure does.
    auto depth = [&figure](catalogue::LayerId id) {
        // A layer without a parent gets -1 and sorts first; the stable sort below keeps equal
        // depths in the order they were listed.
        auto& layer = figure.layer(id);
        return layer.parent() ? layer.parent()->indexOf(layer) : -1;
    };
    std::stable_sort(parts.begin(), parts.end(), [&](auto& a, auto& b) { return depth(a.first) < depth(b.first); });

    // node points into the picture tree, so the tint function must not be called once the picture
    // is gone. own is the tint at copy time, or empty if there was none.
    struct Tinted {
        engine::Node* node;
        std::optional<engine::Rgb> own;
        bool line;
    };
    std::vector<Tinted> tinted;
    auto picture = std::make_unique<engine::Node>("parte");
    for (auto [id, slot] : parts) {
        auto& layer = figure.layer(id);
        auto* content = layer.content();
        if (!content || !layer.visible())
            continue;
        auto& placed = picture->add<engine::Node>(std::string(catalogue::layer(id).id));
        // Two nested transforms fold into one node: with the layer at x 100 and scale 0.5 and its
        // content at x 20, the copy sits at 100 + 0.5 * 20 = 110.
        placed.setPosition(layer.x() + layer.scaleX() * content->x(), layer.y() + layer.scaleY() * content->y());
        placed.setScaleX(layer.scaleX() * content->scaleX());
        placed.setScaleY(layer.scaleY() * content->scaleY());
        for (const auto& child : content->children()) {
            auto* sub = dynamic_cast<const engine::Clip*>(child.get());
            if (!sub || !sub->visible() || !content->showsChild(*sub))
                continue;
            auto& copy = placed.addChild(copyShown(*sub));
            // Sub-layers of other slots are still copied, so the part looks whole, but only the
            // fill and line of this slot are listed for tinting.
            bool fill = sub->name() == catalogue::subLayerName(catalogue::fillOf(slot));
            bool line = sub->name() == catalogue::subLayerName(catalogue::lineOf(slot));
            if (fill || line)
                tinted.push_back({ &copy, sub->hasTint() ? std::optional(sub->tint()) : std::nullopt, line });
        }
    }
    // An empty colour puts each node's own tint back, or clears it if there was none. The list is
    // captured by value because the lambda outlives this function.
    auto tint = [tinted](std::optional<engine::Rgb> colour) {
        for (const auto& t : tinted) {
            std::optional<engine::Rgb> shown = colour ? std::optional(t.line ? lineColour(*colour) : *colour) : t.own;
            if (shown)
                t.node->setTint(*shown);
            else
                t.node->clearTint();
        }
    };
    return ui::ColorPicker::Subject { std::move(picture), std::move(tint) };
}

}

Colouring::Colouring(catalogue::EditorState& state, catalogue::Figure& figure, const EditorElements& elements)
    : m_state(state)
    , m_figure(figure)
{
    auto& palette = paletaQZ();
    for (int k = 1; k <= 3; ++k) {
        auto* picker = elements.colorPickers[std::size_t(k - 1)];
        picker->setColors({ palette.begin(), palette.end() });
        // Done before onChange is assigned below, so setting the starting colour cannot tint the
        // figure.
        picker->setSelectedColor(palette[1]);
        picker->setStyle("columnCount", 10);
        picker->setStyle("swatchWidth", 50);
        picker->setStyle("swatchHeight", 50);
        picker->setStyle("swatchPadding", 0);
        picker->setStyle("backgroundPadding", 5);
        picker->setStyle("textPadding", 7);
        picker->onChange = [this, k, picker](engine::Rgb) { mudaCor(k, picker->selectedColor()); };
        picker->subject = [this, k] { return previewSubject(m_state, m_figure, k); };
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
        // The extra layer brings its own slot number, which need not be 1, so it cannot simply
        // join the loop above.
        auto [id, slot] = *info.picker1Extra;
        auto& layer = m_figure.layer(id);
        layer.setTint(fillOf(slot), fill);
        layer.setTint(lineOf(slot), line);
    }
    // Called once, after the last layer is tinted, so a listener sees the finished pick; the early
    // returns above skip it.
    if (edited)
        edited();
}

}
