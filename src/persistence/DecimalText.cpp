/*
 * Parses numbers strictly: the text is trimmed, then from_chars must use up all that remains.
 * from_chars ignores the locale and takes no leading plus, so "+7" is refused.
 */
#include "persistence/DecimalText.h"

#include <charconv>
#include <cmath>

namespace orv::persistence {

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    // For "  7 " both searches give index 2, so the length is 1.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::optional<double> finiteDecimal(std::string_view text)
{
    text = trimmed(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The end check refuses "7px", and isfinite refuses "inf" and "nan", which from_chars itself
    // accepts.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> decimalInteger(std::string_view text)
{
    text = trimmed(text);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "3.5" parses as 3 but stops at the point, so it is refused rather than cut.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}
