#include "platform/desktop/SdlBrowser.h"

#include "platform/WebAddress.h"

#include <SDL.h>

namespace orv::platform {

SdlBrowser::SdlBrowser(Log& log, Opener opener)
    : m_log(log)
    , m_opener(std::move(opener))
{
}

bool SdlBrowser::open(const std::string& url)
{
    if (!WebAddress::openable(url)) {
        m_log.line("browser: refused to open \"" + WebAddress::printable(url) + "\": only http and https addresses are opened");
        return false;
    }
    if (!m_opener(url)) {
        m_log.line("browser: could not open " + url);
        return false;
    }
    return true;
}

SdlBrowser::Opener SdlBrowser::systemOpener()
{
    return [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
}

}
