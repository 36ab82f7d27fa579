/*
 * Recursively rebuilds a node's shown subtree as independent nodes that share only the immutable
 * pictures, so later changes to the source do not reach the copy.
 */
#include "engine/StillCopy.h"

#include "engine/Shape.h"

namespace orv::engine {

std::unique_ptr<Node> stillCopy(const Node& node)
{
    std::unique_ptr<Node> copy;
    if (const Shape* shape = node.asShape())
        copy = std::make_unique<Shape>(shape->picture(), node.name());
    else
        copy = std::make_unique<Node>(node.name());
    copy->setPosition(node.x(), node.y());
    copy->setScaleX(node.scaleX());
    copy->setScaleY(node.scaleY());
    copy->setAlpha(node.alpha());
    if (node.hasTint())
        copy->setTint(node.tint());
    copy->setClipRect(node.clipRect());
    copy->setTappable(false);
    copy->setChildrenTappable(false);
    for (const auto& child : node.children()) {
        // Only children are filtered; the node passed in is copied even when hidden.
        if (child->visible() && node.showsChild(*child))
            copy->addChild(stillCopy(*child));
    }
    return copy;
}

}
