#pragma once

#include "engine/Geometry.h"

namespace orv::engine {

class Picture;
class TextEngine;

// Answers whether a picture's rasterised pixels cover a point (the alpha test of taps).
class CoverageTester {
public:
    virtual ~CoverageTester() = default;
    virtual bool covers(const Picture& picture, Point local) = 0;
};

// The services that the rendering layer lends the engine: text shaping and pixel
// coverage. Installed once by the host (the app's main, the driver, a test fixture).
struct Backend {
    TextEngine* text { nullptr };
    CoverageTester* coverage { nullptr };
};

void installBackend(Backend backend);
const Backend& backend();

}
