/*
 * Holds the display tree: ownership, lookup by name, geometry, hit tests and tap listeners. A
 * parent owns its children through m_children and a child points back through m_parent; adding and
 * removing update both before the childAdded or childRemoved hook runs. The list order is the
 * stacking order, so hit tests start from the last child. Bounds travel up through local
 * transforms and hit points travel down through their inverses, and showsChild lets a subclass
 * hide children from both.
 */
#include "engine/Node.h"

#include "engine/Stage.h"

#include <algorithm>
#include <deque>

namespace orv::engine {

Node::Node(std::string name)
    : m_name(std::move(name))
{
}

Node::~Node() = default;

double Node::property(Property p) const
{
    switch (p) {
    case Property::X:
        return m_x;
    case Property::Y:
        return m_y;
    case Property::ScaleX:
        return m_scaleX;
    case Property::ScaleY:
        return m_scaleY;
    case Property::Alpha:
        return m_alpha;
    }
    return 0;
}

void Node::setProperty(Property p, double v)
{
    switch (p) {
    case Property::X:
        m_x = v;
        break;
    case Property::Y:
        m_y = v;
        break;
    case Property::ScaleX:
        m_scaleX = v;
        break;
    case Property::ScaleY:
        m_scaleY = v;
        break;
    case Property::Alpha:
        m_alpha = v;
        break;
    }
}

Node& Node::addChild(std::unique_ptr<Node> child)
{
    // Taken before the move empties child, which must not be null. Adding a node to the parent it
    // already has takes it out and puts it back on top.
    Node& ref = *child;
    // A node that still has a parent is owned twice here: the old parent gives up its
    // claim without deleting, so the caller's pointer stays the only owner.
    if (Node* old = child->m_parent)
        static_cast<void>(old->removeChild(ref).release());
    ref.m_parent = this;
    m_children.push_back(std::move(child));
    childAdded(ref);
    return ref;
}

// The caller becomes the owner, so ignoring the result deletes the child. A node that is not a
// direct child gives null and changes nothing.
std::unique_ptr<Node> Node::removeChild(Node& child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](auto& c) { return c.get() == &child; });
    if (it == m_children.end())
        return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    childRemoved(*owned);
    return owned;
}

void Node::removeAllChildren()
{
    auto old = std::move(m_children);
    m_children.clear();
    for (auto& c : old) {
        c->m_parent = nullptr;
        childRemoved(*c);
    }
    // Under a stage the nodes are handed over for release; without one they are deleted when old
    // goes out of scope.
    if (auto* st = stage()) {
        for (auto& c : old)
            st->deferRelease(std::move(c));
    }
}

void Node::moveChildToTop(Node& child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](auto& c) { return c.get() == &child; });
    if (it == m_children.end() || it + 1 == m_children.end())
        return;
    std::rotate(it, it + 1, m_children.end());
    childAdded(child);
}

int Node::indexOf(const Node& child) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == &child)
            return int(i);
    }
    return -1;
}

bool Node::isAncestorOf(const Node& other) const
{
    for (Node* p = other.m_parent; p; p = p->m_parent) {
        if (p == this)
            return true;
    }
    return false;
}

Node* Node::child(std::string_view childName) const
{
    for (auto& c : m_children) {
        if (c->m_name == childName)
            return c.get();
    }
    return nullptr;
}

// Searches level by level, so a shallow match wins over a deeper one. The node itself is never a
// match.
Node* Node::find(std::string_view descendantName) const
{
    std::deque<const Node*> queue { this };
    while (!queue.empty()) {
        const Node* n = queue.front();
        queue.pop_front();
        for (auto& c : n->m_children) {
            if (c->m_name == descendantName)
                return c.get();
            queue.push_back(c.get());
        }
    }
    return nullptr;
}

// Each part is looked up with find at any depth below the previous match, so a path may skip
// levels. An empty path gives the node itself.
Node* Node::findPath(std::string_view path) const
{
    const Node* at = this;
    while (!path.empty()) {
        auto dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view {} : path.substr(dot + 1);
        at = at->find(part);
        if (!at)
            return nullptr;
    }
    return const_cast<Node*>(at);
}

std::string Node::path() const
{
    std::vector<const Node*> chain;
    for (const Node* n = this; n && n->m_parent; n = n->m_parent)
        chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty())
            out += '.';
        out += (*it)->m_name;
    }
    return out;
}

Stage* Node::stage() const
{
    const Node* n = this;
    while (n->m_parent)
        n = n->m_parent;
    return dynamic_cast<Stage*>(const_cast<Node*>(n));
}

bool Node::showsChild(const Node& child) const { return child.m_visible; }

Rect Node::localBounds() const
{
    Rect r = contentBounds();
    for (auto& c : m_children) {
        if (showsChild(*c))
            r = r.united(c->bounds());
    }
    if (m_clip && !r.isEmpty()) {
        // Content from 0 to 100 under a clip from 20 to 60 leaves 20 to 60. Without overlap the
        // result is an empty rectangle, not one of negative size.
        double l = std::max(r.x, m_clip->x), t = std::max(r.y, m_clip->y);
        double rr = std::min(r.right(), m_clip->right()), b = std::min(r.bottom(), m_clip->bottom());
        r = (rr > l && b > t) ? Rect { l, t, rr - l, b - t } : Rect {};
    }
    return r;
}

Rect Node::bounds() const { return localTransform().mapRect(localBounds()); }

Affine Node::localTransform() const { return Affine { m_scaleX, 0, 0, m_scaleY, m_x, m_y }; }

Affine Node::worldTransform() const
{
    Affine t = localTransform();
    // Parents multiply from the left so that the child's transform applies first: a child at x 5
    // in a parent at x 10 with scale 2 has its origin at 20.
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->localTransform() * t;
    return t;
}

Point Node::toLocal(Point rootPoint) const { return worldTransform().inverted().map(rootPoint); }

bool Node::hitsSelf(Point local) const
{
    // Without m_hitsBounds a plain node is no target itself, so a tap in the gap between its
    // children can reach what lies behind.
    if (m_hitsBounds)
        return localBounds().contains(local);
    return false;
}

Node* Node::hitTest(Point local)
{
    if (!m_visible || !m_tappable)
        return nullptr;
    if (m_clip && !m_clip->contains(local))
        return nullptr;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        Node& c = **it;
        if (!showsChild(c) || !c.m_tappable)
            continue;
        Affine t = c.localTransform();
        // A scale of 0 has no inverse to map the point with, so such a child cannot be hit.
        if (!t.invertible())
            continue;
        // With m_childrenTappable off, a hit on a child counts as a hit on this node.
        if (Node* hit = c.hitTest(t.inverted().map(local)))
            return m_childrenTappable ? hit : this;
    }
    if (hitsSelf(local))
        return this;
    return nullptr;
}

namespace {

// Copies, so a listener may add or remove listeners (or release the node) safely.
// Stopping propagation spares the node's remaining listeners and keeps the event from the
// ancestors only; the bubbling loop of the stage checks the flag between nodes.
void runListeners(Node& node, std::vector<Node::TapListener> listeners, TapEvent& event)
{
    // A listener may destroy the node, so the token is checked before the node's address is used
    // again.
    auto life = node.lifeToken();
    for (auto& listener : listeners) {
        if (life.expired())
            return;
        event.currentTarget = &node;
        listener(event);
    }
}

}

void Node::dispatchTap(TapEvent& event)
{
    if (!m_tapListeners.empty())
        runListeners(*this, m_tapListeners, event);
}

// Long presses have a listener list of their own but follow the same copying and lifetime rules as
// taps.
void Node::dispatchLongPress(TapEvent& event)
{
    if (!m_longPressListeners.empty())
        runListeners(*this, m_longPressListeners, event);
}

}
