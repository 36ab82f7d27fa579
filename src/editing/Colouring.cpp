/*
 * Connects the three colour pickers to the parts of the open group, which is looked up from
 * m_state.desenhoAtual whenever it is needed. A pick passes through remember, which shares the
 * recent colours among the pickers, and then mudaCor, which tints the figure and reports the edit.
 * A preview tints the figure too, but previewOnFigure keeps the former tints in m_kept and puts
 * them back on its next call, without reporting an edit. previewSubject instead builds a separate
 * copy for the picker to show. follow must run again when the open group or its layers change, to
 * update which pickers are enabled.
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
    // An untinted sub-layer stays untinted in the copy, so the artwork's own colours show.
    if (sub.hasTint())
        copy->setTint(sub.tint());
    for (const auto& child : sub.children()) {
        auto* shape = dynamic_cast<const engine::Shape*>(child.get());
        // Children that are not shapes are skipped, as are hidden ones and those the current frame
        // does not show.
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
    // The extra part brings its own slot, which may differ from the picker's number, so the code
    // below goes by the slot of each pair.
    if (picker == 1 && info.picker1Extra)
        parts.push_back(*info.picker1Extra);
    // In the figure's stacking order, so the copy overlaps as the figure does.
    auto depth = [&figure](catalogue::LayerId id) {
        auto& layer = figure.layer(id);
        // A layer without a parent gets -1 and sorts below the others; the stable sort keeps the
        // listed order for equal depths.
        return layer.parent() ? layer.parent()->indexOf(layer) : -1;
    };
    std::stable_sort(parts.begin(), parts.end(), [&](auto& a, auto& b) { return depth(a.first) < depth(b.first); });

    // A copied sub-layer that the preview recolours, with the tint it had when copied (none if
    // untinted) and whether it takes the line colour.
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
        // Layer and content are folded into one node, so their transforms are combined: a layer at
        // x 10 with scale 0.8 and content at x 5 gives 10 + 0.8 * 5 = 14.
        placed.setPosition(layer.x() + layer.scaleX() * content->x(), layer.y() + layer.scaleY() * content->y());
        placed.setScaleX(layer.scaleX() * content->scaleX());
        placed.setScaleY(layer.scaleY() * content->scaleY());
        for (const auto& child : content->children()) {
            auto* sub = dynamic_cast<const engine::Clip*>(child.get());
            if (!sub || !sub->visible() || !content->showsChild(*sub))
                continue;
            auto& copy = placed.addChild(copyShown(*sub));
            // Sub-layers of other slots are copied as well, to complete the picture, but are left
            // out of the tinted list.
            bool fill = sub->name() == catalogue::subLayerName(catalogue::fillOf(slot));
            bool line = sub->name() == catalogue::subLayerName(catalogue::lineOf(slot));
            if (fill || line)
                tinted.push_back({ &copy, sub->hasTint() ? std::optional(sub->tint()) : std::nullopt, line });
        }
    }
    // The list is captured by value, but its node pointers lead into the picture, so the function
    // may be called only while that picture lives. Passing no colour restores the tints from the
    // time of copying.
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

// The (layer, slot) pairs a pick in picker k colours for a group.
std::vector<std::pair<catalogue::LayerId, int>> partsOf(catalogue::GroupId group, int picker)
{
    auto& info = catalogue::group(group);
    std::vector<std::pair<catalogue::LayerId, int>> parts;
    for (auto id : info.colours)
        parts.push_back({ id, picker });
    if (picker == 1 && info.picker1Extra)
        parts.push_back(*info.picker1Extra);
    return parts;
}

// Whether a sub-layer draws anything in the frame it shows.
bool draws(const engine::Clip* sub)
{
    if (!sub || !sub->visible())
        return false;
    for (const auto& child : sub->children()) {
        // Empty bounds count as drawing nothing, so a blank frame does not keep a picker enabled.
        if (child->visible() && sub->showsChild(*child) && !child->bounds().isEmpty())
            return true;
    }
    return false;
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
        // Needs a palette of at least two entries.
        picker->setSelectedColor(palette[1]);
        picker->setStyle("columnCount", 10);
        picker->setStyle("swatchWidth", 50);
        picker->setStyle("swatchHeight", 50);
        picker->setStyle("swatchPadding", 0);
        picker->setStyle("backgroundPadding", 5);
        picker->setStyle("textPadding", 7);
        picker->onChange = [this, k, picker](engine::Rgb) {
            remember(picker->selectedColor());
            mudaCor(k, picker->selectedColor());
        };
        picker->subject = [this, k] { return previewSubject(m_state, m_figure, k); };
        picker->onPreview = [this, k](std::optional<engine::Rgb> colour) { previewOnFigure(k, colour); };
        picker->onRefused = [this] {
            // Passes true when a group is open and the picker still refused, false when no group
            // is open.
            if (refused)
                refused(m_figure.groupOfKey(m_state.desenhoAtual).has_value());
        };
        m_pickers[std::size_t(k - 1)] = picker;
    }
    follow();
}

void Colouring::previewOnFigure(int picker, std::optional<engine::Rgb> fill)
{
    // The figure first goes back to what it wore, exactly: a sub-layer never tinted
    // shows its own colours again.
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
        // Undone from the newest entry to the oldest: if a sub-layer was recorded twice, the
        // second entry holds the preview colour and the first the real one, which must be restored
        // last.
        if (it->tint)
            it->layer->setTint(it->sub, *it->tint);
        else
            it->layer->clearTint(it->sub);
    }
    m_kept.clear();
    m_previewing = 0;
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    // With no colour or no open group the call ends here, having only taken the last preview off.
    if (!fill || !group)
        return;
    m_previewing = picker;
    engine::Rgb colour = *fill & 0xFFFFFF;
    engine::Rgb line = lineColour(colour);
    for (auto [id, slot] : partsOf(*group, picker)) {
        auto& layer = m_figure.layer(id);
        for (auto [sub, tint] : { std::pair { fillOf(slot), colour }, std::pair { lineOf(slot), line } }) {
            // The old tint is recorded before the new one is set; in the other order the preview
            // colour itself would be kept.
            m_kept.push_back({ &layer, sub, layer.hasTint(sub) ? std::optional(layer.tint(sub)) : std::nullopt });
            layer.setTint(sub, tint);
        }
    }
}

void Colouring::remember(engine::Rgb fill)
{
    fill &= 0xFFFFFF;
    // A colour already listed moves to the front instead of appearing twice: picking B with A, B,
    // C listed gives B, A, C. Masking to 24 bits first lets values that differ only in higher bits
    // count as the same colour.
    std::erase(m_recent, fill);
    m_recent.insert(m_recent.begin(), fill);
    if (m_recent.size() > 8)
        m_recent.resize(8);
    for (auto* picker : m_pickers)
        picker->setRecentColors(m_recent);
}

bool Colouring::canColour(int picker) const
{
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    if (!group || picker < 1 || picker > 3)
        return false;
    for (auto [id, slot] : partsOf(*group, picker)) {
        auto& layer = m_figure.layer(id);
        // A part still on its way takes the pick when it arrives.
        if (layer.loading())
            return true;
        // One visible part that draws in either the fill or the line of its slot is enough to
        // enable the picker.
        if (layer.visible() && (draws(layer.subLayer(fillOf(slot))) || draws(layer.subLayer(lineOf(slot)))))
            return true;
    }
    return false;
}

void Colouring::follow()
{
    // The snapshot starts with the open group's key, then adds the content and variant of each
    // part. Comparing it with the last one skips the search through the drawings when nothing in
    // it has changed.
    std::vector<std::pair<const void*, int>> now { { m_state.desenhoAtual, 0 } };
    if (auto group = m_figure.groupOfKey(m_state.desenhoAtual)) {
        for (int k = 1; k <= 3; ++k) {
            for (auto [id, slot] : partsOf(*group, k)) {
                auto& layer = m_figure.layer(id);
                // A loading layer is recorded as -1, so its arrival changes the snapshot and
                // canColour is asked again.
                now.push_back({ layer.content(), layer.loading() ? -1 : layer.variant() });
            }
        }
    }
    // The flag lets the first call through even if its snapshot equals the initial m_followed.
    if (m_followedOnce && now == m_followed)
        return;
    m_followedOnce = true;
    m_followed = std::move(now);
    for (int k = 1; k <= 3; ++k)
        m_pickers[std::size_t(k - 1)]->setEnabled(canColour(k));
}

void Colouring::mudaCor(int picker, engine::Rgb fill)
{
    if (picker < 1 || picker > 3)
        return;
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    if (!group)
        return;
    // The line colour is derived from the masked fill, as in previewOnFigure, so a pick looks the
    // same as its preview. m_kept is not touched here, so a preview has to be ended before the
    // pick, or the next previewOnFigure call puts the old tints back over it.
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
    // Called once per pick, after the extra part is tinted too, so the listener sees the complete
    // change.
    if (edited)
        edited();
}

}
