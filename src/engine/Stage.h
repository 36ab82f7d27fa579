#pragma once

#include "engine/Node.h"
#include "engine/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace orv::engine {

// The root of the display tree: a fixed design area fitted uniformly into the window
// with margins, the input dispatch (taps, drags, wheel, keys, text, focus) and the
// timeline that steps every tween.
class Stage : public Node {
public:
    Stage(double designWidth, double designHeight);
    ~Stage() override;

    Size designSize() const { return m_design; }

    // Fitting into a window of the given size (in the units the host reports input in).
    void setViewport(double width, double height);
    Size viewport() const { return m_viewport; }
    // Window to design coordinates and back; the scale is uniform.
    Affine fitTransform() const { return m_fit; }
    Point windowToDesign(Point window) const { return m_fit.inverted().map(window); }
    // What is shown and takes input: the design area and, below it, the strip the host
    // keeps for a banner while one shows.
    Rect designArea() const { return { 0, 0, m_design.width, m_design.height + m_bottomStrip }; }
    // A strip of that height below the design area, fitted into the window with it, so
    // what the host shows there (an advertising banner) covers nothing of the app.
    void setBottomStrip(double height);
    double bottomStrip() const { return m_bottomStrip; }

    Timeline& timeline() { return m_timeline; }

    // Steps the timeline and every node's per-frame work by dt seconds of real time.
    void advance(double dt) override;
    // Whether anything moves: a tween runs or a node animates. An idle host can then wait.
    bool needsFrame() const;

    // Input in design coordinates; points outside the design area reach nothing.
    void pointerDown(Point p);
    void pointerMove(Point p);
    void pointerUp(Point p);
    void pointerCancel();
    // A pointer that moves with nothing pressed (a mouse), and one that leaves the window.
    // The object under it and its ancestors hear it; those it has left hear that too.
    void hover(Point p);
    void hoverLeave();
    void wheel(Point p, double dx, double dy);
    // A key goes to the focused node first; one that it leaves unhandled closes an open
    // popup when it is Escape, or else goes on to unhandledKey, where the app's own
    // shortcuts live.
    void key(KeyEvent event);
    std::function<void(KeyEvent&)> unhandledKey;
    void textInput(TextInputEvent event);
    // A press held still on a node that hears long presses turns, after kLongPressSeconds,
    // into a long press: the press is cancelled (its release makes no tap) and the long
    // press bubbles from the pressed node. A move past kLongPressSlop, or a gesture taken
    // over (a drag that scrolls), keeps it a plain press.
    static constexpr double kLongPressSeconds = 0.5;
    static constexpr double kLongPressSlop = 12;
    // A long press at once at a point: the mouse's secondary button.
    void longPress(Point p);
    // A press and release at one point, through the same dispatch.
    void tap(Point p);
    // Delivers a tap to a node as if it had been pressed and released on it.
    void tapNode(Node& node);
    bool pointerDownActive() const { return m_pressed != nullptr; }

    // The topmost drawn node at a design point, or null (also outside the design area).
    Node* nodeAt(Point p);

    Node* focus() const;
    void setFocus(Node* node);
    // The host hears of focus changes (to start and stop the input method).
    std::function<void(Node*)> focusListener;

    // A popup (a palette, a menu) sits above everything in the overlay; a press outside
    // it dismisses it and goes no further.
    Node& overlay() { return *m_overlay; }
    void setPopup(Node* popup, std::function<void()> dismissed);
    Node* popup() const { return m_popup; }

    // Keeps a node alive until the current dispatch ends, for handlers that remove
    // the object whose event they are handling.
    void deferRelease(std::unique_ptr<Node> node);

protected:
    void childAdded(Node& child) override;

private:
    void deliverPointer(PointerEvent& event, const std::vector<std::weak_ptr<void>>& life, const std::vector<Node*>& chain);
    void releaseDeferred();
    Node* pressedNode() const;
    void fireLongPress();
    // Tells the hovered objects that are not in the new chain that the pointer left them.
    void leaveHovered(const std::vector<Node*>& staying, Point p);

    Size m_design;
    double m_bottomStrip { 0 };
    Size m_viewport;
    Affine m_fit;
    Timeline m_timeline;
    Node* m_overlay { nullptr };
    Node* m_popup { nullptr };
    std::weak_ptr<void> m_popupLife;
    std::function<void()> m_popupDismissed;
    Node* m_pressed { nullptr };
    std::weak_ptr<void> m_pressedLife;
    std::vector<Node*> m_pressChain;
    std::vector<std::weak_ptr<void>> m_pressChainLife;
    // The press that may still turn into a long press, and how long it has been held.
    bool m_longPressPending { false };
    double m_pressHeld { 0 };
    Point m_pressPoint;
    std::vector<Node*> m_hoverChain;
    std::vector<std::weak_ptr<void>> m_hoverChainLife;
    Node* m_capture { nullptr };
    std::weak_ptr<void> m_captureLife;
    Node* m_focus { nullptr };
    std::weak_ptr<void> m_focusLife;
    int m_dispatchDepth { 0 };
    std::vector<std::unique_ptr<Node>> m_deferred;
};

}
