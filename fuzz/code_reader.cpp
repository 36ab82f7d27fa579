// A character code pasted from anywhere. Whatever the bytes, the reader never looks
// outside the fields and either refuses them or gives a figure whose own code reads back
// to the same figure.

#include "persistence/CharacterCode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orv;
    catalogue::FrameCounts frames {};
    frames.fill(5);
    // A layer whose asset failed to load.
    frames[std::size_t(catalogue::LayerId::asas)] = 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto reading = persistence::readCode(text, frames);
    auto model = persistence::modelOfCode(text);
    if (!model && reading.outcome != persistence::CodeOutcome::NotACode)
        std::abort();
    if (reading.outcome == persistence::CodeOutcome::Read) {
        if (reading.figure.model != *model)
            std::abort();
        auto again = persistence::readCode(persistence::writeCode(reading.figure), frames);
        if (again.outcome != persistence::CodeOutcome::Read)
            std::abort();
        // The writer turns commas of the name into spaces; everything else comes back.
        auto expected = reading.figure;
        for (auto& c : expected.name)
            if (c == ',')
                c = ' ';
        if (!(again.figure == expected))
            std::abort();
    }
    return 0;
}
