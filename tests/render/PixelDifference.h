#pragma once

#include "engine/BitmapPicture.h"
#include "render/Image.h"

#include <algorithm>
#include <cstdlib>

namespace orv::render::testing {

// The largest difference of any channel of any pixel between an image and a picture's
// pixels; 256 when their sizes differ.
inline int largestDifference(const Image& a, const engine::BitmapPicture& b)
{
    if (a.width != b.width() || a.height != b.height())
        return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba()[i])));
    return worst;
}

}
