/*
 * Keeps one text on disk without making the caller wait for the write. The constructor reads what
 * the file holds; keep() only swaps the waiting text under m_mutex and wakes the writer thread,
 * which the first keep starts. run() takes the text out and writes it with the mutex released, so
 * a newer keep can arrive meanwhile. finish() cuts the quiet time short and blocks until nothing
 * waits or is being written.
 */
#include "platform/desktop/DesktopWorkingFile.h"

#include "platform/Services.h"
#include "platform/desktop/Files.h"

namespace orv::platform {

DesktopWorkingFile::DesktopWorkingFile(std::string folder, Log& log)
    : m_folder(std::move(folder))
    , m_log(log)
{
    if (m_folder.empty())
        return;
    m_kept = readChecked(m_folder, m_log);
}

DesktopWorkingFile::~DesktopWorkingFile()
{
    finish();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::optional<std::string> DesktopWorkingFile::readChecked(const std::string& folder, Log& log)
{
    std::string failure;
    bool missing = false;
    auto content = files::readWhole(folder, kFileName, kMaxBytes, failure, &missing);
    // A file that does not exist yet is the normal first start, so it is not logged.
    if (!content && !missing)
        log.line("working hero: not read: " + failure);
    return content;
}

void DesktopWorkingFile::keep(std::string text)
{
    if (m_folder.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        auto now = std::chrono::steady_clock::now();
        // Only the first text of a batch sets this, so steady keeps cannot delay the write for
        // good: with one every 100 ms from 0, it falls due at 1000 ms.
        if (!m_next)
            m_firstWaiting = now;
        m_next = std::move(text);
        m_lastKeep = now;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_all();
}

void DesktopWorkingFile::finish()
{
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable())
        return;
    m_hurry = true;
    m_wake.notify_all();
    m_written.wait(lock, [this] { return !m_next && !m_writing; });
    m_hurry = false;
}

void DesktopWorkingFile::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || m_next; });
        // A stop with a text still waiting writes it first, and returns on the next round.
        if (!m_next)
            return;
        // Debounced: written once the keeps stop for a moment, or have waited long enough.
        while (!m_hurry && !m_stopping) {
            auto due = std::min(m_lastKeep + kQuiet, m_firstWaiting + kLongest);
            if (std::chrono::steady_clock::now() >= due)
                break;
            m_wake.wait_until(lock, due);
        }
        std::string text = std::move(*m_next);
        m_next.reset();
        // Set before the unlock, or finish() would find m_next empty and return in the middle of
        // the write.
        m_writing = true;
        lock.unlock();
        if (std::string failure = files::writeAtomically(m_folder, kFileName, text); !failure.empty())
            m_log.line("working hero: " + failure);
        lock.lock();
        m_writing = false;
        m_written.notify_all();
    }
}

}
