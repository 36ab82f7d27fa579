#pragma once

#include "platform/Services.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace orv::platform {

// The development log: one timestamped line per call on stderr, and appended to a file
// when one is given. Control characters in a line are escaped so that text from outside
// cannot forge extra lines. Safe to call from worker threads.
class StderrLog : public Log {
public:
    enum class Console { Echo, Silent };

    explicit StderrLog(std::string filePath = {}, Console console = Console::Echo);
    ~StderrLog() override;
    StderrLog(const StderrLog&) = delete;
    StderrLog& operator=(const StderrLog&) = delete;

    void line(const std::string& text) override;

    // "2024-05-01 13:45:07.123 text", with control characters as \xNN.
    static std::string format(const std::string& text);

private:
    std::mutex m_mutex;
    std::FILE* m_file { nullptr };
    Console m_console { Console::Echo };
};

}
