// The image counter file, which anything may have written. Whatever the bytes, reading
// gives a number (0 for what cannot be read), and the text the app writes for a number
// reads back as that number.

#include "persistence/CounterFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orv::persistence;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto n = readCount(text);
    if (readCount(counterText(n)) != n)
        std::abort();
    return 0;
}
