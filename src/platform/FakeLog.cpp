/*
 * Collects log lines in one vector, with each access under the same mutex. Readers get a copy or
 * take the whole list, so later logging cannot change what they hold.
 */
#include "platform/FakeLog.h"

#include <algorithm>
#include <utility>

namespace orv::platform {

void FakeLog::line(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_lines.push_back(text);
}

std::vector<std::string> FakeLog::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::vector<std::string> FakeLog::takeLines()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_lines, {});
}

bool FakeLog::contains(const std::string& text) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}
