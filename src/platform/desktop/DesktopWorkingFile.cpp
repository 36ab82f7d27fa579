#include "platform/desktop/DesktopWorkingFile.h"

#include "platform/Services.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::platform {

DesktopWorkingFile::DesktopWorkingFile(std::string folder, Log& log)
    : m_folder(std::move(folder))
    , m_log(log)
    , m_files(log, m_folder)
{
    if (m_folder.empty())
        return;
    std::string path = m_folder + (m_folder.back() == '/' ? "" : "/") + kFileName;
    m_kept = readChecked(path, m_log);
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

std::optional<std::string> DesktopWorkingFile::readChecked(const std::string& path, Log& log)
{
    // Not following a link, and not waiting on a FIFO's writer: what is not a regular file
    // of ours is refused before a byte is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            log.line("working hero: cannot open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) > kMaxBytes) {
        log.line("working hero: " + path + " is not a file of at most " + std::to_string(kMaxBytes) + " bytes; not read");
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    char buffer[8192];
    while (content.size() <= kMaxBytes) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            log.line("working hero: cannot read " + path + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (content.size() > kMaxBytes)
        return std::nullopt;
    return content;
}

void DesktopWorkingFile::keep(std::string text)
{
    if (m_folder.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        auto now = std::chrono::steady_clock::now();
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
        m_writing = true;
        lock.unlock();
        m_files.writeText(kFileName, text);
        lock.lock();
        m_writing = false;
        m_written.notify_all();
    }
}

}
