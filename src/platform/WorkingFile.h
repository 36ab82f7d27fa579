#pragma once

#include <optional>
#include <string>

namespace orv::platform {

// One small text that the app keeps in its data folder between runs: the hero being
// edited, so that a close or a kill loses nothing.
class WorkingFile {
public:
    virtual ~WorkingFile() = default;
    // What the last run kept, read once when the platform is made; nothing when none was
    // kept or it could not be read.
    virtual std::optional<std::string> kept() const = 0;
    // Keeps the text in place of what was kept, off the app thread and atomically: a kill
    // at any moment leaves the old text or the new one. Keeps that follow one another
    // closely are written once, the last of them.
    virtual void keep(std::string text) = 0;
    // Waits until the last text asked for is written (at quit).
    virtual void finish() = 0;
};

}
