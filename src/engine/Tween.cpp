/*
 * Moves node properties over time. Starting a tween writes its start value and enters it in its
 * timeline, whose advance() steps the entered tweens and drops those that report they are
 * finished. The timeline holds plain pointers, so a tween takes itself off the list when
 * destroyed, and a timeline that dies first clears the running flags so that stop() no longer
 * reaches for it.
 */
#include "engine/Tween.h"

#include <algorithm>

namespace orv::engine {

Tween::Tween(Timeline& timeline, Node& target, Property property, double from, double to, double seconds, Easing easing)
    : m_timeline(&timeline)
    , m_target(&target)
    , m_targetLife(target.lifeToken())
    , m_property(property)
    , m_from(from)
    , m_to(to)
    , m_duration(seconds)
    , m_easing(easing ? easing : linear)
{
}

Tween::~Tween() { stop(); }

double Tween::valueAt(double seconds) const
{
    // The end value is returned as it is, free of easing and rounding error, and a zero duration
    // never gets to the division.
    if (m_duration <= 0 || seconds >= m_duration)
        return m_to;
    return m_from + (m_to - m_from) * m_easing(seconds / m_duration);
}

void Tween::start()
{
    if (m_targetLife.expired())
        return;
    m_elapsed = 0;
    m_target->setProperty(m_property, m_from);
    m_timeline->started(*this);
    if (m_duration <= 0) {
        m_target->setProperty(m_property, m_to);
        m_timeline->stopped(*this);
    }
}

void Tween::stop()
{
    if (m_running)
        m_timeline->stopped(*this);
}

bool Tween::step(double dt)
{
    if (m_targetLife.expired())
        return false;
    m_elapsed += dt;
    m_target->setProperty(m_property, valueAt(m_elapsed));
    return m_elapsed < m_duration;
}

Timeline::~Timeline()
{
    for (auto* t : m_running)
        t->m_running = false;
}

void Timeline::started(Tween& tween)
{
    // Removing first keeps a restarted tween from being listed twice and moves it behind those
    // started earlier.
    stopped(tween);
    tween.m_running = true;
    tween.m_startOrder = m_nextOrder++;
    m_running.push_back(&tween);
}

void Timeline::stopped(Tween& tween)
{
    tween.m_running = false;
    std::erase(m_running, &tween);
}

double Timeline::restingValue(const Node& node, Property property) const
{
    const Tween* last = nullptr;
    double lastEnd = 0;
    for (const Tween* t : m_running) {
        if (t->m_target != &node || t->m_property != property || t->m_targetLife.expired())
            continue;
        // Time still to run: 2 seconds with 1.5 elapsed leaves 0.5.
        double end = t->m_duration - t->m_elapsed;
        // m_running is in start order, so a later tween that ends as late wins.
        if (!last || end >= lastEnd) {
            last = t;
            lastEnd = end;
        }
    }
    return last ? last->m_to : node.property(property);
}

void Timeline::advance(double dt)
{
    if (dt < 0)
        dt = 0;
    // m_running is kept in start order, so the last started writes each property last.
    auto running = m_running;
    // Walks a copy, because stopped() erases from m_running.
    for (auto* t : running) {
        if (!t->m_running)
            continue;
        if (!t->step(dt))
            stopped(*t);
    }
}

}
