// The colour typed into a colour picker's field. Whatever the bytes, the parser either
// refuses them or gives a 24-bit colour that formats and parses back to itself, and it
// accepts exactly what the rule says: six hexadecimal digits, a "#" or "0x" in front or
// not, white space around or not.

#include "ui/HexColour.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool hexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isColourText(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);
    if (!text.empty() && text[0] == '#')
        text.remove_prefix(1);
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.size() != 6)
        return false;
    for (char c : text)
        if (!hexDigit(c))
            return false;
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto colour = orv::ui::parseHexColour(text);
    if (colour.has_value() != isColourText(text))
        std::abort();
    if (colour) {
        if (*colour > 0xFFFFFF)
            std::abort();
        auto again = orv::ui::parseHexColour(orv::ui::formatHexColour(*colour));
        if (!again || *again != *colour)
            std::abort();
    }
    return 0;
}
