#pragma once

#include "platform/Documents.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace orv::platform {

class Log;

// The user's documents folder on disk. Paths follow DocumentPath; they are joined to
// the root without touching anything outside it. Background reads run on one worker
// thread, started with the first read; their completions run on the app thread from
// deliverCompleted(), in the order the reads were asked for.
//
// Writes go to a new temporary file beside the target, are synced, then renamed over
// the target and the folder synced, so a reader sees the whole old file or the whole
// new one; on any failure the temporary file is removed, the old file is untouched, a
// line is logged and the write returns false.
class DesktopDocuments : public Documents {
public:
    // The root is the user's documents folder unless one is given. It need not exist
    // yet: writes and createFolders make it.
    explicit DesktopDocuments(Log& log, std::string root = defaultRoot());
    ~DesktopDocuments() override;
    DesktopDocuments(const DesktopDocuments&) = delete;
    DesktopDocuments& operator=(const DesktopDocuments&) = delete;

    std::string root() const override { return m_root; }
    bool exists(const std::string& path) const override;
    void readInBackground(const std::string& path, ReadCompletion completion) override;
    int deliverCompleted() override;
    bool pending() const override;
    int finishAll() override;
    bool writeText(const std::string& path, const std::string& text) override;
    bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    bool createFolders(const std::string& path) override;

    // The XDG documents folder, else $HOME/Documents.
    static std::string defaultRoot();

private:
    struct Read {
        std::uint64_t sequence { 0 };
        std::string file;
        ReadCompletion completion;
        bool done { false };
        std::optional<std::string> content;
    };

    bool write(const std::string& path, const char* data, std::size_t size);
    bool ensureRoot();
    std::string full(const std::string& path) const { return m_root + "/" + path; }
    void work();
    int deliver(bool wait);

    Log& m_log;
    std::string m_root;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Read> m_reads;
    std::uint64_t m_nextSequence { 1 };
    bool m_stopping { false };
    std::thread m_worker;
};

}
