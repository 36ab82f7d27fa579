#pragma once

#include "platform/Services.h"

#include <functional>
#include <string>

namespace orv::platform {

// Opens addresses with SDL_OpenURL (xdg-open here, run without a shell). Only addresses
// that pass WebAddress::openable are handed on; anything else is refused with a log
// line, so outside text cannot open a local file or start a program.
class SdlBrowser : public Browser {
public:
    // What actually opens an accepted address; true when it was handed on.
    using Opener = std::function<bool(const std::string&)>;

    explicit SdlBrowser(Log& log, Opener opener = systemOpener());

    bool open(const std::string& url) override;

    static Opener systemOpener();

private:
    Log& m_log;
    Opener m_opener;
};

}
