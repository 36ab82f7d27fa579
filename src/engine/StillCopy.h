#pragma once

#include "engine/Node.h"

#include <memory>

namespace orv::engine {

// A still picture of what a node shows now: a tree of plain nodes and shapes with the same
// places, scales, alpha, tints and clips, holding only the children that are drawn (a
// clip's current frame), sharing the pictures. It takes no taps and never changes.
std::unique_ptr<Node> stillCopy(const Node& node);

}
