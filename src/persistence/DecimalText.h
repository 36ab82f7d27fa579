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
// A plain decimal: an optional minus sign, digits, and optionally a point with more digits
// ("7", "-3.5", "7.0"); no plus sign, no exponent, nothing left out on either side of the
// point. Nothing when its value is too large for a double.
std::optional<double> plainDecimal(std::string_view text);
// A decimal whole number that fits a long long.
std::optional<long long> decimalInteger(std::string_view text);

}
