#pragma once

namespace orv::platform {

// The app's heap policy (glibc), set once at start by every program that runs the app:
// the window and the headless driver alike, so what the driver measures of memory is
// what the window keeps. Elsewhere it does nothing.
void fixMallocThresholds();

}
