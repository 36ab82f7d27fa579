#pragma once

#include "platform/Services.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace orv::platform {

// The development log: one timestamped line per call on stderr, and appended to a file
// when one is given. Control characters in a line are escaped so that text from outside
// cannot forge extra lines. Safe to call from worker threads.
//
// The file is only ever a regular file of the app's: a symbolic link, a FIFO or a device in
// its place is refused (the log goes to stderr alone, saying so). It stays bounded: once it
// holds maxBytes it becomes NAME.1 (replacing the one before) and a fresh file begins.
class StderrLog : public Log {
public:
    enum class Console { Echo, Silent };

    static constexpr long kMaxFileBytes = 1 << 20;

    explicit StderrLog(std::string filePath = {}, Console console = Console::Echo, long maxBytes = kMaxFileBytes);
    ~StderrLog() override;
    StderrLog(const StderrLog&) = delete;
    StderrLog& operator=(const StderrLog&) = delete;

    void line(const std::string& text) override;

    // "2024-05-01 13:45:07.123 text", with control characters as \xNN.
    static std::string format(const std::string& text);

private:
    // Opens the file for appending; false, with why, when it is not a regular file.
    bool open(std::string& failure);
    void rotate();

    std::mutex m_mutex;
    std::string m_path;
    std::FILE* m_file { nullptr };
    long m_written { 0 };
    long m_maxBytes { kMaxFileBytes };
    Console m_console { Console::Echo };
};

}
