#pragma once

#include "engine/Color.h"

// The widgets' palette: warm parchment faces, deep indigo and gold accents, ink text. The
// values match the app's house colours so widgets sit naturally on its panels.

namespace orv::ui::theme {

inline constexpr engine::Rgba kParchment { 246, 233, 200, 255 };
inline constexpr engine::Rgba kParchmentLight { 252, 245, 226, 255 };
inline constexpr engine::Rgba kParchmentMid { 233, 211, 160, 255 };
inline constexpr engine::Rgba kParchmentDark { 205, 172, 116, 255 };
inline constexpr engine::Rgba kBronze { 128, 80, 36, 255 };
inline constexpr engine::Rgba kBronzeDark { 84, 50, 22, 255 };
inline constexpr engine::Rgba kGold { 214, 164, 58, 255 };
inline constexpr engine::Rgba kGoldLight { 247, 214, 124, 255 };
inline constexpr engine::Rgba kInk { 58, 36, 18, 255 };
inline constexpr engine::Rgba kInkSoft { 104, 74, 44, 255 };
inline constexpr engine::Rgba kIndigo { 38, 34, 96, 255 };
inline constexpr engine::Rgba kIndigoLight { 70, 64, 150, 255 };
inline constexpr engine::Rgba kIndigoDeep { 20, 17, 52, 255 };
inline constexpr engine::Rgba kCrimson { 150, 30, 34, 255 };
inline constexpr engine::Rgba kCrimsonLight { 196, 62, 58, 255 };
inline constexpr engine::Rgba kCrimsonDeep { 92, 14, 18, 255 };
inline constexpr engine::Rgba kCream { 250, 240, 216, 255 };
// The well each tile of a grid stands in, laid over the panel's parchment; the pictures in the
// tiles are drawn to stand out from it.
inline constexpr engine::Rgba kTileSlot = kParchmentDark.withAlpha(70);
inline constexpr engine::Rgba kAlert { 196, 40, 36, 255 };
// Selected text: a pale gold wash that keeps ink readable.
inline constexpr engine::Rgba kSelection { 238, 196, 92, 150 };
// A selection in a field that has lost the focus stays, fainter.
inline constexpr engine::Rgba kSelectionInactive { 150, 130, 100, 70 };
// Dims the screen behind a popup.
inline constexpr engine::Rgba kVeil { 20, 17, 52, 90 };

inline constexpr const char* kFontFamily = "Arial";

}
