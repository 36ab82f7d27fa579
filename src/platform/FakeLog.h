#pragma once

#include "platform/Services.h"

#include <mutex>
#include <string>
#include <vector>

namespace orv::platform {

// Keeps every line for a test to read. Safe to write from worker threads, as the real
// log is.
class FakeLog : public Log {
public:
    void line(const std::string& text) override;

    std::vector<std::string> lines() const;
    // The lines so far, forgetting them, so a test can look at what one step logged.
    std::vector<std::string> takeLines();
    // Whether any line so far contains the text.
    bool contains(const std::string& text) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}
