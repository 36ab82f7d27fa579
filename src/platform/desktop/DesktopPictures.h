#pragma once

#include "platform/Pictures.h"
#include "platform/desktop/BackgroundQueue.h"

#include <chrono>
#include <deque>
#include <memory>

namespace orv::platform {

// Pictures with cairo and libspng. A picture takes the container's leaves at once (and
// holds on to what they draw), then paints them band by band of rows on the app thread,
// a slice of leaves for each deliverCompleted(), each slice as many leaves as fit in the
// slice time. Each band, once painted, goes to the encoder on one worker thread, which
// so encodes the upper part of the picture while the lower part is still being painted.
//
// A picture to show takes the leaves the same way (unmeasured, so that asking costs the
// app thread little) and is measured and painted whole on one of the painter's workers.
class DesktopPictures : public Pictures {
public:
    static constexpr std::chrono::microseconds kDefaultSlice { 4000 };
    static constexpr int kDefaultBandRows = 240;
    static constexpr int kDefaultPainters = 2;

    explicit DesktopPictures(std::chrono::microseconds slice = kDefaultSlice, int bandRows = kDefaultBandRows,
        int painters = kDefaultPainters);
    ~DesktopPictures() override;
    DesktopPictures(const DesktopPictures&) = delete;
    DesktopPictures& operator=(const DesktopPictures&) = delete;

    void drawPng(const engine::Node& container, int width, int height, std::vector<Text> texts, PngCompletion completion) override;
    void drawPicture(const engine::Node& container, engine::Rect source, int width, int height,
        PictureCompletion completion) override;
    int deliverCompleted() override;
    bool pending() const override;
    int finishAll() override;

private:
    struct Drawing;
    enum class Budget { Slice, Whole };
    // Paints the oldest picture on and hands its finished bands to the encoder.
    void paint(Budget budget);
    // Hands the band just painted to the encoder and starts the next; true for the last.
    bool handOver(Drawing& d);

    std::chrono::microseconds m_slice;
    int m_bandRows;
    std::deque<std::unique_ptr<Drawing>> m_drawings;
    // Last, so that their workers finish while everything they use is still there.
    BackgroundQueue m_encoder;
    BackgroundQueue m_painter;
};

}
