#pragma once

#include "catalogue/Animations.h"
#include "catalogue/EditorState.h"
#include "engine/Node.h"

namespace orv::editing {

// The head zoom of the stage container: 28 animations (scale in and out, and each
// model's x and y in and out), and the zoom state rule: the state changes at once, a
// second call of the same kind does nothing, the opposite call starts from its fixed
// start values.
class Zoom {
public:
    // Measures the stage container palco once, so it must come before any layer stands on
    // it, and creates the animations from that size.
    Zoom(catalogue::EditorState& state, catalogue::Animations& animations, engine::Timeline& timeline, engine::Node& palco);

    double stageWidth() const { return m_width; }
    double stageHeight() const { return m_height; }

    void zoomIn();
    void zoomOut();

private:
    void run(bool in);

    catalogue::EditorState& m_state;
    catalogue::Animations& m_animations;
    const double m_width;
    const double m_height;
};

}
