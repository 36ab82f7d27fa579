#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Byte-offset helpers over UTF-8 text. Invalid bytes count as one character each, so
// every walk makes progress whatever the input.

namespace orv::ui::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at i and its length in bytes (1 for an invalid byte).
char32_t decode(std::string_view text, std::size_t i, std::size_t* length = nullptr);
void append(std::string& out, char32_t c);
std::size_t next(std::string_view text, std::size_t i);
std::size_t previous(std::string_view text, std::size_t i);
// The start of the code point that holds byte i (i itself when it starts one).
std::size_t floorBoundary(std::string_view text, std::size_t i);
std::size_t countCodePoints(std::string_view text);
// The offset n code points after i, or the end.
std::size_t advance(std::string_view text, std::size_t i, std::size_t n);

}
