/*
 * Checks how the user's language is worked out from locale names and environment variables. The
 * first case turns a single name into a two-letter code, the second ranks the variables through a
 * lookup function without touching the process, and the third uses the real environment through
 * languageCode. That last case clears four variables of the process and has to put them back for
 * the tests after it.
 */
#include "platform/desktop/SdlLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace orv::platform;

TEST(SdlLocale, CodeFromLocaleName)
{
    // The part before the region, encoding or modifier must be exactly two ASCII letters and comes
    // back in lower case. So "PT" gives "pt", while "C", "fil", "p1" and the accented name give
    // nothing.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        { "pt_BR.UTF-8", "pt" },
        { "pt_PT", "pt" },
        { "pt-BR", "pt" },
        { "PT", "pt" },
        { "pt", "pt" },
        { "de_DE@euro", "de" },
        { "en_US.UTF-8", "en" },
        { "C", std::nullopt },
        { "C.UTF-8", std::nullopt },
        { "POSIX", std::nullopt },
        { "", std::nullopt },
        { "fil_PH", std::nullopt },
        { "p1", std::nullopt },
        { "\xC3\xA9n", std::nullopt },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(SdlLocale::codeFromLocaleName(name), expected) << name;
}

TEST(SdlLocale, EnvironmentInGettextOrder)
{
    using Env = std::map<std::string, std::string>;
    // No variable set gives nullopt, but a variable that is set and names no language gives an
    // empty text. LANGUAGE is a list tried from the left: "fil:pt" skips fil and yields pt. An
    // empty variable counts as not set.
    const std::pair<Env, std::optional<std::string>> cases[] = {
        { {}, std::nullopt },
        { { { "LANG", "pt_BR.UTF-8" } }, "pt" },
        { { { "LANG", "en_US.UTF-8" }, { "LANGUAGE", "pt_BR:en" } }, "pt" },
        { { { "LANGUAGE", "fil:pt" } }, "pt" },
        { { { "LANGUAGE", "" }, { "LANG", "pt_BR.UTF-8" } }, "pt" },
        { { { "LC_ALL", "en_GB.UTF-8" }, { "LC_MESSAGES", "pt_BR" }, { "LANG", "pt_BR" } }, "en" },
        { { { "LC_MESSAGES", "pt_BR" }, { "LANG", "en_US" } }, "pt" },
        { { { "LC_ALL", "" }, { "LANG", "pt_PT" } }, "pt" },
        // The first variable set decides, even as "C", which names no language.
        { { { "LC_ALL", "C" }, { "LANG", "pt_BR" } }, "" },
        { { { "LANG", "C.UTF-8" } }, "" },
    };
    for (const auto& [env, expected] : cases) {
        // Answers as getenv does, with null for an unset name. The pointer stays valid because env
        // outlives the call.
        auto lookup = [&env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SdlLocale::codeFromEnvironment(lookup), expected) << testing::PrintToString(env);
    }
}

TEST(SdlLocale, LanguageCodeReadsTheProcessEnvironment)
{
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    // All four are cleared, since one left over from the machine could outrank the LANG set below.
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* v = std::getenv(name);
        saved.push_back({ name, v ? std::optional<std::string>(v) : std::nullopt });
        ::unsetenv(name);
    }
    SdlLocale locale;
    ::setenv("LANG", "pt_BR.UTF-8", 1);
    EXPECT_EQ(locale.languageCode(), "pt");
    ::setenv("LC_ALL", "C", 1);
    // The same object now gives another answer, so the environment is read on each call and not
    // kept from construction.
    EXPECT_EQ(locale.languageCode(), "en") << "a locale that names no language reads as English";
    for (const auto& s : saved) {
        if (s.value)
            ::setenv(s.name.c_str(), s.value->c_str(), 1);
        else
            ::unsetenv(s.name.c_str());
    }
}
