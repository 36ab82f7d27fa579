/*
 * Runs work on worker threads and hands the completions it returns to the thread that pumps, in
 * the order the work was added. One mutex guards the deque, whose first m_started pieces have been
 * taken by workers; a slow piece at the front holds back finished ones behind it.
 */
#include "platform/desktop/BackgroundQueue.h"

#include <algorithm>

namespace orv::platform {

BackgroundQueue::BackgroundQueue(int workers)
    : m_workerCount(std::max(1, workers))
{
}

BackgroundQueue::~BackgroundQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

void BackgroundQueue::add(Work work)
{
    {
        std::lock_guard lock(m_mutex);
        Piece piece;
        piece.sequence = m_nextSequence++;
        piece.work = std::move(work);
        m_pieces.push_back(std::move(piece));
        // Threads start with the first piece, and wait for the mutex until this block ends.
        while (int(m_workers.size()) < m_workerCount)
            m_workers.emplace_back([this] { run(); });
    }
    m_wake.notify_one();
}

void BackgroundQueue::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || m_started < m_pieces.size(); });
        // Stopping ends a worker only once no piece is left to take, so the destructor waits for
        // all queued work, though its completions are not delivered.
        if (m_started >= m_pieces.size())
            return;
        // The deque only loses pieces from its front once they are done, and it keeps
        // its elements where they are when it grows at either end, so the reference
        // stays good while the lock is let go.
        Piece& piece = m_pieces[m_started++];
        Work work = std::move(piece.work);
        lock.unlock();
        std::function<void()> completion = work ? work() : std::function<void()> {};
        lock.lock();
        piece.completion = std::move(completion);
        piece.done = true;
        m_finished.notify_all();
    }
}

int BackgroundQueue::deliverCompleted() { return deliver(Wait::No); }

int BackgroundQueue::finishAll()
{
    int delivered = 0;
    while (pending())
        delivered += deliver(Wait::Yes);
    return delivered;
}

int BackgroundQueue::deliver(Wait wait)
{
    int delivered = 0;
    std::unique_lock lock(m_mutex);
    // Pieces added by completions get this number or higher and wait for the next round: with 3
    // and 4 queued, last is 5 and a new piece 5 stays.
    std::uint64_t last = m_nextSequence;
    while (!m_pieces.empty() && m_pieces.front().sequence < last) {
        if (!m_pieces.front().done) {
            if (wait == Wait::No)
                break;
            m_finished.wait(lock, [this] { return m_pieces.front().done; });
        }
        std::function<void()> completion = std::move(m_pieces.front().completion);
        m_pieces.pop_front();
        // m_started counts from the front, so it must fall with each pop or workers would skip a
        // piece.
        --m_started;
        // Completions run unlocked because they may call add(), which takes the same mutex.
        lock.unlock();
        if (completion) {
            completion();
            ++delivered;
        }
        lock.lock();
    }
    return delivered;
}

bool BackgroundQueue::pending() const
{
    std::lock_guard lock(m_mutex);
    return !m_pieces.empty();
}

}
