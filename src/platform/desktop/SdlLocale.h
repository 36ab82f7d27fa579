#pragma once

#include "platform/Services.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv::platform {

// The system language as a lower-case two-letter code, "en" when it cannot be told.
// On a desktop the environment decides, in the order gettext reads it (LANGUAGE, then
// LC_ALL, LC_MESSAGES, LANG), because SDL's own reading of it puts LANG before
// LANGUAGE; without a usable variable, SDL_GetPreferredLocales asks the system (the
// only source on phones).
class SdlLocale : public Locale {
public:
    using Lookup = std::function<const char*(const char*)>;

    std::string languageCode() override;

    // "pt_BR.UTF-8", "pt-BR", "PT", "pt@euro" -> "pt"; "C", "POSIX", "", a code that is
    // not two letters -> nothing.
    static std::optional<std::string> codeFromLocaleName(std::string_view name);
    // The code the variables give, through a lookup such as std::getenv: "" when they
    // set a locale that names no language ("C"), nothing when they set none.
    static std::optional<std::string> codeFromEnvironment(const Lookup& lookup);
};

}
