#pragma once

#include "engine/Geometry.h"

#include <cstdint>
#include <string>

namespace orv::engine {

class Node;

// A tap: press and release on the same object. Bubbles from the target up to the root.
struct TapEvent {
    // Null for the ancestors that hear the tap after a listener released the target.
    Node* target { nullptr };
    Node* currentTarget { nullptr };
    Point stagePoint;
    bool propagationStopped { false };
    void stopPropagation() { propagationStopped = true; }
};

enum class PointerPhase { Down, Move, Up, Cancel };

// Raw pointer events go to the pressed object and its ancestors, so containers such as
// scroll panes can watch a drag that starts on their content.
struct PointerEvent {
    PointerPhase phase { PointerPhase::Down };
    Point stagePoint;
    Node* target { nullptr };
    // Set by an ancestor that takes over the gesture (a drag that scrolls): the press
    // then makes no tap and later moves go to that ancestor alone.
    Node* captureRequest { nullptr };
    bool handled { false };
};

// The pointer over an object with no button or finger down (a mouse that hovers), or
// leaving it: inside is false for the objects it has left.
struct HoverEvent {
    Point stagePoint;
    bool inside { true };
};

struct WheelEvent {
    Point stagePoint;
    double dx { 0 };
    double dy { 0 };
    bool handled { false };
};

enum class Key {
    Unknown, Left, Right, Up, Down, Home, End, PageUp, PageDown, Backspace, Delete, Enter, Tab, Escape,
    A, C, V, X, Y, Z, Q, F11
};

enum Modifier : std::uint32_t {
    ModNone = 0,
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
    ModSuper = 8,
};

struct KeyEvent {
    Key key { Key::Unknown };
    std::uint32_t modifiers { ModNone };
    bool handled { false };
    bool has(Modifier m) const { return (modifiers & m) != 0; }
};

// Committed text (typed or from an input method) or the input method's running composition.
struct TextInputEvent {
    enum class Kind { Commit, Composition };
    Kind kind { Kind::Commit };
    std::string text;
    bool handled { false };
};

}
