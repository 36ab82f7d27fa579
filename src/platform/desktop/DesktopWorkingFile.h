#pragma once

#include "platform/WorkingFile.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace orv::platform {

class Log;

// The working file in the data folder. It is read when made (a regular file of bounded
// size only: a link, a FIFO or a device is not read). Keeps are written by a thread of its
// own once they have stopped coming for a moment (kQuiet), or at the latest kLongest after
// the first one waiting, through the one atomic write (files::writeAtomically).
class DesktopWorkingFile : public WorkingFile {
public:
    static constexpr const char* kFileName = "working-hero.txt";
    // Twice the longest code the code screen takes, with room for the header.
    static constexpr std::size_t kMaxBytes = 128 * 1024;
    static constexpr std::chrono::milliseconds kQuiet { 300 };
    static constexpr std::chrono::milliseconds kLongest { 1000 };

    // An empty folder keeps nothing: kept() is empty and keeps are dropped.
    DesktopWorkingFile(std::string folder, Log& log);
    ~DesktopWorkingFile() override;
    DesktopWorkingFile(const DesktopWorkingFile&) = delete;
    DesktopWorkingFile& operator=(const DesktopWorkingFile&) = delete;

    std::optional<std::string> kept() const override { return m_kept; }
    void keep(std::string text) override;
    void finish() override;

    // The file's content in the folder when it is a regular file of at most kMaxBytes.
    static std::optional<std::string> readChecked(const std::string& folder, Log& log);

private:
    void run();

    std::string m_folder;
    Log& m_log;
    std::optional<std::string> m_kept;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    std::optional<std::string> m_next;
    std::chrono::steady_clock::time_point m_lastKeep {};
    std::chrono::steady_clock::time_point m_firstWaiting {};
    bool m_writing { false };
    bool m_hurry { false };
    bool m_stopping { false };
    std::thread m_thread;
};

}
