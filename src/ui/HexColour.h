#pragma once

#include "engine/Color.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv::ui {

// Six hexadecimal digits, in either case, with or without a "#" or "0x" in front;
// surrounding white space is ignored. Anything else is not a colour.
std::optional<engine::Rgb> parseHexColour(std::string_view text);
// "#RRGGBB" in upper case.
std::string formatHexColour(engine::Rgb colour);

}
