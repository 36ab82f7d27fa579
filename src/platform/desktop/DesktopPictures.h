#pragma once

#include "platform/Pictures.h"
#include "platform/desktop/BackgroundQueue.h"

#include <memory>

namespace orv::platform {

// Pictures with cairo and libspng. A PNG takes the container's leaves at once (and holds
// on to what they draw); its bands of rows are painted on the painter's workers, side by
// side, and each band, once painted, goes to the encoder on a worker of its own, which so
// encodes the upper part of the picture while the lower part is still being painted. The
// app thread only takes the leaves and runs the completion.
//
// A picture to show takes the leaves the same way (unmeasured, so that asking costs the
// app thread little) and is measured and painted whole on one of the painter's workers.
class DesktopPictures : public Pictures {
public:
    static constexpr int kDefaultBandRows = 240;
    static constexpr int kDefaultPainters = 2;

    explicit DesktopPictures(int bandRows = kDefaultBandRows, int painters = kDefaultPainters);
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
    int m_bandRows;
    // Last, so that their workers finish while everything they use is still there; the
    // painter first, as the encoder's work waits for the bands it paints.
    BackgroundQueue m_encoder;
    BackgroundQueue m_painter;
};

}
