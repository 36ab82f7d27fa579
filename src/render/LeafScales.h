#pragma once

#include "engine/Picture.h"
#include "render/DrawList.h"
#include "render/PangoTextLayout.h"
#include "render/Raster.h"
#include "render/TextureCache.h"

#include <cmath>
#include <cstdint>

// The compositor's rules of scale, shared by the texture choice and the group pictures.
namespace orv::render::scales {

// While moving, a leaf is rasterised only at scales in these steps, so that the frames of
// an animation share textures.
inline constexpr double kMotionStep = 1.0 / 8;
// How far a texture may be stretched up while moving before a larger one is made.
inline constexpr double kMaxStretch = 2.0;
inline constexpr double kMaxShrink = 4.0;
// A settled frame out of refine budget shows a leaf stretched this far, for a frame or
// a few, rather than rasterising it at once.
inline constexpr double kSettleStretch = 4.0;

inline double axisScale(double a, double b) { return std::hypot(a, b); }

inline engine::Rect contentBounds(const DrawItem& item) { return item.picture ? item.picture->bounds() : item.text->paintBounds(); }

inline std::uint64_t contentId(const DrawItem& item)
{
    return item.picture ? item.picture->id() : std::uint64_t(reinterpret_cast<std::uintptr_t>(item.text.get()));
}

// Whether a texture drawn at a scale lands on whole pixels; rasters capped in size are
// as sharp as they will get.
inline bool fits(const TextureCache::Entry& e, double sx, double sy)
{
    if (e.width >= Raster::kMaxSide || e.height >= Raster::kMaxSide)
        return true;
    return std::abs(e.width * (sx / e.scaleX) - e.width) < 0.01 && std::abs(e.height * (sy / e.scaleY) - e.height) < 0.01;
}

}
