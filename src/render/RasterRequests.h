#pragma once

#include "render/RasterWorker.h"
#include "render/TextureCache.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace orv::render {

// The compositor's book of what it asked its raster worker for: the raster being made for
// each texture key, those finished and waiting to be taken in, and the keys the worker
// gave no texture for (the app thread makes those). App thread only.
class RasterRequests {
public:
    RasterRequests() = default;
    // The worker may outlive the book: what it makes for it is no longer wanted.
    ~RasterRequests() { cancelAll(); }
    RasterRequests(const RasterRequests&) = delete;
    RasterRequests& operator=(const RasterRequests&) = delete;

    // Another worker (or none): what the old one was making is cancelled and forgotten.
    void setWorker(std::shared_ptr<RasterWorker> worker);
    bool hasWorker() const { return m_worker != nullptr; }
    // Waits until the worker has finished what it was asked for; true when it has.
    bool awaitAll(std::chrono::milliseconds timeout);

    // Whether a raster of that key is being made; if so, this frame still wants it.
    bool askAgain(const TextureCache::Key& key);
    bool failed(const TextureCache::Key& key) const { return m_failed.count(key) != 0; }
    void forgetFailures() { m_failed.clear(); }
    // Has the worker make a raster for the key, wanted by this frame.
    void submit(const TextureCache::Key& key, RasterWorker::Make make, RasterWorker::Priority priority);
    // Takes finished rasters into the cache, about `pixels` of them (at least one when any
    // has finished); returns how many it took.
    int land(TextureCache& cache, double pixels);
    // Cancels what this frame did not ask for, and starts the next frame's asking. Whether
    // anything is still being made, or made and not yet taken in.
    bool dropUnasked();

private:
    void cancelAll();

    std::shared_ptr<RasterWorker> m_worker;
    // Rasters the worker is making, by key and by ticket; asked says whether this frame
    // still wants it.
    struct Pending {
        std::uint64_t ticket { 0 };
        bool asked { false };
    };
    std::unordered_map<TextureCache::Key, Pending, TextureCache::KeyHash> m_pending;
    std::unordered_map<std::uint64_t, TextureCache::Key> m_tickets;
    // Finished by the worker, to be taken in by the next frames.
    std::deque<RasterWorker::Done> m_arrived;
    std::unordered_set<TextureCache::Key, TextureCache::KeyHash> m_failed;
};

}
