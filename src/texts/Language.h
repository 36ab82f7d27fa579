#pragma once

#include <string_view>

namespace orv::texts {

// The interface languages: English, Portuguese, Spanish, French and German, and English for
// every other system language.
enum class Language { English, Portuguese, Spanish, French, German };
inline constexpr Language kLanguages[] { Language::English, Language::Portuguese, Language::Spanish, Language::French, Language::German };

// "pt" gives Portuguese, "es" Spanish, "fr" French, "de" German; every other code gives English.
Language languageFromCode(std::string_view code);
// "en", "pt", "es", "fr" or "de".
std::string_view languageCode(Language language);

}
