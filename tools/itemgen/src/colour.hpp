// 24-bit colours and the outline rule, both the app's own (engine/Color.h, editing/Palette.h).
#pragma once

#include "editing/Palette.h"

#include <string>

namespace itemgen {

using Rgb = orv::engine::Rgb;
using orv::editing::lineColour;

std::string hex(Rgb c);

} // namespace itemgen
