/*
 * Turns window input and frame time into calls on the nodes of the display tree. Each input entry
 * point hit-tests or takes the focused node, gathers that node and its ancestors with their life
 * tokens, then calls handlers from the target up to the root. Handlers may delete nodes, so raw
 * pointers are checked against their tokens before use, and m_dispatchDepth holds back deferred
 * releases until the outermost dispatch ends. Press, capture, hover, focus and popup state
 * persists between calls, so a press runs from pointerDown through moves to pointerUp,
 * pointerCancel or a long press.
 */
#include "engine/Stage.h"

#include <algorithm>
#include <cmath>

#include <functional>

namespace orv::engine {

namespace {

// Collects the node and its ancestors, nearest first.
void chainOf(Node* node, std::vector<Node*>& chain, std::vector<std::weak_ptr<void>>& life)
{
    // Both lists are filled in step, so life[i] tells whether chain[i] still exists. A null node
    // leaves them empty and the delivery loops then do nothing.
    chain.clear();
    life.clear();
    for (Node* n = node; n; n = n->parent()) {
        chain.push_back(n);
        life.push_back(n->lifeToken());
    }
}

// Hidden nodes count too, just as advanceTree steps them.
bool anyAnimating(const Node& n)
{
    if (n.animating())
        return true;
    for (auto& c : n.children()) {
        if (anyAnimating(*c))
            return true;
    }
    return false;
}

void advanceTree(Node& n, double dt)
{
    n.advance(dt);
    // Indexed, since per-frame work may add children.
    for (std::size_t i = 0; i < n.childCount(); ++i)
        advanceTree(*n.childAt(i), dt);
}

// Bubbles a tap, or a long press (dispatch says which listeners hear it), up a chain
// collected at the press (target first). A target released by a listener on the way up is
// no longer named to the ancestors that hear the event after it.
void bubble(TapEvent& event, const std::vector<Node*>& chain, const std::vector<std::weak_ptr<void>>& life,
    void (Node::*dispatch)(TapEvent&) = &Node::dispatchTap)
{
    for (std::size_t i = 0; i < chain.size() && !event.propagationStopped; ++i) {
        if (life[0].expired())
            event.target = nullptr;
        // A released ancestor is skipped without ending the bubble, so those above it still hear
        // the event.
        if (life[i].expired())
            continue;
        (chain[i]->*dispatch)(event);
    }
}

}

Stage::Stage(double designWidth, double designHeight)
    : Node("root")
    , m_design { designWidth, designHeight }
{
    m_overlay = &addChild(std::make_unique<Node>("overlay"));
    setViewport(designWidth, designHeight);
}

Stage::~Stage() = default;

void Stage::childAdded(Node& child)
{
    // m_overlay is null until the constructor has assigned it. After that, any other child added
    // goes below the overlay, so popups stay on top.
    if (m_overlay && &child != m_overlay)
        moveChildToTop(*m_overlay);
}

void Stage::setViewport(double width, double height)
{
    m_viewport = { width, height };
    Rect shown = designArea();
    // The smaller ratio lets both dimensions fit, and the leftover is split into equal margins. A
    // design of 800 by 600 without a strip in a 1000 by 900 window gets min(1.25, 1.5) = 1.25,
    // with margins of 0 and (900 - 750) / 2 = 75.
    double s = std::min(width / shown.width, height / shown.height);
    // Negated so that NaN is caught along with zero and negative scales; fitTransform has to stay
    // invertible for windowToDesign.
    if (!(s > 0))
        s = 1;
    m_fit = Affine { s, 0, 0, s, (width - shown.width * s) / 2, (height - shown.height * s) / 2 };
}

void Stage::setBottomStrip(double height)
{
    height = std::max(0.0, height);
    if (height == m_bottomStrip)
        return;
    m_bottomStrip = height;
    // The strip changes the height of designArea, so the fit is computed again for the same
    // window.
    setViewport(m_viewport.width, m_viewport.height);
}

void Stage::advance(double dt)
{
    ++m_dispatchDepth;
    // A press held still sends no input, so its time is counted here, and needsFrame stays true
    // meanwhile to keep frames coming. A capture or the loss of the pressed node ends the wait.
    if (m_longPressPending) {
        m_pressHeld += dt;
        if (m_capture || !pressedNode())
            m_longPressPending = false;
        else if (m_pressHeld >= kLongPressSeconds)
            fireLongPress();
    }
    m_timeline.advance(dt);
    // Starts at the children, because advanceTree on the stage itself would call this method again
    // without end.
    for (std::size_t i = 0; i < childCount(); ++i)
        advanceTree(*childAt(i), dt);
    --m_dispatchDepth;
    releaseDeferred();
}

// Only what is on the stage counts: a playing clip outside the tree is never advanced, so
// it could never stop and would keep the loop awake for good.
bool Stage::needsFrame() const { return m_longPressPending || m_timeline.busy() || anyAnimating(*this); }

Node* Stage::nodeAt(Point p)
{
    if (!designArea().contains(p))
        return nullptr;
    Node* hit = hitTest(p);
    // A hit on the stage itself counts as empty space, so callers get null for it.
    return hit == this ? nullptr : hit;
}

void Stage::deliverPointer(PointerEvent& event, const std::vector<std::weak_ptr<void>>& life, const std::vector<Node*>& chain)
{
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (life[i].expired())
            continue;
        // The first handler to set handled or request capture ends the walk, so inner nodes take
        // precedence over their ancestors.
        chain[i]->handlePointer(event);
        if (event.captureRequest) {
            m_capture = event.captureRequest;
            m_captureLife = m_capture->lifeToken();
            event.captureRequest = nullptr;
            // The nodes below the one that took the gesture hear that it is over for them,
            // so a pressed look is dropped.
            PointerEvent cancel { PointerPhase::Cancel, event.stagePoint, event.target };
            for (std::size_t j = 0; j < chain.size() && chain[j] != m_capture; ++j) {
                if (!life[j].expired())
                    chain[j]->handlePointer(cancel);
            }
            break;
        }
        if (event.handled)
            break;
    }
}

void Stage::leaveHovered(const std::vector<Node*>& staying, Point p)
{
    // The lists are moved out before any handler runs, so a handler that leads back here does not
    // notify the same nodes twice. An empty staying list makes every hovered node leave.
    auto chain = std::move(m_hoverChain);
    auto life = std::move(m_hoverChainLife);
    m_hoverChain.clear();
    m_hoverChainLife.clear();
    HoverEvent left { p, false };
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (!life[i].expired() && std::find(staying.begin(), staying.end(), chain[i]) == staying.end())
            chain[i]->handleHover(left);
    }
}

void Stage::hover(Point p)
{
    // While a press or a captured gesture is in progress, movement belongs to it and hover stays
    // off.
    if (pressedNode() || m_capture)
        return;
    ++m_dispatchDepth;
    std::vector<Node*> chain;
    std::vector<std::weak_ptr<void>> life;
    chainOf(nodeAt(p), chain, life);
    leaveHovered(chain, p);
    HoverEvent over { p, true };
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (!life[i].expired())
            chain[i]->handleHover(over);
    }
    m_hoverChain = std::move(chain);
    m_hoverChainLife = std::move(life);
    --m_dispatchDepth;
    releaseDeferred();
}

void Stage::hoverLeave()
{
    ++m_dispatchDepth;
    leaveHovered({}, {});
    --m_dispatchDepth;
    releaseDeferred();
}

void Stage::pointerDown(Point p)
{
    ++m_dispatchDepth;
    // A press ends a hover: what the pointer pressed hears the press instead.
    leaveHovered({}, p);
    m_capture = nullptr;
    // Hit testing comes after the hover handlers, so it sees whatever they changed in the tree.
    Node* hit = nodeAt(p);
    if (m_popup && !m_popupLife.expired() && (!hit || (hit != m_popup && !m_popup->isAncestorOf(*hit)))) {
        // A press outside the popup only closes it.
        auto dismissed = std::move(m_popupDismissed);
        // The popup is cleared and its callback moved out before the call, so the callback can
        // open another popup without having it wiped here.
        m_popup = nullptr;
        m_pressed = nullptr;
        m_pressChain.clear();
        m_pressChainLife.clear();
        if (dismissed)
            dismissed();
        // This early return needs its own decrement; otherwise the depth would never reach zero
        // again and deferred nodes would pile up.
        --m_dispatchDepth;
        releaseDeferred();
        return;
    }
    m_pressed = hit;
    m_pressedLife = hit ? hit->lifeToken() : std::weak_ptr<void> {};
    chainOf(hit, m_pressChain, m_pressChainLife);

    // Focus goes to the nearest focusable node pressed, or away.
    Node* focusTarget = nullptr;
    for (Node* n : m_pressChain) {
        if (n->acceptsFocus()) {
            focusTarget = n;
            break;
        }
    }
    // Focus moves before the Down event is delivered, and pressing where nothing accepts focus
    // clears it.
    setFocus(focusTarget);

    m_pressPoint = p;
    m_pressHeld = 0;
    m_longPressPending = std::any_of(m_pressChain.begin(), m_pressChain.end(), [](Node* n) { return n->hasLongPressListeners(); });

    PointerEvent event { PointerPhase::Down, p, hit };
    deliverPointer(event, m_pressChainLife, m_pressChain);
    --m_dispatchDepth;
    releaseDeferred();
}

void Stage::fireLongPress()
{
    // Runs inside advance's dispatch. Cancel goes out first so that handlers drop their pressed
    // state, then the press is forgotten, so the later pointerUp finds no pressed node and makes
    // no tap.
    m_longPressPending = false;
    Node* pressed = pressedNode();
    PointerEvent cancel { PointerPhase::Cancel, {}, pressed };
    deliverPointer(cancel, m_pressChainLife, m_pressChain);
    auto chain = std::move(m_pressChain);
    auto life = std::move(m_pressChainLife);
    m_pressed = nullptr;
    m_pressChain.clear();
    m_pressChainLife.clear();
    TapEvent event { pressed, pressed, m_pressPoint };
    bubble(event, chain, life, &Node::dispatchLongPress);
}

void Stage::longPress(Point p)
{
    ++m_dispatchDepth;
    // Works apart from the press state: there is no wait and no Cancel, and a press already under
    // way is left as it was.
    Node* hit = nodeAt(p);
    if (m_popup && !m_popupLife.expired() && (!hit || (hit != m_popup && !m_popup->isAncestorOf(*hit)))) {
        // As a press: outside the popup it only closes it.
        auto dismissed = std::move(m_popupDismissed);
        m_popup = nullptr;
        if (dismissed)
            dismissed();
    } else if (hit) {
        std::vector<Node*> chain;
        std::vector<std::weak_ptr<void>> life;
        chainOf(hit, chain, life);
        TapEvent event { hit, hit, p };
        bubble(event, chain, life, &Node::dispatchLongPress);
    }
    --m_dispatchDepth;
    releaseDeferred();
}

// The pressed node may have been released since the press; handlers must not get it then.
Node* Stage::pressedNode() const { return m_pressedLife.expired() ? nullptr : m_pressed; }

void Stage::pointerMove(Point p)
{
    // Tests the raw pointer, so the surviving ancestors still get moves after the pressed node
    // itself has been released.
    if (!m_pressed && !m_capture)
        return;
    // Measured in a straight line from the press point: a move of (8, 8) is about 11.3 and keeps
    // the long press possible, while (9, 9) is about 12.7 and ends it.
    if (m_longPressPending && std::hypot(p.x - m_pressPoint.x, p.y - m_pressPoint.y) > kLongPressSlop)
        m_longPressPending = false;
    ++m_dispatchDepth;
    PointerEvent event { PointerPhase::Move, p, pressedNode() };
    if (m_capture && !m_captureLife.expired()) {
        m_capture->handlePointer(event);
    } else {
        deliverPointer(event, m_pressChainLife, m_pressChain);
    }
    --m_dispatchDepth;
    releaseDeferred();
}

void Stage::pointerUp(Point p)
{
    m_longPressPending = false;
    ++m_dispatchDepth;
    Node* pressed = pressedNode();
    // A gesture that was taken over makes no tap, even if its taker is gone by now.
    bool wasCaptured = m_capture != nullptr;
    bool captured = wasCaptured && !m_captureLife.expired();
    PointerEvent event { PointerPhase::Up, p, pressed };
    if (captured) {
        m_capture->handlePointer(event);
    } else {
        deliverPointer(event, m_pressChainLife, m_pressChain);
    }
    // Press state is reset before the tap bubbles, so a listener can start a new press without
    // having it wiped afterwards.
    m_capture = nullptr;
    m_pressed = nullptr;
    auto chain = std::move(m_pressChain);
    auto life = std::move(m_pressChainLife);
    m_pressChain.clear();
    m_pressChainLife.clear();

    // The release must land on the very node that was pressed; sliding onto a neighbour, or onto a
    // child of that node, makes no tap.
    if (!wasCaptured && pressed && nodeAt(p) == pressed) {
        TapEvent tap { pressed, pressed, p };
        bubble(tap, chain, life);
    }
    --m_dispatchDepth;
    releaseDeferred();
}

void Stage::pointerCancel()
{
    m_longPressPending = false;
    ++m_dispatchDepth;
    // Follows the same route as a release, to the capturing node or else up the press chain, but
    // no tap follows.
    PointerEvent event { PointerPhase::Cancel, {}, pressedNode() };
    if (m_capture && !m_captureLife.expired())
        m_capture->handlePointer(event);
    else
        deliverPointer(event, m_pressChainLife, m_pressChain);
    m_capture = nullptr;
    m_pressed = nullptr;
    m_pressChain.clear();
    m_pressChainLife.clear();
    --m_dispatchDepth;
    releaseDeferred();
}

void Stage::tap(Point p)
{
    pointerDown(p);
    pointerUp(p);
}

void Stage::tapNode(Node& node)
{
    // Goes straight to the tap listeners: no hit test, pointer events, focus change or popup
    // check.
    ++m_dispatchDepth;
    std::vector<Node*> chain;
    std::vector<std::weak_ptr<void>> life;
    chainOf(&node, chain, life);
    Rect area = node.worldTransform().mapRect(node.localBounds());
    // Bounds mapped to x 100, y 50, width 80, height 40 give (140, 70). A node with empty bounds
    // uses its own origin instead.
    Point centre = area.isEmpty() ? node.worldTransform().map({}) : Point { area.x + area.width / 2, area.y + area.height / 2 };
    TapEvent tapEvent { &node, &node, centre };
    bubble(tapEvent, chain, life);
    --m_dispatchDepth;
    releaseDeferred();
}

void Stage::wheel(Point p, double dx, double dy)
{
    ++m_dispatchDepth;
    Node* hit = nodeAt(p);
    WheelEvent event { p, dx, dy };
    std::vector<Node*> chain;
    std::vector<std::weak_ptr<void>> life;
    chainOf(hit, chain, life);
    for (std::size_t i = 0; i < chain.size() && !event.handled; ++i) {
        if (!life[i].expired())
            chain[i]->handleWheel(event);
    }
    --m_dispatchDepth;
    releaseDeferred();
}

Node* Stage::focus() const { return m_focusLife.expired() ? nullptr : m_focus; }

void Stage::setFocus(Node* node)
{
    // A released node counts as no focus, so it gets no call, and setting null then changes
    // nothing.
    Node* old = focus();
    if (old == node)
        return;
    // Stored before the callbacks, so focus() already returns the new node inside them.
    m_focus = node;
    m_focusLife = node ? node->lifeToken() : std::weak_ptr<void> {};
    if (old)
        old->focusChanged(false);
    if (node)
        node->focusChanged(true);
    if (focusListener)
        focusListener(node);
}

void Stage::key(KeyEvent event)
{
    ++m_dispatchDepth;
    if (Node* f = focus())
        f->handleKey(event);
    if (!event.handled && event.key == Key::Escape && m_popup && !m_popupLife.expired()) {
        auto dismissed = std::move(m_popupDismissed);
        m_popup = nullptr;
        // Marked before the callback, so an Escape that closes a popup does not also reach
        // unhandledKey.
        event.handled = true;
        if (dismissed)
            dismissed();
    }
    if (!event.handled && unhandledKey)
        unhandledKey(event);
    --m_dispatchDepth;
    releaseDeferred();
}

void Stage::textInput(TextInputEvent event)
{
    ++m_dispatchDepth;
    if (Node* f = focus())
        f->handleTextInput(event);
    --m_dispatchDepth;
    releaseDeferred();
}

void Stage::setPopup(Node* popup, std::function<void()> dismissed)
{
    // Only records the popup; the caller places the node in the overlay. Replacing or clearing one
    // this way does not call the earlier callback.
    m_popup = popup;
    m_popupLife = popup ? popup->lifeToken() : std::weak_ptr<void> {};
    m_popupDismissed = std::move(dismissed);
}

void Stage::deferRelease(std::unique_ptr<Node> node)
{
    if (!node)
        return;
    if (m_dispatchDepth == 0)
        return; // Nothing is being dispatched: release at once.
    m_deferred.push_back(std::move(node));
}

void Stage::releaseDeferred()
{
    // In nested dispatches, such as a listener calling tap, inner calls leave the list alone and
    // the outermost one empties it.
    if (m_dispatchDepth == 0)
        m_deferred.clear();
}

}
