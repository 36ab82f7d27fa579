/*
 * Keeps one process-wide Backend, whose pointers stay null until installBackend replaces it.
 */
#include "engine/Backend.h"

namespace orv::engine {

namespace {
Backend g_backend;
}

void installBackend(Backend backend) { g_backend = backend; }
const Backend& backend() { return g_backend; }

}
