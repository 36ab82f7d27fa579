#pragma once

#include "platform/Services.h"

#include <chrono>

namespace orv::platform {

// Monotonic seconds since the clock was made; never jumps with the wall clock.
class SteadyClock : public Clock {
public:
    double now() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(); }

private:
    std::chrono::steady_clock::time_point m_start { std::chrono::steady_clock::now() };
};

}
