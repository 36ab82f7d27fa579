#pragma once

#include <string_view>

namespace orv::texts {

// The interface languages: Portuguese, and English for every other system language.
enum class Language { English, Portuguese };

// "pt" gives Portuguese; every other code gives English.
Language languageFromCode(std::string_view code);

}
