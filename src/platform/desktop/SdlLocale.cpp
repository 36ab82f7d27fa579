/*
 * Reduces locale names to two-letter codes, asking the environment first and SDL second, both
 * through one parser. An empty code differs from none: empty means a variable decided without
 * naming a language, which gives "en" at once, while none lets SDL's list be tried.
 */
#include "platform/desktop/SdlLocale.h"

#include <SDL.h>

#include <cstdlib>

namespace orv::platform {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}

std::optional<std::string> SdlLocale::codeFromLocaleName(std::string_view name)
{
    std::size_t end = name.find_first_of("_-.@");
    // Without a separator, end is npos and the whole name is kept, so "POSIX" stays five
    // characters long and fails the size check.
    std::string_view language = name.substr(0, end);
    if (language.size() != 2 || !isAsciiLetter(language[0]) || !isAsciiLetter(language[1]))
        return std::nullopt;
    return std::string { lower(language[0]), lower(language[1]) };
}

std::optional<std::string> SdlLocale::codeFromEnvironment(const Lookup& lookup)
{
    // LANGUAGE is a colon-separated list of preferences.
    if (const char* list = lookup("LANGUAGE")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            std::size_t colon = rest.find(':');
            // Entries that give no code are skipped: "C:de_DE" yields "de". A list without a
            // usable entry falls through to the variables below.
            if (auto code = codeFromLocaleName(rest.substr(0, colon)))
                return code;
            rest = colon == std::string_view::npos ? std::string_view {} : rest.substr(colon + 1);
        }
    }
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = lookup(variable);
        if (!value || !*value)
            continue;
        // The first variable that is set decides, even when it says "C": that is how
        // the C library picks the messages locale.
        return codeFromLocaleName(value).value_or("");
    }
    return std::nullopt;
}

std::string SdlLocale::languageCode()
{
    if (auto code = codeFromEnvironment([](const char* name) { return std::getenv(name); }))
        return code->empty() ? "en" : *code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::optional<std::string> code;
        // SDL ends this array with an entry whose language is null.
        for (SDL_Locale* l = locales; l->language && !code; ++l)
            code = codeFromLocaleName(l->language);
        SDL_free(locales);
        if (code)
            return *code;
    }
    return "en";
}

}
