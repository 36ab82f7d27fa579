#include "texts/Language.h"

namespace orv::texts {

namespace {

constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}

Language languageFromCode(std::string_view code)
{
    // Only the language part counts, so "pt", "PT", "pt-BR" and "pt_PT.UTF-8" are all Portuguese.
    std::size_t end = 0;
    while (end < code.size() && isLetter(code[end]))
        ++end;
    bool portuguese = end == 2 && lower(code[0]) == 'p' && lower(code[1]) == 't';
    return portuguese ? Language::Portuguese : Language::English;
}

}
