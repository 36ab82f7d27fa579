/*
 * Decides by text alone whether an address may go to the system browser, and makes addresses fit
 * for a log line. Checks run from cheap to detailed: length, forbidden bytes, scheme, then a host
 * that is not empty.
 */
#include "platform/WebAddress.h"

#include <cctype>
#include <cstdio>

namespace orv::platform {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case. The cast keeps
        // bytes above 0x7F from reaching tolower as negative values, which is undefined.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

}

bool WebAddress::openable(std::string_view url)
{
    if (url.size() > kMaxLength)
        return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // The authority runs to the first "/", "?" or "#"; without a host there is nothing
    // to visit, and "http:///etc/passwd" style addresses are how local files sneak in.
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::size_t at = authority.rfind('@');
    std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view host = hostPort;
    // Brackets hold an IPv6 host, whose colons are not port separators: "[::1]:80" gives "::1". An
    // unclosed bracket gives an empty host.
    if (!hostPort.empty() && hostPort.front() == '[') {
        std::size_t close = hostPort.find(']');
        host = close == std::string_view::npos ? std::string_view {} : hostPort.substr(1, close - 1);
    } else if (std::size_t colon = hostPort.find(':'); colon != std::string_view::npos) {
        host = hostPort.substr(0, colon);
    }
    return !host.empty();
}

std::string WebAddress::printable(std::string_view url)
{
    // The limit counts input bytes; an escaped byte takes four characters, so the result can be
    // longer.
    constexpr std::size_t kShown = 200;
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    if (url.size() > kShown)
        out += "...";
    return out;
}

}
