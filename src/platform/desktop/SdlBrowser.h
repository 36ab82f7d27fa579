#pragma once

#include "platform/Services.h"

#include <functional>
#include <string>

namespace orv::platform {

// Opens addresses with SDL_OpenURL (xdg-open here, run without a shell). Only addresses
// that pass WebAddress::openable are handed on; anything else is refused with a log
// line, so outside text cannot open a local file or start a program. An opener that
// fails writes one log line too; nothing else happens, as nobody waits for a page.
class SdlBrowser : public Browser {
public:
    // What actually opens an accepted address; true when it was handed on.
    using Opener = std::function<bool(const std::string&)>;

    explicit SdlBrowser(Log& log, Opener opener = systemOpener());

    bool open(const std::string& url) override;

    // SDL_OpenURL. On X11 it starts xdg-open in the background and reports success
    // whether or not that program exists, so the opener first looks for it on PATH:
    // without it no browser can start, and the failure would otherwise go unseen.
    static Opener systemOpener();
    // Whether an executable of that name is found on PATH, as execlp would look.
    static bool onPath(const std::string& program);

private:
    Log& m_log;
    Opener m_opener;
};

}
