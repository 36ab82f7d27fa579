/*
 * Keeps the tweens under their names; for an unknown name find gives null and start gives false,
 * while require throws.
 */
#include "catalogue/Animations.h"

#include <stdexcept>

namespace orv::catalogue {

// The tween must not be null, as it is dereferenced here. A name already in use gets its tween
// replaced.
engine::Tween& Animations::add(std::string name, std::unique_ptr<engine::Tween> tween)
{
    auto& slot = m_tweens[std::move(name)];
    slot = std::move(tween);
    return *slot;
}

engine::Tween* Animations::find(std::string_view name) const
{
    auto it = m_tweens.find(name);
    return it == m_tweens.end() ? nullptr : it->second.get();
}

engine::Tween& Animations::require(std::string_view name) const
{
    auto* tween = find(name);
    if (!tween)
        throw std::out_of_range("no animation " + std::string(name));
    return *tween;
}

bool Animations::start(std::string_view name)
{
    auto* tween = find(name);
    if (!tween)
        return false;
    tween->start();
    return true;
}

}
