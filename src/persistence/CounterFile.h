#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::persistence {

// The counter file of image export, contagem.txt: URL-encoded name=value pairs of which only
// `count` is used, the number the next image takes.
inline constexpr std::string_view kCounterFileName = "contagem.txt";

// The number in the text, a fraction cut off toward zero. A count that is missing, empty, not
// a decimal number, not finite, outside the signed 32-bit range or broken in its encoding gives
// 0; other pairs do not matter, whatever they hold. When `count` is given more than once, the
// first one counts.
std::int32_t readCount(std::string_view text);

// "count=" and the number, with nothing after it.
std::string counterText(std::int32_t count);

// The number after `count`; after the largest one the count starts again from 0, which is what
// reading that larger number back would give anyway.
std::int32_t nextCount(std::int32_t count);

}
