// The art contract checker on arbitrary SVG text, as an artist's replacement file may hold
// it: read as an item file and as a thumbnail file, it gives a frame count within the limit
// that the app's loader takes, or -1 with at least one fault, and never anything else.

#include "check.hpp"
#include "platform/AssetLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto check : { &itemgen::checkItemText, &itemgen::checkThumbText }) {
        std::vector<std::string> faults;
        int frames = check(text, "fuzzed.svg", faults);
        bool counted = frames >= 1 && frames <= orv::platform::kMaxAssetFrames && faults.empty();
        bool refused = frames == -1 && !faults.empty();
        if (!counted && !refused)
            std::abort();
        for (const auto& fault : faults)
            if (fault.rfind("fuzzed.svg: ", 0) != 0)
                std::abort();
    }
    return 0;
}
