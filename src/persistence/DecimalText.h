#pragma once

#include <optional>
#include <string_view>

namespace orv::persistence {

// Numbers in the texts that the app reads from outside (codes, the counter file): decimal
// notation only, white space around them ignored, nothing else in the text.

std::string_view trimmed(std::string_view text);
// A finite decimal number ("7", "-3.5", "1e3"); nothing for "inf", "nan", hexadecimal, or a
// value too large for a double.
std::optional<double> finiteDecimal(std::string_view text);
// A decimal whole number that fits a long long.
std::optional<long long> decimalInteger(std::string_view text);

}
