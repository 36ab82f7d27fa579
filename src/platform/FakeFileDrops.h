#pragma once

#include "platform/FileDrops.h"

#include <deque>
#include <string>
#include <vector>

namespace orv::platform {

// Drops a test makes, and readings made with the reader it hands in (a test gives the real
// PNG text reader over files it keeps in memory, or answers of its own), at once, inside
// readPngText(); drops and completions wait until the test pumps, as they would for the
// window and a worker.
class FakeFileDrops : public FileDrops {
public:
    using Reader = std::function<TextReading(const std::string& path, const std::string& keyword)>;

    explicit FakeFileDrops(Reader reader = {});

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void readPngText(const std::string& path, const std::string& keyword, TextCompletion completion) override;
    int deliverCompleted() override;
    bool pending() const override { return !m_waiting.empty(); }

    // Test side: the user lets these go onto the window.
    void drop(std::vector<std::string> paths);
    void setReader(Reader reader) { m_reader = std::move(reader); }
    // Every path read, in order.
    const std::vector<std::string>& reads() const { return m_reads; }

private:
    Reader m_reader;
    Listener m_listener;
    std::deque<std::function<void()>> m_waiting;
    std::vector<std::string> m_reads;
};

}
