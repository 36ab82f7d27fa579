#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv::platform {

// Files the user lets go onto the app's window, and a bounded look into a dropped PNG for
// a text it carries. Drops and readings reach the app on the app thread, from
// deliverCompleted(), in the order they happened.
class FileDrops {
public:
    // Every path of one drop, in the order the system gave them (a folder as it is).
    using Listener = std::function<void(std::vector<std::string> paths)>;

    enum class TextOutcome : std::uint8_t {
        Read,
        // A whole PNG with no text under the keyword ahead of its image data.
        NoText,
        // Not a PNG at all.
        NotPng,
        // A PNG cut short or damaged ahead of its image data, or a text over the bound.
        Broken,
        // Larger than any picture is read (kMaxPictureBytes).
        TooLarge,
        // A folder, a device, a pipe: no regular file.
        NotAFile,
        // Gone, or not to be opened or read.
        Unreadable,
    };
    struct TextReading {
        TextOutcome outcome { TextOutcome::Unreadable };
        std::string text;
    };
    using TextCompletion = std::function<void(TextReading)>;

    // A dropped file larger than this is refused before a byte of it is read.
    static constexpr std::uint64_t kMaxPictureBytes = std::uint64_t(64) << 20;

    virtual ~FileDrops() = default;
    // Where the drops go from now on (nothing: they are let go unheard).
    virtual void setListener(Listener listener) = 0;
    // The UTF-8 text of the PNG's iTXt chunk under the keyword, read off the app thread:
    // only the chunks ahead of the image data are read, never the image itself.
    virtual void readPngText(const std::string& path, const std::string& keyword, TextCompletion completion) = 0;
    // Hands the drops and readings that arrived to their listener and completions,
    // oldest first. Returns how many.
    virtual int deliverCompleted() = 0;
    virtual bool pending() const = 0;
};

}
