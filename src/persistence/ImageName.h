#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::persistence {

// Exported images go into this folder of the documents folder.
inline constexpr std::string_view kImagesFolder = "Images";
// The most bytes of the character's name that a file name keeps.
inline constexpr std::size_t kMaxImageNameBytes = 100;

// The character's name made safe as the start of one file name on every system the app runs
// on: separators, control characters (C0, DEL, C1), the characters Windows and macOS refuse,
// bidirectional controls (which make a name read other than it is) and bytes that are not
// UTF-8 become "_"; so do leading dots (no hidden file, no "..") and trailing spaces and dots
// (which Windows drops). It is cut to at most 100 bytes, never inside a character.
std::string safeImageName(std::string_view name);

// What an export makes: the whole figure, or its head and shoulders as a square portrait or
// a round token for tabletop play.
enum class PictureKind { Figure, Portrait, Token };

// "Bob7.png", "Bob7-portrait.png", "Bob7-token.png": the safe name, the number and the
// kind. A file that Windows would take for a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// with any extension, in any case) gets a "_" in front.
std::string imageFileName(std::string_view name, std::int32_t number, PictureKind kind = PictureKind::Figure);

// "Images/Bob7.png": always one file directly inside the images folder.
std::string imagePath(std::string_view name, std::int32_t number, PictureKind kind = PictureKind::Figure);

}
