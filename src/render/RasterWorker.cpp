/*
 * Runs jobs on detached threads that share one locked state with the worker object. A submitted
 * job waits in a queue, is run by a thread with the lock released, and leaves its result in a list
 * that collect() empties. Cancelling has to look in each of these places, since a job may have
 * moved on since it was submitted. Destruction empties the state and tells the threads to leave.
 */
#include "render/RasterWorker.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_set>

#ifdef __linux__
#include <sched.h>
#endif

namespace orv::render {

// Guarded by the mutex throughout. The worker and each thread hold a shared pointer to it, so it
// outlives the worker for as long as a job is still running.
struct RasterWorker::Shared {
    struct Job {
        std::uint64_t ticket { 0 };
        Make make;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    // One queue per priority, Shown first.
    std::deque<Job> queues[2];
    // Tickets being rasterised, and those of them cancelled meanwhile.
    std::unordered_set<std::uint64_t> running;
    // Always a subset of running, which lets the sizes be subtracted or compared to count the
    // running jobs still wanted.
    std::unordered_set<std::uint64_t> dropped;
    std::vector<Done> done;
    bool stopping { false };
};

namespace {

void work(std::shared_ptr<RasterWorker::Shared> shared)
{
    using Job = RasterWorker::Shared::Job;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(shared->mutex);
            // The condition is tested before sleeping, so a job queued while every thread was busy
            // is not missed.
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->queues[0].empty() || !shared->queues[1].empty(); });
            if (shared->stopping)
                return;
            auto& queue = shared->queues[0].empty() ? shared->queues[1] : shared->queues[0];
            job = std::move(queue.front());
            queue.pop_front();
            // Entered under the same lock that took the job off its queue, so cancel() and wait()
            // never find the ticket in neither place.
            shared->running.insert(job.ticket);
        }
        TextureCache::Prepared prepared;
        try {
            prepared = job.make();
        } catch (const std::exception&) {
            // Out of memory, say: an empty result, which the app thread can tell.
            prepared = {};
        }
        // What the job holds (a document, say) is let go here, outside the lock.
        job.make = nullptr;
        {
            std::lock_guard lock(shared->mutex);
            shared->running.erase(job.ticket);
            // Erasing also clears the cancel mark; a count of 0 means the job is still wanted.
            // After a stop nobody is left to collect.
            if (shared->dropped.erase(job.ticket) == 0 && !shared->stopping)
                shared->done.push_back({ job.ticket, std::move(prepared) });
        }
        // Told after a dropped job too, since wait() also ends when no wanted work is left.
        shared->finished.notify_all();
    }
}

}

int RasterWorker::sparedThreads()
{
    int cores = int(std::thread::hardware_concurrency());
#ifdef __linux__
    // A process pinned to some cores (taskset, a container's share) has only those.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cores = CPU_COUNT(&set);
#endif
    // Four cores give 2 threads and two give 1; an unknown count, reported as 0, also gives 1.
    return std::clamp(cores - 1, 1, kMaxThreads);
}

RasterWorker::RasterWorker(int threads)
    : m_shared(std::make_shared<Shared>())
    , m_threads(std::clamp(threads, 1, kMaxThreads))
{
    for (int i = 0; i < m_threads; ++i)
        std::thread(work, m_shared).detach();
}

RasterWorker::~RasterWorker()
{
    std::deque<Shared::Job> queued[2];
    std::vector<Done> done;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        for (int i = 0; i < 2; ++i)
            queued[i].swap(m_shared->queues[i]);
        done.swap(m_shared->done);
    }
    m_shared->wake.notify_all();
    // The jobs and rasters are released here, outside the lock.
}

std::uint64_t RasterWorker::submit(Make make, Priority priority)
{
    std::uint64_t ticket = m_nextTicket++;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->queues[priority == Priority::Shown ? 0 : 1].push_back({ ticket, std::move(make) });
    }
    m_shared->wake.notify_one();
    return ticket;
}

void RasterWorker::cancel(std::uint64_t ticket)
{
    // Declared before the lock so that it is destroyed after it: what the job holds is let go with
    // the mutex free.
    Make released;
    std::lock_guard lock(m_shared->mutex);
    for (auto& queue : m_shared->queues) {
        auto it = std::find_if(queue.begin(), queue.end(), [&](const Shared::Job& j) { return j.ticket == ticket; });
        if (it != queue.end()) {
            released = std::move(it->make);
            queue.erase(it);
            return;
        }
    }
    if (m_shared->running.count(ticket)) {
        m_shared->dropped.insert(ticket);
        return;
    }
    auto& done = m_shared->done;
    done.erase(std::remove_if(done.begin(), done.end(), [&](const Done& d) { return d.ticket == ticket; }), done.end());
}

std::vector<RasterWorker::Done> RasterWorker::collect()
{
    std::vector<Done> out;
    std::lock_guard lock(m_shared->mutex);
    out.swap(m_shared->done);
    return out;
}

bool RasterWorker::wait(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_shared->mutex);
    // Running jobs that are all cancelled count as no work, so true can also mean that there is
    // nothing to collect.
    return m_shared->finished.wait_for(lock, timeout, [&] {
        const Shared& s = *m_shared;
        return !s.done.empty() || (s.queues[0].empty() && s.queues[1].empty() && s.running.size() == s.dropped.size());
    });
}

int RasterWorker::outstanding() const
{
    std::lock_guard lock(m_shared->mutex);
    return int(m_shared->queues[0].size() + m_shared->queues[1].size() + m_shared->running.size() - m_shared->dropped.size());
}

}
