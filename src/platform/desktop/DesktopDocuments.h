#pragma once

#include "platform/Documents.h"

#include "platform/desktop/BackgroundQueue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::platform {

class Log;

// The user's documents folder on disk. Paths follow DocumentPath; they are joined to
// the root without touching anything outside it. Background reads and writes run on one
// worker thread, started with the first of them, one after another in the order they
// were asked for; their completions run on the app thread from deliverCompleted(), in
// that order. Work still queued when the folder is destroyed is done first.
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
    void writeInBackground(const std::string& path, std::vector<std::uint8_t> bytes, WriteCompletion completion) override;
    int deliverCompleted() override;
    bool pending() const override;
    int finishAll() override;
    bool writeText(const std::string& path, const std::string& text) override;
    bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    bool createFolders(const std::string& path) override;
    // Takes away the temporary files that writers which are gone left in the folder and in
    // the named folders inside it (see files::removeLeftovers); returns how many went.
    int removeLeftovers(const std::vector<std::string>& folders = {});

    // The XDG documents folder, else $HOME/Documents.
    static std::string defaultRoot();

private:
    bool write(const std::string& path, const char* data, std::size_t size);
    // The write itself, on either thread: empty when done, else the line to log.
    std::string store(const std::string& path, const char* data, std::size_t size) const;
    std::string ensureRoot() const;
    std::string full(const std::string& path) const { return m_root + "/" + path; }

    Log& m_log;
    std::string m_root;
    // Last, so that its worker finishes while everything it uses is still there.
    BackgroundQueue m_queue;
};

}
