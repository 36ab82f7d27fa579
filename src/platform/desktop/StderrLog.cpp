/*
 * Stamps and escapes each message, then sends it to stderr, to a size-limited file, or to both. A
 * line is formatted first; the mutex then covers the echo, the size check, any rotation and the
 * append. A null m_file means there is no file output, and every later write tests for it.
 */
#include "platform/desktop/StderrLog.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orv::platform {

StderrLog::StderrLog(std::string filePath, Console console, long maxBytes)
    : m_path(std::move(filePath))
    , m_maxBytes(std::max(maxBytes, 1024L))
    , m_console(console)
{
    if (m_path.empty())
        return;
    std::string failure;
    // A file already at the limit from an earlier run is rotated before the first line is written.
    if (open(failure) && m_written >= m_maxBytes)
        rotate();
    if (!m_file)
        std::fprintf(stderr, "%s\n", format("log file " + m_path + " cannot be opened: " + failure + "; logging to stderr only").c_str());
}

StderrLog::~StderrLog()
{
    if (m_file)
        std::fclose(m_file);
}

bool StderrLog::open(std::string& failure)
{
    // O_NONBLOCK keeps a FIFO without a reader from hanging the open; O_NOFOLLOW makes a symbolic
    // link fail with ELOOP.
    int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        failure = "it is not a regular file";
        return false;
    }
    m_file = ::fdopen(fd, "a");
    if (!m_file) {
        // Taken before close, which may change errno.
        failure = std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_written = long(info.st_size);
    return true;
}

// The full file becomes NAME.1 and a new one starts; a rename replaces a link in NAME.1's
// place rather than writing through it.
void StderrLog::rotate()
{
    std::fclose(m_file);
    // Cleared at once, so that a failed rename or open leaves no closed stream to be used again.
    m_file = nullptr;
    std::string old = m_path + ".1";
    std::string failure;
    if (std::rename(m_path.c_str(), old.c_str()) != 0 || !open(failure))
        std::fprintf(stderr, "%s\n", format("log file " + m_path + " cannot be renewed; logging to stderr only").c_str());
    m_written = 0;
}

void StderrLog::line(const std::string& text)
{
    std::string formatted = format(text);
    std::lock_guard lock(m_mutex);
    if (m_console == Console::Echo)
        std::fprintf(stderr, "%s\n", formatted.c_str());
    if (m_file) {
        // The 1 is the newline: with a limit of 1024 and 1000 written, 23 characters fit and 24
        // rotate. An empty file takes even an oversized line, since rotating would gain nothing.
        if (m_written > 0 && m_written + long(formatted.size()) + 1 > m_maxBytes)
            rotate();
        if (m_file) {
            std::fprintf(m_file, "%s\n", formatted.c_str());
            std::fflush(m_file);
            m_written += long(formatted.size()) + 1;
        }
    }
}

std::string StderrLog::format(const std::string& text)
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&seconds, &local);
    char stamp[40];
    std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(stamp + n, sizeof stamp - n, ".%03d ", int(millis));

    std::string out = stamp;
    out.reserve(out.size() + text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // Unsigned, so UTF-8 bytes from 0x80 up pass unchanged, while a newline becomes \x0A.
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

}
