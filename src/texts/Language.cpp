/*
 * Turns a system language code into an interface language and a language into its two-letter code,
 * with English for whatever is not recognised.
 */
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
    // An empty code and a three-letter one such as "por" both end here, and past this check
    // code[0] and code[1] are sure to exist.
    if (end != 2)
        return Language::English;
    // The closing zero lets the comparison below read this as a string.
    const char language[] { lower(code[0]), lower(code[1]), 0 };
    for (Language l : kLanguages) {
        if (languageCode(l) == language)
            return l;
    }
    return Language::English;
}

std::string_view languageCode(Language language)
{
    switch (language) {
    case Language::English:
        break;
    case Language::Portuguese:
        return "pt";
    case Language::Spanish:
        return "es";
    case Language::French:
        return "fr";
    case Language::German:
        return "de";
    }
    // English breaks out of the switch to here, as would a value outside the enum.
    return "en";
}

}
