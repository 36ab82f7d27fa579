#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::driver {

// An answer: a JSON object whose fields keep the order they were set in.
using Json = nlohmann::ordered_json;

// A number as JSON: a whole number without a fraction ("320", not "320.0"), null for one
// that is not finite.
inline Json number(double v)
{
    if (!std::isfinite(v))
        return nullptr;
    if (v == std::floor(v) && std::abs(v) < 9007199254740992.0)
        return std::int64_t(v);
    return v;
}

// One line of JSON. Bytes that are not UTF-8 (a name typed as Latin-1, a broken file's id)
// become U+FFFD, so every answer is valid JSON whatever the app holds.
inline std::string line(const Json& answer) { return answer.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A JSON string's text, or nothing when the text is not exactly one well-formed JSON string.
inline std::optional<std::string> parseString(std::string_view text)
{
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_string())
        return std::nullopt;
    return value.get<std::string>();
}

}
