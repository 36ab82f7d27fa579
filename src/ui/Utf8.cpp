/*
 * Converts between UTF-8 bytes and code points, and moves byte offsets through text by whole
 * characters. Only decode judges whether a sequence is well formed; the walks and the count step
 * by the length it reports, so they agree on where characters start. No state is kept between
 * calls.
 */
#include "ui/Utf8.h"

namespace orv::ui::utf8 {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}

char32_t decode(std::string_view text, std::size_t i, std::size_t* length)
{
    // U+FFFD that is really in the text decodes to the same value with length 3, so the value
    // alone doesn't signal failure.
    auto fail = [&] {
        if (length)
            *length = 1;
        return kReplacement;
    };
    if (i >= text.size())
        return fail();
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        if (length)
            *length = 1;
        return c;
    }
    std::size_t n = 0;
    char32_t cp = 0;
    // The smallest value that needs n bytes: C0 80 yields 0, below 0x80, and is refused.
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0)
        n = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
        n = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
        n = 4, cp = c & 0x07, min = 0x10000;
    else
        return fail();
    if (i + n > text.size())
        return fail();
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(cc))
            return fail();
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return fail();
    if (length)
        *length = n;
    return cp;
}

void append(std::string& out, char32_t c)
{
    // Replaced before encoding, so decode accepts whatever is appended.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::size_t next(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return text.size();
    std::size_t length = 1;
    decode(text, i, &length);
    return i + length;
}

std::size_t previous(std::string_view text, std::size_t i)
{
    if (i == 0)
        return 0;
    // Expects i on a character boundary; inside one, as at 2 in E2 82 AC, the result is just i -
    // 1.
    i = std::min(i, text.size());
    std::size_t start = floorBoundary(text, i - 1);
    // A stray continuation byte is a character of its own: the decoded length says whether
    // the lead byte found really reaches i.
    std::size_t length = 1;
    decode(text, start, &length);
    return start + length == i ? start : i - 1;
}

std::size_t floorBoundary(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return text.size();
    std::size_t start = i;
    // Three steps reach the lead byte of the longest sequence, four bytes.
    for (int back = 0; back < 3 && start > 0 && isContinuation(static_cast<unsigned char>(text[start])); ++back)
        --start;
    std::size_t length = 1;
    decode(text, start, &length);
    // In 41 80 with i = 1, the character at 0 has length 1 and doesn't cover byte 1, so 1 is
    // returned.
    return start + length > i ? start : i;
}

std::size_t countCodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i = next(text, i))
        ++count;
    return count;
}

std::size_t advance(std::string_view text, std::size_t i, std::size_t n)
{
    while (n-- > 0 && i < text.size())
        i = next(text, i);
    // An i already past the end skips the loop and is clamped here.
    return std::min(i, text.size());
}

}
