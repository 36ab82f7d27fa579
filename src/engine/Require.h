#pragma once

#include "engine/Node.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace orv::engine {

// Thrown when a laid-out tree lacks an element that code relies on, or holds it with
// another type.
class MissingElement : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The element at a dot path below root, with the type the caller relies on. Elements are
// looked up once, when their users are built, so a layout that lacks one fails right
// there with the path in the message instead of silently at the first tap.
// The readable name of a type, for the message.
inline std::string typeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

template <class T = Node>
T& require(const Node& root, std::string_view path)
{
    Node* node = root.findPath(path);
    std::string below = root.path();
    std::string full = below.empty() ? std::string(path) : below + "." + std::string(path);
    if (!node)
        throw MissingElement("the layout has no element " + full);
    T* typed = dynamic_cast<T*>(node);
    if (!typed)
        throw MissingElement("the layout's element " + full + " is not a " + typeName(typeid(T)));
    return *typed;
}

}
