/*
 * Builds a JSON object as text, with no tree in between. Each adder has key_ write the comma, the
 * quoted key and the colon, then appends its value and returns the object, so calls can be
 * chained. The text in m_out stays open, and str closes a copy of it. Keys keep the order of the
 * calls and are not checked for duplicates.
 */
#pragma once

#include "ui/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace orv::driver {

// A one-line JSON object written field by field.
class Json {
public:
    Json& field(std::string_view key, std::string_view value)
    {
        key_(key);
        quote(value);
        return *this;
    }
    // Without this overload a string literal would go to the bool one, since pointer to bool is a
    // built-in conversion and string_view is not, and the field would read true. The pointer must
    // not be null.
    Json& field(std::string_view key, const char* value) { return field(key, std::string_view(value)); }
    Json& field(std::string_view key, const std::string& value) { return field(key, std::string_view(value)); }
    Json& field(std::string_view key, double value)
    {
        key_(key);
        m_out += number(value);
        return *this;
    }
    // A double holds an int exactly. The text may take the exponent form where that is shorter, as
    // 1e+05 for 100000, which is still a JSON number.
    Json& field(std::string_view key, int value) { return field(key, double(value)); }
    Json& field(std::string_view key, bool value)
    {
        key_(key);
        m_out += value ? "true" : "false";
        return *this;
    }
    Json& null(std::string_view key)
    {
        key_(key);
        m_out += "null";
        return *this;
    }
    // A value already written as JSON (an array, a nested object).
    Json& raw(std::string_view key, std::string_view json)
    {
        key_(key);
        m_out += json;
        return *this;
    }
    // With no field added this gives {}. More fields can follow a call, as m_out itself is left
    // open.
    std::string str() const { return m_out + "}"; }

    static std::string number(double v)
    {
        // JSON has no form for NaN or the infinities.
        if (!std::isfinite(v))
            return "null";
        // The shortest text that reads back to the same value.
        char buf[40];
        // The longest such text has 24 characters, as in -2.2250738585072014e-308, so the buffer
        // cannot run out and the error code is not looked at. No terminator is written, hence the
        // end pointer.
        auto result = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, result.ptr);
    }
    // Bytes that are not UTF-8 (a name typed as Latin-1, a broken file's id) become U+FFFD,
    // so every answer is valid JSON whatever the app holds.
    static std::string quoted(std::string_view s)
    {
        std::string out = "\"";
        for (std::size_t i = 0; i < s.size();) {
            std::size_t length = 1;
            char32_t decoded = ui::utf8::decode(s, i, &length);
            // Values from 0x80 up need no escape and are written again as UTF-8; ASCII goes on to
            // the switch.
            if (decoded >= 0x80) {
                ui::utf8::append(out, decoded);
                i += length;
                continue;
            }
            auto c = static_cast<unsigned char>(s[i]);
            i += length;
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
            }
        }
        return out + "\"";
    }

private:
    void key_(std::string_view key)
    {
        m_out += m_first ? "" : ",";
        m_first = false;
        m_out += quoted(key);
        m_out += ':';
    }
    void quote(std::string_view v) { m_out += quoted(v); }

    std::string m_out { "{" };
    bool m_first { true };
};

}
