/*
 * Reads numbers strictly: each reader trims the text, parses it with std::from_chars, which
 * ignores the locale, and gives a value only when the parse succeeded and used up everything left
 * after trimming.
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
    // For " 42 " first is 1 and the last is 2, so two characters remain. The result is a view into
    // the caller's text and must not outlive it.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::optional<double> finiteDecimal(std::string_view text)
{
    text = trimmed(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars takes "inf" and "nan", which isfinite turns away; "0x1F" reads as 0 and stops at
    // the x, short of the end.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> plainDecimal(std::string_view text)
{
    text = trimmed(text);
    auto digits = [&](std::size_t from) {
        std::size_t at = from;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at;
    };
    std::size_t at = !text.empty() && text.front() == '-' ? 1 : 0;
    std::size_t end = digits(at);
    // "+7" and "-.5" end here with no digit read; "7." gets past and fails at its empty fraction.
    if (end == at)
        return std::nullopt;
    if (end < text.size() && text[end] == '.') {
        std::size_t fraction = end + 1;
        end = digits(fraction);
        if (end == fraction)
            return std::nullopt;
    }
    if (end != text.size())
        return std::nullopt;
    // Only digits, a sign and a point are left, which from_chars reads in full.
    double value = 0;
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || stop != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> decimalInteger(std::string_view text)
{
    text = trimmed(text);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "7.0" stops at the point and is refused; a number beyond long long sets error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}
