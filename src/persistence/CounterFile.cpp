#include "persistence/CounterFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace orv::persistence {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One URL-encoded component: "+" is a space and "%XX" a byte; null when an escape is broken.
std::optional<std::string> decoded(std::string_view part)
{
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        char c = part[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= part.size())
                return std::nullopt;
            int high = hexDigit(part[i + 1]);
            int low = hexDigit(part[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::int32_t countOf(std::string_view value)
{
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    auto first = value.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return 0;
    value = value.substr(first, value.find_last_not_of(kSpace) - first + 1);
    if (value.starts_with('+') && value.size() > 1 && value[1] != '-')
        value.remove_prefix(1);
    double number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number, std::chars_format::general);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number))
        return 0;
    number = std::trunc(number);
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        return 0;
    return std::int32_t(number);
}

}

std::int32_t readCount(std::string_view text)
{
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t amp = text.find('&', start);
        std::string_view pair = text.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        start = amp == std::string_view::npos ? text.size() + 1 : amp + 1;

        std::size_t equals = pair.find('=');
        auto name = decoded(pair.substr(0, equals));
        if (!name || *name != "count")
            continue;
        auto value = decoded(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        return value ? countOf(*value) : 0;
    }
    return 0;
}

std::string counterText(std::int32_t count) { return "count=" + std::to_string(count); }

std::int32_t nextCount(std::int32_t count) { return count == std::numeric_limits<std::int32_t>::max() ? 0 : count + 1; }

}
