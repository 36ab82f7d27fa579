#include "editing/Zoom.h"

#include "editing/ZoomTable.h"

#include <string>

namespace orv::editing {

namespace {
constexpr double kZoomSeconds = 0.75;
}

Zoom::Zoom(catalogue::EditorState& state, catalogue::Animations& animations, engine::Timeline& timeline, engine::Node& palco)
    : m_state(state)
    , m_animations(animations)
    , m_width(palco.width())
    , m_height(palco.height())
{
    using engine::Property;
    auto add = [&](std::string name, Property p, double from, double to) {
        m_animations.add(std::move(name), std::make_unique<engine::Tween>(timeline, palco, p, from, to, kZoomSeconds));
    };
    add("zoomInScaleX", Property::ScaleX, 1, kHeadZoomScale);
    add("zoomInScaleY", Property::ScaleY, 1, kHeadZoomScale);
    add("zoomOutScaleX", Property::ScaleX, kHeadZoomScale, 1);
    add("zoomOutScaleY", Property::ScaleY, kHeadZoomScale, 1);
    for (auto& m : catalogue::models()) {
        engine::Point target = headZoomTarget(m.model, m_width, m_height);
        std::string suffix(m.animSuffix);
        add("zoomInX" + suffix, Property::X, 0, target.x);
        add("zoomInY" + suffix, Property::Y, 0, target.y);
        add("zoomOutX" + suffix, Property::X, target.x, 0);
        add("zoomOutY" + suffix, Property::Y, target.y, 0);
    }
}

void Zoom::zoomIn()
{
    if (m_state.tamanhoPalco != catalogue::ZoomState::Corpo)
        return;
    m_state.tamanhoPalco = catalogue::ZoomState::Cabeca;
    run(true);
}

void Zoom::zoomOut()
{
    if (m_state.tamanhoPalco != catalogue::ZoomState::Cabeca)
        return;
    m_state.tamanhoPalco = catalogue::ZoomState::Corpo;
    run(false);
}

void Zoom::run(bool in)
{
    std::string kind = in ? "zoomIn" : "zoomOut";
    m_animations.start(kind + "ScaleX");
    m_animations.start(kind + "ScaleY");
    if (auto model = m_state.model()) {
        std::string suffix(catalogue::model(*model).animSuffix);
        m_animations.start(kind + "X" + suffix);
        m_animations.start(kind + "Y" + suffix);
    }
}

}
