#pragma once

#include "texts/Language.h"

#include <span>
#include <string>
#include <string_view>

namespace orv::texts {

// One text in each interface language, written by hand for each.
struct Phrase {
    std::string_view english;
    std::string_view portuguese;
    std::string_view spanish;
    std::string_view french;
    std::string_view german;

    // The text in that language; English where a translation is missing.
    constexpr std::string_view in(Language l) const
    {
        std::string_view text = l == Language::Portuguese ? portuguese
            : l == Language::Spanish                      ? spanish
            : l == Language::French                       ? french
            : l == Language::German                       ? german
                                                          : english;
        return text.empty() ? english : text;
    }
    constexpr bool complete() const
    {
        return !english.empty() && !portuguese.empty() && !spanish.empty() && !french.empty() && !german.empty();
    }
};

// One text that the app writes. The path names the field from the root of the layout:
// a dot-separated chain of element names, each found below the one before (a button's
// text goes into its own field "label", so its path ends in ".label").
struct TextEntry {
    std::string_view path;
    std::string_view english;
    std::string_view portuguese;
    std::string_view spanish;
    std::string_view french;
    std::string_view german;

    constexpr Phrase phrase() const { return { english, portuguese, spanish, french, german }; }
    constexpr std::string_view in(Language l) const { return phrase().in(l); }
};

// Every text the interface sets, screen by screen, in table order.
std::span<const TextEntry> interfaceTexts();

// The English text of the entry at that path, the default a layout shows until the app
// writes its language; empty for a path the app writes nothing to.
std::string englishText(std::string_view path);

// The help page paths, joined to the maker's website host: the maker has pages in
// Portuguese and in English, which every other language is given.
std::string_view helpPath(Language l);        // "/ajuda_eng.html" or "/ajuda.html"
std::string_view exportHelpPath(Language l);  // "/salvar_eng.html" or "/salvar.html"
// The promotional screen's frame label for a language: "en", "pt", "es", "fr" or "de".
std::string_view promotionFrame(Language l);

}
