#pragma once

#include "engine/Geometry.h"

#include <cstdint>

namespace orv::engine {

// Immutable drawn content of a leaf: a vector display list, or an element of a parsed
// asset file. The engine only measures and hit-tests it; render/ knows how to paint it.
class Picture {
public:
    Picture();
    virtual ~Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Ink bounds in the picture's own units.
    virtual Rect bounds() const = 0;

    // Whether a drawn (non-transparent) pixel covers the point. Asks the installed
    // coverage backend, which tests the rasterised alpha; without one, the bounds decide.
    virtual bool covers(Point local) const;

    // Identity for caches that outlive no picture: unique for the life of the process.
    std::uint64_t id() const { return m_id; }

private:
    std::uint64_t m_id;
};

}
