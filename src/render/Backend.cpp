#include "render/Backend.h"

#include "engine/Backend.h"
#include "render/CoverageCache.h"
#include "render/PangoTextEngine.h"

namespace orv::render {

void installDefaultBackend()
{
    // Never destroyed: text fields and pictures may be measured during static
    // destruction, and fontconfig outliving its users avoids teardown-order trouble.
    static auto* text = new PangoTextEngine();
    static auto* coverage = new CoverageCache();
    engine::installBackend({ text, coverage });
}

}
