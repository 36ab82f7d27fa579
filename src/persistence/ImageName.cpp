#include "persistence/ImageName.h"

#include "ui/Utf8.h"

#include <algorithm>
#include <vector>

namespace orv::persistence {

namespace {

constexpr char kReplacement = '_';

bool unsafe(char32_t cp)
{
    constexpr std::string_view kRefused = "<>:\"/\\|?*";
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
        return true;
    if (cp < 0x80 && kRefused.find(char(cp)) != std::string_view::npos)
        return true;
    // Bidirectional marks, embeddings, overrides and isolates.
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

// The name as characters, each the bytes of one code point (or the replacement).
std::vector<std::string_view> characters(std::string_view name)
{
    static constexpr std::string_view kReplacementText { &kReplacement, 1 };
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < name.size();) {
        // A byte that starts no well-formed sequence (overlong forms, surrogates and values
        // beyond U+10FFFF included) is one character, replaced.
        std::size_t length = 1;
        char32_t cp = ui::utf8::decode(name, i, &length);
        bool malformed = cp == ui::utf8::kReplacement && length == 1;
        out.push_back(!malformed && !unsafe(cp) ? name.substr(i, length) : kReplacementText);
        i += length;
    }
    return out;
}

// Drops whole characters from the end until the name fits.
void cut(std::vector<std::string_view>& chars)
{
    std::size_t bytes = 0;
    std::size_t keep = 0;
    while (keep < chars.size() && bytes + chars[keep].size() <= kMaxImageNameBytes)
        bytes += chars[keep++].size();
    chars.resize(keep);
}

std::string joined(const std::vector<std::string_view>& chars)
{
    std::string out;
    for (auto c : chars)
        out += c;
    return out;
}

// Replaces the dots at the start and the spaces and dots at the end.
void mendEnds(std::string& name)
{
    for (auto& c : name) {
        if (c != '.')
            break;
        c = kReplacement;
    }
    for (auto it = name.rbegin(); it != name.rend() && (*it == ' ' || *it == '.'); ++it)
        *it = kReplacement;
}

// Whether Windows takes a file of this name for a device: the part before the first dot,
// without the spaces it ignores, is one of the reserved names in any case.
bool reservedOnWindows(std::string_view fileName)
{
    std::string stem(fileName.substr(0, fileName.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    std::ranges::transform(stem, stem.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

}

std::string safeImageName(std::string_view name)
{
    auto chars = characters(name);
    cut(chars);
    std::string out = joined(chars);
    mendEnds(out);
    return out;
}

std::string imageFileName(std::string_view name, std::int32_t number, PictureKind kind)
{
    constexpr std::string_view suffixes[] { "", "-portrait", "-token" };
    std::string tail = std::to_string(number) + std::string(suffixes[std::size_t(kind)]) + ".png";
    std::string safe = safeImageName(name);
    if (reservedOnWindows(safe + tail))
        safe = safeImageName(std::string(1, kReplacement) + safe);
    return safe + tail;
}

std::string imagePath(std::string_view name, std::int32_t number, PictureKind kind)
{
    return std::string(kImagesFolder) + "/" + imageFileName(name, number, kind);
}

}
