/*
 * Reports a language code held in memory, "en" unless told otherwise; a change shows at the next
 * languageCode() call.
 */
#pragma once

#include "platform/Services.h"

#include <string>

namespace orv::platform {

class FakeLocale : public Locale {
public:
    explicit FakeLocale(std::string code = "en") : m_code(std::move(code)) { }

    std::string languageCode() override { return m_code; }
    void setLanguageCode(std::string code) { m_code = std::move(code); }

private:
    std::string m_code;
};

}
