#pragma once

#include "engine/Stage.h"

#include <functional>
#include <string>

namespace orv::ui {

// A tap made the way a finger makes it: the scroll panes around the element are scrolled
// until it is in their view, then the stage is pressed and released at the centre of what
// shows of the element, through the same hit testing a real press takes. Tests and the
// driver tap this way, so they can never tap what a user could not.
struct FingerTap {
    enum class Outcome {
        Tapped,
        // Something else is drawn where the element shows: `hit` names it.
        Covered,
        // Nothing of the element shows: hidden, outside the design area or clipped away.
        OutOfView,
    };
    Outcome outcome { Outcome::OutOfView };
    // The path of what the press landed on (empty for nothing).
    std::string hit;

    bool tapped() const { return outcome == Outcome::Tapped; }
    // A sentence for a test failure or the driver's error answer; the element must still
    // exist (a tap may have released it).
    std::string describe(const engine::Node& element) const;
};

FingerTap tapLikeFinger(engine::Stage& stage, engine::Node& element);
// The same press, held while whileHeld runs (time passing makes a long press of it).
FingerTap pressLikeFinger(engine::Stage& stage, engine::Node& element, const std::function<void()>& whileHeld);

// What of the element shows on the stage, in stage coordinates: its bounds cut to every
// clip around it and to the design area; empty when it or a parent is hidden.
engine::Rect visibleArea(const engine::Stage& stage, const engine::Node& element);

}
