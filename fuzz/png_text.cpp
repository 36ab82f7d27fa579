// A file dropped onto the window, whatever it holds. The text reader never reads past
// what the file gives, never inflates past its bound, and reads the same whether the
// bytes come whole or a few at a time.

#include "render/Png.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orv;
    constexpr std::string_view kKeyword = "Orvandel character code";
    auto whole = render::readPngText(std::span(data, size), kKeyword);
    if (whole.text.size() > render::kMaxPngTextBytes)
        std::abort();
    if (whole.outcome != render::PngTextReading::Outcome::Found && !whole.text.empty())
        std::abort();
    std::size_t at = 0;
    auto bitByBit = render::readPngText(
        [&](std::uint8_t* into, std::size_t want) -> std::optional<std::size_t> {
            std::size_t n = std::min({ want, size - at, std::size_t(3) });
            if (n > 0)
                std::memcpy(into, data + at, n);
            at += n;
            return n;
        },
        kKeyword);
    if (bitByBit.outcome != whole.outcome || bitByBit.text != whole.text)
        std::abort();
    return 0;
}
