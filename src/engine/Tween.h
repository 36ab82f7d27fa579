#pragma once

#include "engine/Easing.h"
#include "engine/Node.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orv::engine {

class Timeline;

// Animates one numeric property of one node from a fixed start to a fixed end value.
// Starting it puts the property at the start value at once; starting it again while it
// runs begins again. Of two running tweens on one property the one started last decides.
class Tween {
public:
    Tween(Timeline& timeline, Node& target, Property property, double from, double to, double seconds,
        Easing easing = easeOutQuint);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    void start();
    void stop();
    bool running() const { return m_running; }
    Node& target() const { return *m_target; }
    Property property() const { return m_property; }
    double from() const { return m_from; }
    double to() const { return m_to; }
    double duration() const { return m_duration; }
    double elapsed() const { return m_elapsed; }
    // The property's value at a time since the start.
    double valueAt(double seconds) const;

private:
    friend class Timeline;
    // Advances and writes the property; returns false once finished.
    bool step(double dt);

    Timeline* m_timeline;
    Node* m_target;
    std::weak_ptr<void> m_targetLife;
    Property m_property;
    double m_from;
    double m_to;
    double m_duration;
    Easing m_easing;
    double m_elapsed { 0 };
    bool m_running { false };
    std::uint64_t m_startOrder { 0 };
};

// Runs the started tweens, oldest start first so the newest writes last.
class Timeline {
public:
    Timeline() = default;
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    void advance(double dt);
    bool busy() const { return !m_running.empty(); }
    std::size_t runningCount() const { return m_running.size(); }
    // The value at which a property of a node comes to rest: the end value of the running
    // tween that writes it last (the one that ends last, and of those the one started last),
    // or its value now when no tween runs on it.
    double restingValue(const Node& node, Property property) const;

private:
    friend class Tween;
    void started(Tween& tween);
    void stopped(Tween& tween);

    std::vector<Tween*> m_running;
    std::uint64_t m_nextOrder { 1 };
};

}
