#pragma once

#include "catalogue/Animations.h"
#include "catalogue/EditorState.h"
#include "editing/EditorLayout.h"
#include "engine/Node.h"

#include <memory>
#include <optional>
#include <vector>
#include <string_view>

namespace orv::editing {

// The head zoom of the stage container: 28 animations (scale in and out, and each
// model's x and y in and out), and the zoom state rule: the state changes at once, a
// second call of the same kind does nothing, the opposite call starts from its fixed
// start values. The x and y animations aim at the head where the current body preset
// puts it, so every preset frames the head as preset 1 does. While the head is zoomed the
// name bar slides up out of view, so the headwear above the face stays in sight; it slides
// back with the zoom out.
class Zoom {
public:
    // Measures the stage container palco once, so it must come before any layer stands on
    // it, and creates the animations from that size.
    Zoom(catalogue::EditorState& state, catalogue::Animations& animations, engine::Timeline& timeline, const EditorElements& elements);

    double stageWidth() const { return m_width; }
    double stageHeight() const { return m_height; }

    void zoomIn();
    void zoomOut();
    // While the head is zoomed, a body preset that moves the head re-frames it: the stage
    // glides from where it stands to the new preset's head target. Cheap when nothing
    // changed, so it can run every frame.
    void followPreset();

private:
    enum class Direction { In, Out };
    void run(Direction direction);
    // Gives the model's x and y animations of one direction the head target `target`,
    // remaking them only when it moved.
    void aim(std::string_view suffix, Direction direction, engine::Point target);

    catalogue::EditorState& m_state;
    catalogue::Animations& m_animations;
    engine::Timeline& m_timeline;
    engine::Node& m_palco;
    const double m_width;
    const double m_height;
    // Where the last zoom in went: the zoom out starts there even when a preset was chosen
    // in between, so the stage never jumps.
    struct Aim {
        catalogue::ModelId model;
        engine::Point target;
    };
    std::optional<Aim> m_zoomedTo;
    // The name bar's slides: out of view on the way in, back on the way out.
    std::vector<std::unique_ptr<engine::Tween>> m_barAside;
    std::vector<std::unique_ptr<engine::Tween>> m_barBack;
    // The glide to a new preset's head target.
    std::unique_ptr<engine::Tween> m_reframeX;
    std::unique_ptr<engine::Tween> m_reframeY;
};

}
