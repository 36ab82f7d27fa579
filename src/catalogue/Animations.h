#pragma once

#include "engine/Tween.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace orv::catalogue {

// The app's named animations, created once at start-up and started by name.
class Animations {
public:
    engine::Tween& add(std::string name, std::unique_ptr<engine::Tween> tween);
    // Null for an unknown name.
    engine::Tween* find(std::string_view name) const;
    // The named animation; throws std::out_of_range for an unknown name, so a user that
    // keeps it from start-up on fails there and not silently at its first start.
    engine::Tween& require(std::string_view name) const;
    // Starts the named animation; false when there is none.
    bool start(std::string_view name);
    std::size_t size() const { return m_tweens.size(); }
    const std::map<std::string, std::unique_ptr<engine::Tween>, std::less<>>& all() const { return m_tweens; }

private:
    std::map<std::string, std::unique_ptr<engine::Tween>, std::less<>> m_tweens;
};

}
