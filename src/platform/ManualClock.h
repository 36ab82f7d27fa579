#pragma once

#include "platform/Services.h"

namespace orv::platform {

// Time that moves only when a test moves it.
class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0) : m_now(start) { }

    double now() override { return m_now; }
    void advance(double seconds) { m_now += seconds; }
    void set(double seconds) { m_now = seconds; }

private:
    double m_now { 0 };
};

}
