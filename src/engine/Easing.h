#pragma once

namespace orv::engine {

// Easing curves: pure functions of t in [0, 1] with f(0) = 0 and f(1) = 1.
using Easing = double (*)(double);

double linear(double t);
// 1 - (1 - t)^5: the slides' and zooms' curve.
double easeOutQuint(double t);

}
