#pragma once

#include "platform/desktop/WindowOpening.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::platform {

// A picture of the app's first frame that the next launch shows the moment its window is
// open, while the rest of the app still loads and builds. The app writes it itself, from
// the first frame it draws, so it is exactly what the app would show; it is kept under a
// key of everything that frame depends on, and a launch whose key differs, or whose file
// is damaged, shows none and takes the full path.
struct LaunchImage {
    struct Key {
        // The app's build: the identity of the file that holds its code.
        std::string build;
        // The language code the app is told.
        std::string language;
        // The window in the units of its input, and its renderer's output in pixels.
        int width { 0 };
        int height { 0 };
        int pixelWidth { 0 };
        int pixelHeight { 0 };
        // SDL's name of the renderer.
        std::string renderer;

        bool operator==(const Key&) const = default;
        // The key as it is written in the file.
        std::string text() const;
    };

    // The file's name in the data folder.
    static constexpr const char* kFileName = "launch-image";

    int width { 0 };
    int height { 0 };
    // 8-bit RGBA, rows top to bottom without padding (SDL_PIXELFORMAT_RGBA32).
    std::vector<std::uint8_t> rgba;
    // checksum() of the pixels.
    std::uint64_t sum { 0 };

    // The key of an opened window: its sizes and renderer, with the build and language.
    static Key keyOf(const OpenedWindow& window, std::string build, std::string language);
    // The build part of a key for the file holding the app's code: its size and time of
    // writing, so that any new build of it makes every older picture stale. Empty when the
    // file cannot be read.
    static std::string buildOf(const std::string& file);

    // The file's content for a frame of the given size under a key.
    static std::vector<std::uint8_t> encode(const Key& key, int width, int height, std::span<const std::uint8_t> rgba);
    // The picture in a file's content when it was written under this key and is whole: the
    // right header and key, a size the key's output allows, and pixels that match their
    // checksum. Nothing otherwise.
    static std::optional<LaunchImage> decode(std::span<const std::uint8_t> bytes, const Key& key);
    // decode() of the file at path; nothing when there is no such file.
    static std::optional<LaunchImage> read(const std::string& path, const Key& key);

    // The checksum that the file keeps of its pixels, so that a frame can be told from it.
    static std::uint64_t checksum(std::span<const std::uint8_t> rgba);
    // Whether the app's first frame is to be written as the picture of a launch under key,
    // when the launch showed the picture whose checksum is shown (or none): only a frame of
    // the size the key names is what such a launch shows, and one that the shown picture
    // already holds is not written again.
    static bool needsWriting(const Key& key, std::optional<std::uint64_t> shown, int width, int height, std::span<const std::uint8_t> rgba);

    // Draws the picture over the whole window, pixel for pixel, and shows it; false when
    // the renderer cannot draw it.
    bool show(const OpenedWindow& window) const;
};

}
