#pragma once

#include "platform/FileDrops.h"
#include "platform/desktop/BackgroundQueue.h"

#include <deque>
#include <string>
#include <vector>

namespace orv::platform {

// Drops from the desktop window (it hands each whole drop to dropped()), and the text of a
// dropped PNG read on a worker thread. A path is opened without waiting (a pipe or device
// never blocks the worker), then refused unless it is a regular file no larger than
// kMaxPictureBytes; only then are its chunks read, up to the image data.
class DesktopFileDrops : public FileDrops {
public:
    DesktopFileDrops() = default;

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void readPngText(const std::string& path, const std::string& keyword, TextCompletion completion) override;
    int deliverCompleted() override;
    bool pending() const override;

    // Waits for every reading, those asked for by the deliveries included, and delivers
    // everything. Returns how many.
    int finishAll();

    // The window's side: every path of one drop.
    void dropped(std::vector<std::string> paths);

    // What readPngText() finds, on the calling thread.
    static TextReading readNow(const std::string& path, const std::string& keyword);

private:
    Listener m_listener;
    std::deque<std::vector<std::string>> m_drops;
    // Last, so that its worker finishes while everything it uses is still there.
    BackgroundQueue m_reads;
};

}
