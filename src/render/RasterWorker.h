#pragma once

#include "render/TextureCache.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orv::render {

// Rasterises on threads of its own, so that a frame never waits for a large raster: the
// app thread hands over jobs, draws what it has meanwhile, and takes the finished rasters
// in on a later frame. A job is a function that makes a prepared raster; it runs on a
// worker thread and must touch nothing that the app thread uses unsynchronised (no
// renderer, none of the app's librsvg handles: see painterForAnyThread).
//
// Jobs that show run before jobs made ahead of need, each kind in the order given.
// Cancelling drops a queued job, or the result of a running one when it ends: cairo and
// librsvg cannot be stopped partway. The threads share nothing with the worker but their
// queue, so the destructor never waits for them: a thread still rasterising finishes on
// its own, drops its result and leaves. Submitting, cancelling and collecting belong to
// one thread (the app's).
class RasterWorker {
public:
    using Make = std::function<TextureCache::Prepared()>;
    enum class Priority { Shown, Ahead };
    struct Done {
        std::uint64_t ticket { 0 };
        TextureCache::Prepared prepared;
    };

    // As many threads as the cores this process may run on can spare beside the app
    // thread: one fewer than them, at least one and at most kMaxThreads.
    static int sparedThreads();
    static constexpr int kMaxThreads = 2;

    explicit RasterWorker(int threads = sparedThreads());
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    // A ticket that names the job, never 0.
    std::uint64_t submit(Make make, Priority priority = Priority::Shown);
    void cancel(std::uint64_t ticket);
    // The results finished since the last call, in the order they finished.
    std::vector<Done> collect();
    // Waits until a result is ready to collect or no job is left queued or running;
    // false when the time ran out first.
    bool wait(std::chrono::milliseconds timeout);
    // Jobs queued or running, cancelled ones left out.
    int outstanding() const;
    int threads() const { return m_threads; }

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    int m_threads { 1 };
    std::uint64_t m_nextTicket { 1 };
};

}
