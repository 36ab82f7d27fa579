/*
 * Reads the export counter out of URL-encoded pairs, writes it back as text and steps it to the
 * next number. Reading splits the text at "&", decodes each name until one is "count", then
 * decodes and converts its value; a value that cannot be used becomes 0.
 */
#include "persistence/CounterFile.h"

#include "persistence/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace orv::persistence {

namespace {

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
            unsigned char byte = 0;
            // For "%41" the two digits give byte 0x41, and the loop's own step makes up the third
            // character. The end is clipped to the text, so "%4" at the very end yields one digit
            // and is refused, as "%4G" is.
            const char* digits = part.data() + i + 1;
            const char* end = part.data() + std::min(i + 3, part.size());
            auto result = std::from_chars(digits, end, byte, 16);
            if (result.ec != std::errc() || result.ptr != digits + 2)
                return std::nullopt;
            out += char(byte);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::int32_t countOf(std::string_view value)
{
    auto number = finiteDecimal(value);
    if (!number)
        return 0;
    // Cutting the fraction before the range check keeps 2147483647.9 valid; the check itself must
    // precede the cast, which is undefined for a double out of range.
    double whole = std::trunc(*number);
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        return 0;
    return std::int32_t(whole);
}

}

std::int32_t readCount(std::string_view text)
{
    // Moving start to size + 1 ends the loop after the last pair: "a=1&count=7" has 11 characters,
    // and start goes 0, 4, 12.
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
