/*
 * Pairs each wanted raster's key with its worker ticket in two maps that change together. Asking
 * again or submitting marks a key as wanted, and landing moves results into the cache and removes
 * both entries. Dropping then cancels keys not asked for since the previous drop.
 */
#include "render/RasterRequests.h"

#include <utility>

namespace orv::render {

void RasterRequests::cancelAll()
{
    if (m_worker) {
        for (auto& [ticket, key] : m_tickets)
            m_worker->cancel(ticket);
    }
}

void RasterRequests::setWorker(std::shared_ptr<RasterWorker> worker)
{
    // Must precede the clearing, since it walks m_tickets and needs the old worker.
    cancelAll();
    m_pending.clear();
    m_tickets.clear();
    m_arrived.clear();
    m_worker = std::move(worker);
}

bool RasterRequests::awaitAll(std::chrono::milliseconds timeout)
{
    if (!m_worker || m_pending.empty())
        return true;
    return m_worker->wait(timeout);
}

bool RasterRequests::askAgain(const TextureCache::Key& key)
{
    auto it = m_pending.find(key);
    if (it == m_pending.end())
        return false;
    it->second.asked = true;
    return true;
}

// Needs a worker and a key not already pending: emplace would keep the old ticket.
void RasterRequests::submit(const TextureCache::Key& key, RasterWorker::Make make, RasterWorker::Priority priority)
{
    std::uint64_t ticket = m_worker->submit(std::move(make), priority);
    m_pending.emplace(key, Pending { ticket, true });
    m_tickets.emplace(ticket, key);
}

int RasterRequests::land(TextureCache& cache, double pixels)
{
    if (!m_worker || m_tickets.empty())
        return 0;
    for (RasterWorker::Done& done : m_worker->collect())
        m_arrived.push_back(std::move(done));
    int landed = 0;
    double landedPixels = 0;
    // The budget is checked before each raster, so the last may overshoot: with 1000 pixels, two
    // 30x20 rasters (600 each) both land.
    while (!m_arrived.empty() && (landed == 0 || landedPixels < pixels)) {
        RasterWorker::Done done = std::move(m_arrived.front());
        m_arrived.pop_front();
        auto named = m_tickets.find(done.ticket);
        // Dropped after it finished; it uses none of the budget.
        if (named == m_tickets.end())
            continue;
        landedPixels += double(done.prepared.raster.width) * double(done.prepared.raster.height);
        // Copied because the erase destroys the entry it comes from.
        const TextureCache::Key key = named->second;
        m_tickets.erase(named);
        m_pending.erase(key);
        if (!cache.insert(key, std::move(done.prepared), nullptr))
            m_failed.insert(key);
        ++landed;
    }
    return landed;
}

bool RasterRequests::dropUnasked()
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->second.asked) {
            it->second.asked = false;
            ++it;
            continue;
        }
        m_worker->cancel(it->second.ticket);
        m_tickets.erase(it->second.ticket);
        it = m_pending.erase(it);
    }
    // With no tickets left, every arrived result is unwanted.
    if (m_tickets.empty())
        m_arrived.clear();
    return !m_pending.empty();
}

}
