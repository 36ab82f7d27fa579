#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orv::platform {

// Work done on worker threads, each piece started in the order it was added, with each
// piece's completion run on the app thread from deliverCompleted() in that same order.
// With one worker (the default) a piece starts only once the one before it is done;
// with more, pieces that share nothing run side by side. The workers start with the
// first piece. Destruction lets the workers finish every piece already added (a queued
// file write is not lost on the way out) and drops the completions that were not
// delivered.
class BackgroundQueue {
public:
    // Runs on a worker and returns what is to run on the app thread, or nothing.
    using Work = std::function<std::function<void()>()>;

    explicit BackgroundQueue(int workers = 1);
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void add(Work work);
    // Runs the completions of the finished pieces at the front; pieces added by those
    // completions wait for the next call. Returns how many ran (a piece may have none).
    int deliverCompleted();
    bool pending() const;
    // Waits for every piece, those the completions add included, and delivers them all.
    int finishAll();

private:
    struct Piece {
        std::uint64_t sequence { 0 };
        Work work;
        std::function<void()> completion;
        bool done { false };
    };
    enum class Wait { No, Yes };
    int deliver(Wait wait);
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Piece> m_pieces;
    std::uint64_t m_nextSequence { 1 };
    // The next piece a worker takes: those before it are running or done.
    std::size_t m_started { 0 };
    bool m_stopping { false };
    int m_workerCount { 1 };
    std::vector<std::thread> m_workers;
};

}
