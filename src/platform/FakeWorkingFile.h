#pragma once

#include "platform/WorkingFile.h"

#include <utility>
#include <vector>

namespace orv::platform {

// A working file in memory: what a "run" finds, and every text kept since, in order.
class FakeWorkingFile : public WorkingFile {
public:
    std::optional<std::string> kept() const override { return m_atStart; }
    void keep(std::string text) override { m_writes.push_back(std::move(text)); }
    void finish() override { ++m_finishes; }

    // What the next run finds: the last text kept, else what this one found.
    std::optional<std::string> onDisk() const { return m_writes.empty() ? m_atStart : std::optional(m_writes.back()); }
    // As if an earlier run had kept this.
    void preload(std::optional<std::string> text) { m_atStart = std::move(text); }
    // Ends a "run": the next one finds what was kept.
    void restart()
    {
        m_atStart = onDisk();
        m_writes.clear();
    }
    const std::vector<std::string>& writes() const { return m_writes; }
    int finishes() const { return m_finishes; }

private:
    std::optional<std::string> m_atStart;
    std::vector<std::string> m_writes;
    int m_finishes { 0 };
};

}
