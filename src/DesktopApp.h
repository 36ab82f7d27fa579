#pragma once

#include "platform/desktop/LaunchImage.h"
#include "platform/desktop/WindowOpening.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// The desktop program's second half, which the launcher (main.cpp) loads as a module: the
// platform's services, the main object and the loop. The launcher builds it on a thread of
// its own while it opens the window; nothing built here runs until run() is called on the
// thread that opened the window.
class DesktopApp {
public:
    // What the launch showed before the app was up.
    struct Launch {
        // What the first frame depends on, as the launcher found it.
        platform::LaunchImage::Key key;
        // The checksum of the launch image shown, when one was.
        std::optional<std::uint64_t> shown;
    };

    virtual ~DesktopApp() = default;
    // Takes over the window and runs until it is closed. The app's first frame replaces
    // the launch image; when there was none, or it differs from that frame, the frame is
    // written as the next launch's picture.
    virtual void run(platform::OpenedWindow window, const Launch& launch) = 0;
};

// The module's entry point, found by the name below: the app built, or null with why in
// error.
using BuildDesktopApp = DesktopApp*(std::string& error);
inline constexpr const char* kBuildDesktopApp = "orvandel_build_desktop_app";

}
