#include "ui/FingerTap.h"

#include "ui/ScrollPane.h"

#include <algorithm>

namespace orv::ui {

namespace {

engine::Rect intersection(const engine::Rect& a, const engine::Rect& b)
{
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    if (r <= l || bottom <= t)
        return {};
    return { l, t, r - l, bottom - t };
}

engine::Rect worldBounds(const engine::Node& node) { return node.worldTransform().mapRect(node.localBounds()); }

bool isWithin(const engine::Node* node, const engine::Node& ancestor)
{
    for (; node; node = node->parent()) {
        if (node == &ancestor)
            return true;
    }
    return false;
}

// Whether a press that lands on `hit` is a press on the element: the element itself or a
// part of it, or a container that takes the taps of what it holds (a tile taking the taps
// of its thumbnail).
bool reaches(const engine::Node* hit, const engine::Node& element)
{
    if (!hit)
        return false;
    if (isWithin(hit, element))
        return true;
    if (!isWithin(&element, *hit))
        return false;
    // The element lies in a part of the container that takes no taps of its own.
    if (!hit->childrenTappable())
        return true;
    for (const engine::Node* n = &element; n && n != hit; n = n->parent()) {
        if (!n->tappable())
            return true;
    }
    return false;
}

// Scrolls each pane around the element, innermost first, so the element lies in its view.
void scrollIntoView(engine::Node& element)
{
    for (auto* up = element.parent(); up; up = up->parent()) {
        auto* pane = dynamic_cast<ScrollPane*>(up);
        if (!pane)
            continue;
        engine::Rect r = pane->worldTransform().inverted().mapRect(worldBounds(element));
        engine::Size view = pane->viewportSize();
        engine::Point scroll = pane->scrollPosition();
        auto bring = [](double start, double length, double viewLength) {
            if (start < 0 || length > viewLength)
                return start;
            if (start + length > viewLength)
                return start + length - viewLength;
            return 0.0;
        };
        scroll.x += bring(r.x, r.width, view.width);
        scroll.y += bring(r.y, r.height, view.height);
        pane->setScrollPosition(scroll);
    }
}

}

engine::Rect visibleArea(const engine::Stage& stage, const engine::Node& element)
{
    engine::Rect area = worldBounds(element);
    for (const engine::Node* n = &element; n; n = n->parent()) {
        if (!n->visible())
            return {};
        if (n->clipRect())
            area = intersection(area, n->worldTransform().mapRect(*n->clipRect()));
    }
    return intersection(area, stage.designArea());
}

std::string FingerTap::describe(const engine::Node& element) const
{
    switch (outcome) {
    case Outcome::Tapped:
        return "tapped " + element.path();
    case Outcome::Covered:
        return element.path() + " is covered by " + (hit.empty() ? std::string("nothing that takes taps") : hit);
    case Outcome::OutOfView:
        break;
    }
    return element.path() + " is out of view";
}

FingerTap tapLikeFinger(engine::Stage& stage, engine::Node& element) { return pressLikeFinger(stage, element, {}); }

FingerTap pressLikeFinger(engine::Stage& stage, engine::Node& element, const std::function<void()>& whileHeld)
{
    scrollIntoView(element);
    engine::Rect area = visibleArea(stage, element);
    if (area.isEmpty())
        return { FingerTap::Outcome::OutOfView, {} };
    engine::Point centre { area.x + area.width / 2, area.y + area.height / 2 };
    engine::Node* atCentre = stage.nodeAt(centre);
    engine::Point press = centre;
    if (!reaches(atCentre, element)) {
        // A finger aims at what shows of the element: where its centre is see-through,
        // look for a point of its own drawing, from the middle outwards.
        bool found = false;
        constexpr int steps = 8;
        for (int ring = 1; ring <= steps && !found; ++ring) {
            for (int i = -ring; i <= ring && !found; ++i) {
                for (int j = -ring; j <= ring && !found; ++j) {
                    if (std::max(std::abs(i), std::abs(j)) != ring)
                        continue;
                    engine::Point p { centre.x + area.width / 2 * i / (steps + 1), centre.y + area.height / 2 * j / (steps + 1) };
                    if (reaches(stage.nodeAt(p), element)) {
                        press = p;
                        found = true;
                    }
                }
            }
        }
        if (!found)
            return { FingerTap::Outcome::Covered, atCentre ? atCentre->path() : std::string() };
    }
    // The tap may release the element (a popup's button closes its popup), so nothing of
    // it is read afterwards.
    FingerTap result { FingerTap::Outcome::Tapped, element.path() };
    stage.pointerDown(press);
    if (whileHeld)
        whileHeld();
    stage.pointerUp(press);
    return result;
}

}
