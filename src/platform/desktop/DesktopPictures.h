#pragma once

#include "platform/Pictures.h"
#include "platform/desktop/BackgroundQueue.h"

#include <chrono>
#include <deque>
#include <memory>

namespace orv::platform {

// Pictures with cairo and libspng. A drawing takes the container's leaves at once (and
// holds on to what they draw), then paints them into its image slice by slice, one slice
// for each deliverCompleted(), each slice as many leaves as fit in the slice time; so a
// figure that takes longer than a frame to paint never holds up one frame by all of it.
// Encoding runs on one worker thread, one image after another.
class DesktopPictures : public Pictures {
public:
    static constexpr std::chrono::microseconds kDefaultSlice { 6000 };

    explicit DesktopPictures(std::chrono::microseconds slice = kDefaultSlice);
    ~DesktopPictures() override;
    DesktopPictures(const DesktopPictures&) = delete;
    DesktopPictures& operator=(const DesktopPictures&) = delete;

    void draw(const engine::Node& container, int width, int height, DrawCompletion completion) override;
    void encodePng(RgbaImage image, EncodeCompletion completion) override;
    int deliverCompleted() override;
    bool pending() const override;
    int finishAll() override;

private:
    struct Drawing;
    enum class Budget { Slice, Whole };
    // Paints the oldest drawing on, and delivers it when it is whole.
    int paint(Budget budget);

    std::chrono::microseconds m_slice;
    std::deque<std::unique_ptr<Drawing>> m_drawings;
    // Last, so that its worker finishes while everything it uses is still there.
    BackgroundQueue m_encodings;
};

}
