#pragma once

#include "engine/Node.h"

namespace orv::engine {

// Calls a member handler of an object on every tap of a node: the handlers of a screen
// attached in one line each. The object must outlive the node's taps.
template<class Owner>
void attach(Node& node, Owner* owner, void (Owner::*handler)(TapEvent&))
{
    node.onTap([owner, handler](TapEvent& e) { (owner->*handler)(e); });
}

}
