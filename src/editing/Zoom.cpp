/*
 * Moves the stage container between the full view and an enlarged head by starting tweens, with
 * m_state.tamanhoPalco as the gate that drops repeated requests. zoomIn and zoomOut flip that
 * state and call run, which starts the scale tweens, the bar slides and then the model's position
 * tweens. aim keeps those position tweens matched to the head target, and m_zoomedTo remembers the
 * target in use for followPreset and the zoom out.
 */
#include "editing/Zoom.h"

#include "catalogue/Presets.h"
#include "catalogue/ZoomTable.h"
#include "ui/TextInput.h"

#include <string>

namespace orv::editing {

namespace {

constexpr double kZoomSeconds = 0.75;
// How far the name bar rises while the head is zoomed: past the top of the design area.
constexpr double kBarRise = 110;

// The preset number of the editor state's "fisico1" .. "fisico4"; 1 for anything else.
int presetOf(const std::string& fisico)
{
    // "fisico3" has one character after the prefix, and '3' - '0' gives 3. "fisico" and "fisico12"
    // fail the length test and "fisico0" fails the range test, so they end at 1.
    constexpr std::string_view prefix = "fisico";
    if (fisico.size() == prefix.size() + 1 && fisico.starts_with(prefix)) {
        int n = fisico.back() - '0';
        if (n >= 1 && n <= catalogue::kPresetCount)
            return n;
    }
    return 1;
}

std::string animationName(std::string_view kind, std::string_view axis, std::string_view suffix)
{
    return std::string(kind) + std::string(axis) + std::string(suffix);
}

}

Zoom::Zoom(catalogue::EditorState& state, catalogue::Animations& animations, engine::Timeline& timeline, const EditorElements& elements)
    : m_state(state)
    , m_animations(animations)
    , m_timeline(timeline)
    , m_palco(*elements.palco)
    , m_width(m_palco.width())
    , m_height(m_palco.height())
{
    engine::Node& palco = m_palco;
    for (engine::Node* bar : { elements.barraNome, static_cast<engine::Node*>(elements.textName) }) {
        // The present y is taken as the resting place, so a bar at 20 slides to -90 and back to
        // 20. Both bars must stand at rest when this object is built.
        double y = bar->y();
        m_barAside.push_back(std::make_unique<engine::Tween>(timeline, *bar, engine::Property::Y, y, y - kBarRise, kZoomSeconds));
        m_barBack.push_back(std::make_unique<engine::Tween>(timeline, *bar, engine::Property::Y, y - kBarRise, y, kZoomSeconds));
    }
    using engine::Property;
    auto add = [&](std::string name, Property p, double from, double to) {
        m_animations.add(std::move(name), std::make_unique<engine::Tween>(timeline, palco, p, from, to, kZoomSeconds));
    };
    add("zoomInScaleX", Property::ScaleX, 1, catalogue::kHeadZoomScale);
    add("zoomInScaleY", Property::ScaleY, 1, catalogue::kHeadZoomScale);
    add("zoomOutScaleX", Property::ScaleX, catalogue::kHeadZoomScale, 1);
    add("zoomOutScaleY", Property::ScaleY, catalogue::kHeadZoomScale, 1);
    for (auto& m : catalogue::models()) {
        // No preset is given here; run aims again at the current preset's head before it starts
        // these tweens.
        engine::Point target = catalogue::headZoomTarget(m.model, m_width, m_height);
        aim(m.animSuffix, Direction::In, target);
        aim(m.animSuffix, Direction::Out, target);
    }
}

void Zoom::zoomIn()
{
    if (m_state.tamanhoPalco != catalogue::ZoomState::Corpo)
        return;
    m_state.tamanhoPalco = catalogue::ZoomState::Cabeca;
    run(Direction::In);
}

void Zoom::zoomOut()
{
    if (m_state.tamanhoPalco != catalogue::ZoomState::Cabeca)
        return;
    m_state.tamanhoPalco = catalogue::ZoomState::Corpo;
    run(Direction::Out);
}

void Zoom::followPreset()
{
    if (m_state.tamanhoPalco != catalogue::ZoomState::Cabeca || !m_zoomedTo)
        return;
    auto model = m_state.model();
    // The recorded target belongs to the model that was zoomed, so another model gets no glide;
    // run works out its target at the next zoom.
    if (!model || *model != m_zoomedTo->model)
        return;
    engine::Point target = catalogue::headZoomTarget(*model, presetOf(m_state.fisico), m_width, m_height);
    if (target.x == m_zoomedTo->target.x && target.y == m_zoomedTo->target.y)
        return;
    // Stored before the glide starts, so the next frame's call finds equal targets and does not
    // restart it, and a later zoom out begins at this preset's head.
    m_zoomedTo->target = target;
    // From where the stage stands, which may be half way through the zoom in: the glide
    // is started last, so it decides.
    m_reframeX = std::make_unique<engine::Tween>(m_timeline, m_palco, engine::Property::X, m_palco.x(), target.x, kZoomSeconds);
    m_reframeY = std::make_unique<engine::Tween>(m_timeline, m_palco, engine::Property::Y, m_palco.y(), target.y, kZoomSeconds);
    m_reframeX->start();
    m_reframeY->start();
}

void Zoom::aim(std::string_view suffix, Direction direction, engine::Point target)
{
    std::string_view kind = direction == Direction::In ? "zoomIn" : "zoomOut";
    auto make = [&](std::string_view axis, engine::Property p, double at) {
        std::string name = animationName(kind, axis, suffix);
        double from = direction == Direction::In ? 0 : at;
        double to = direction == Direction::In ? at : 0;
        // Equal end points mean the tween can be used again. The return leaves only the lambda, so
        // Y is still checked after X matched.
        if (auto* tween = m_animations.find(name); tween && tween->from() == from && tween->to() == to)
            return;
        m_animations.add(std::move(name), std::make_unique<engine::Tween>(m_timeline, m_palco, p, from, to, kZoomSeconds));
    };
    make("X", engine::Property::X, target.x);
    make("Y", engine::Property::Y, target.y);
}

void Zoom::run(Direction direction)
{
    std::string_view kind = direction == Direction::In ? "zoomIn" : "zoomOut";
    m_animations.start(animationName(kind, "ScaleX", ""));
    m_animations.start(animationName(kind, "ScaleY", ""));
    for (auto& slide : direction == Direction::In ? m_barAside : m_barBack)
        slide->start();
    if (auto model = m_state.model()) {
        std::string_view suffix = catalogue::model(*model).animSuffix;
        // The way in always takes the current preset's target. The way out keeps the recorded one,
        // unless there is none or it belongs to another model.
        if (direction == Direction::In || !m_zoomedTo || m_zoomedTo->model != *model)
            m_zoomedTo = Aim { *model, catalogue::headZoomTarget(*model, presetOf(m_state.fisico), m_width, m_height) };
        // Aiming comes before the starts because it may put new tweens under the names they look
        // up.
        aim(suffix, direction, m_zoomedTo->target);
        m_animations.start(animationName(kind, "X", suffix));
        m_animations.start(animationName(kind, "Y", suffix));
    }
}

}
