/*
 * Clamps t before shaping it, so times outside 0..1 hold the end values.
 */
#include "engine/Easing.h"

#include <algorithm>

namespace orv::engine {

double linear(double t) { return std::clamp(t, 0.0, 1.0); }

double easeOutQuint(double t)
{
    // At t = 0.5, u is 0.5 and the result is already 0.96875.
    double u = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - u * u * u * u * u;
}

}
