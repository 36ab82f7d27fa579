#pragma once

#include "engine/Color.h"
#include "engine/Events.h"
#include "engine/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::engine {

class Clip;
class Shape;
class Stage;
class TextField;

enum class Property { X, Y, ScaleX, ScaleY, Alpha };

// A named display object: position, per-axis scale, visibility, ordered children
// (drawn first to last), measurable bounds and tap listeners. A parent owns its children.
class Node {
public:
    using TapListener = std::function<void(TapEvent&)>;

    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    double x() const { return m_x; }
    double y() const { return m_y; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    double alpha() const { return m_alpha; }
    bool visible() const { return m_visible; }
    void setX(double v) { m_x = v; }
    void setY(double v) { m_y = v; }
    void setPosition(double px, double py) { m_x = px, m_y = py; }
    void setScaleX(double v) { m_scaleX = v; }
    void setScaleY(double v) { m_scaleY = v; }
    void setScale(double v) { m_scaleX = m_scaleY = v; }
    void setAlpha(double v) { m_alpha = v; }
    void setVisible(bool v) { m_visible = v; }
    double property(Property p) const;
    void setProperty(Property p, double v);

    // A tint replaces the colour of every pixel this object and its descendants draw and
    // keeps each pixel's alpha. Reading it gives the colour last set, 0 when never set.
    Rgb tint() const { return m_tint.value_or(0); }
    bool hasTint() const { return m_tint.has_value(); }
    void setTint(Rgb colour) { m_tint = colour & 0xFFFFFF; }
    void clearTint() { m_tint.reset(); }

    // Hit testing switches: a node that is not tappable is skipped with its subtree;
    // one whose children are not tappable takes the taps of its subtree itself.
    bool tappable() const { return m_tappable; }
    void setTappable(bool v) { m_tappable = v; }
    bool childrenTappable() const { return m_childrenTappable; }
    void setChildrenTappable(bool v) { m_childrenTappable = v; }
    // A node that takes every tap inside its bounds rather than only on drawn pixels
    // (full-screen catchers, text fields).
    bool hitsBounds() const { return m_hitsBounds; }
    void setHitsBounds(bool v) { m_hitsBounds = v; }

    // A clip rectangle in own coordinates: nothing of this node or its descendants draws
    // or takes taps outside it (scroll panes, text boxes).
    const std::optional<Rect>& clipRect() const { return m_clip; }
    void setClipRect(std::optional<Rect> clip) { m_clip = clip; }

    // A hint for renderers: this subtree moves as one, its own position and scale
    // animating while what it holds stays put (a figure during a zoom), so it may be
    // drawn as one picture while it moves. What shows is the same either way.
    bool movesAsOne() const { return m_movesAsOne; }
    void setMovesAsOne(bool v) { m_movesAsOne = v; }

    // Tree.
    Node* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
    std::size_t childCount() const { return m_children.size(); }
    Node* childAt(std::size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    // Adds on top of the other children and returns the added node.
    Node& addChild(std::unique_ptr<Node> child);
    template<class T, class... Args>
    T& add(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        addChild(std::move(owned));
        return ref;
    }
    // Removes a direct child and hands it back; null when it is not a child.
    std::unique_ptr<Node> removeChild(Node& child);
    void removeAllChildren();
    // Moves a direct child above all its siblings.
    void moveChildToTop(Node& child);
    int indexOf(const Node& child) const;
    bool isAncestorOf(const Node& other) const;
    // The first direct child of that name.
    Node* child(std::string_view childName) const;
    // The first descendant of that name, breadth first (the topmost, least nested one).
    Node* find(std::string_view descendantName) const;
    // A dot-separated chain of names, each found among the descendants of the one before.
    Node* findPath(std::string_view path) const;
    // The dot-separated names from the root down to this node.
    std::string path() const;
    Stage* stage() const;

    // Whether a child shows at present (clips show some children on some frames only).
    virtual bool showsChild(const Node& child) const;
    // The node as the leaf kind it is, for walks over the whole tree each frame; null
    // for any other kind.
    virtual const Shape* asShape() const { return nullptr; }
    virtual const TextField* asTextField() const { return nullptr; }

    // Geometry. Local bounds cover own drawing and shown descendants, in own coordinates.
    virtual Rect contentBounds() const { return {}; }
    Rect localBounds() const;
    // Bounds in the parent's coordinates: position and scale applied.
    Rect bounds() const;
    double width() const { return bounds().width; }
    double height() const { return bounds().height; }
    Affine localTransform() const;
    // From this node's coordinates to the root's.
    Affine worldTransform() const;
    Point toLocal(Point rootPoint) const;

    // The topmost shown node whose drawing covers the point (given in this node's
    // coordinates), or null.
    Node* hitTest(Point local);
    // Whether own drawing (not the children's) covers the point.
    virtual bool hitsSelf(Point local) const;

    // Events.
    void onTap(TapListener listener) { m_tapListeners.push_back(std::move(listener)); }
    bool hasTapListeners() const { return !m_tapListeners.empty(); }
    void clearTapListeners() { m_tapListeners.clear(); }
    // Called with every tap that reaches this node while bubbling.
    void dispatchTap(TapEvent& event);
    // A long press (a press held still, or the mouse's secondary button) bubbles as a tap
    // does, to these listeners; the press it ends makes no tap.
    void onLongPress(TapListener listener) { m_longPressListeners.push_back(std::move(listener)); }
    bool hasLongPressListeners() const { return !m_longPressListeners.empty(); }
    void dispatchLongPress(TapEvent& event);
    virtual void handlePointer(PointerEvent&) { }
    virtual void handleWheel(WheelEvent&) { }
    virtual void handleHover(const HoverEvent&) { }
    virtual void handleKey(KeyEvent&) { }
    virtual void handleTextInput(TextInputEvent&) { }
    virtual void focusChanged(bool /*focused*/) { }
    virtual bool acceptsFocus() const { return false; }

    // Per-frame work (clips that play, widgets with a blinking caret). dt in seconds.
    virtual void advance(double /*dt*/) { }
    // Whether this node has running per-frame work, which keeps the loop awake.
    virtual bool animating() const { return false; }

    // A token that expires with the node, for callers that must not touch it afterwards.
    std::weak_ptr<void> lifeToken() const { return m_life; }

    // Bumped whenever something that affects drawing changes in a way caches must see.
    std::uint64_t revision() const { return m_revision; }
    void touch() { ++m_revision; }

protected:
    virtual void childAdded(Node&) { }
    // Called once a child has left this node (removed, or adopted by another parent).
    virtual void childRemoved(Node&) { }

private:
    std::string m_name;
    double m_x { 0 };
    double m_y { 0 };
    double m_scaleX { 1 };
    double m_scaleY { 1 };
    double m_alpha { 1 };
    bool m_visible { true };
    bool m_tappable { true };
    bool m_childrenTappable { true };
    bool m_hitsBounds { false };
    bool m_movesAsOne { false };
    std::optional<Rgb> m_tint;
    std::optional<Rect> m_clip;
    Node* m_parent { nullptr };
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<TapListener> m_tapListeners;
    std::vector<TapListener> m_longPressListeners;
    std::shared_ptr<int> m_life { std::make_shared<int>(0) };
    std::uint64_t m_revision { 0 };
    // While it is a frame child of a clip (Clip::addFrameChild): the frames it shows on.
    friend class Clip;
    bool m_framed { false };
    int m_firstFrame { 0 };
    int m_lastFrame { 0 };
};

}
