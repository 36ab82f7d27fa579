#pragma once

#include "engine/Node.h"

#include <functional>
#include <string>
#include <utility>

namespace orv::engine {

// Draws nothing and takes no taps; runs its work once a frame, before the frame is drawn,
// for checks that follow what other objects changed. The work itself must be cheap when
// nothing changed.
class EveryFrame : public Node {
public:
    EveryFrame(std::string name, std::function<void()> work)
        : Node(std::move(name))
        , m_work(std::move(work))
    {
        setTappable(false);
    }

    void advance(double) override
    {
        if (m_work)
            m_work();
    }

private:
    std::function<void()> m_work;
};

}
