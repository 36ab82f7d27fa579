/*
 * Stamps a text with the local time, escapes its control characters and writes it as one line to
 * stderr, to an appended file, or to both. line() formats before it takes the mutex, so only the
 * writes are serialised and lines from two threads can land slightly out of stamp order.
 */
#include "platform/desktop/StderrLog.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <cerrno>

namespace orv::platform {

StderrLog::StderrLog(std::string filePath, Console console)
    : m_console(console)
{
    if (filePath.empty())
        return;
    m_file = std::fopen(filePath.c_str(), "a");
    if (!m_file)
        std::fprintf(stderr, "%s\n", format("log file " + filePath + " cannot be opened: " + std::strerror(errno) + "; logging to stderr only").c_str());
}

StderrLog::~StderrLog()
{
    if (m_file)
        std::fclose(m_file);
}

void StderrLog::line(const std::string& text)
{
    std::string formatted = format(text);
    std::lock_guard lock(m_mutex);
    if (m_console == Console::Echo)
        std::fprintf(stderr, "%s\n", formatted.c_str());
    if (m_file) {
        std::fprintf(m_file, "%s\n", formatted.c_str());
        // Flushed per line, so that what was logged has left the process's buffer if the program
        // crashes later.
        std::fflush(m_file);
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
        // As a signed char, a UTF-8 byte from 0x80 up would compare below 0x20 and be escaped;
        // unsigned, it passes unchanged. A newline becomes the four characters \x0A.
        auto c = static_cast<unsigned char>(ch);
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
