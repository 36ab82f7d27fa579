#include "catalogue/ZoomTable.h"

#include "catalogue/Presets.h"

#include <array>

namespace orv::catalogue {

namespace {

using catalogue::ModelId;

struct OffsetRow {
    ModelId model;
    engine::Point offset;
};

// Shifts the head view onto where each pose draws its head.
constexpr std::array<OffsetRow, catalogue::kModelCount> kHeadZoomOffsets { {
    { ModelId::GuerreiroM, { 0, 200 } },
    { ModelId::GuerreiroF, { 0, 50 } },
    // The male wizard's view reaches 50 units higher than his face alone needs, so that his
    // tallest hats and horns are not cut at the top.
    { ModelId::MagoM, { 125, 75 } },
    { ModelId::MagoF, { 75, 25 } },
    { ModelId::LadinoM, { 100, -200 } },
    { ModelId::LadinoF, { -175, -250 } },
} };

static_assert([] {
    for (std::size_t i = 0; i < kHeadZoomOffsets.size(); ++i) {
        if (std::size_t(kHeadZoomOffsets[i].model) != i)
            return false;
    }
    return true;
}());

}

engine::Point headZoomOffset(ModelId model) { return kHeadZoomOffsets.at(std::size_t(model)).offset; }

engine::Point headZoomTarget(ModelId model, double stageWidth, double stageHeight)
{
    engine::Point d = headZoomOffset(model);
    return { -stageWidth + d.x, -stageHeight / 2 + d.y };
}

engine::Point headZoomTarget(ModelId model, int preset, double stageWidth, double stageHeight)
{
    return headZoomTarget(model, headPreset(model, preset), stageWidth, stageHeight);
}

engine::Point headZoomTarget(ModelId model, engine::Point head, double stageWidth, double stageHeight)
{
    engine::Point base = headZoomTarget(model, stageWidth, stageHeight);
    return { base.x - kHeadZoomScale * head.x, base.y - kHeadZoomScale * head.y };
}

engine::Rect headAndShoulders(ModelId model, engine::Point head, double stageWidth, double stageHeight)
{
    // In the design area as the head view shows it: the head stands in the middle of the part
    // left of the side panel, and the square reaches from a little above the design area's top
    // down over the shoulders.
    constexpr double kCentreX = 230, kTop = -30, kSide = 600;
    engine::Point at = headZoomTarget(model, head, stageWidth, stageHeight);
    return { (kCentreX - kSide / 2 - at.x) / kHeadZoomScale, (kTop - at.y) / kHeadZoomScale, kSide / kHeadZoomScale,
        kSide / kHeadZoomScale };
}

}
