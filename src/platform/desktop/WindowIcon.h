#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace orv::platform {

// The app's icon for its window, drawn from SVG text: the desktop shows it in the window's
// title bar, the task bar and the window switcher (on X11 through _NET_WM_ICON).
struct WindowIcon {
    int size { 0 };
    // 8-bit RGBA with straight alpha, rows top to bottom without padding.
    std::vector<std::uint8_t> rgba;

    // The picture drawn into a size x size square; nothing when the text is no picture.
    static std::optional<WindowIcon> draw(std::string_view svg, int size);
    // Makes it the window's icon; false when SDL cannot.
    bool applyTo(SDL_Window* window) const;
};

}
