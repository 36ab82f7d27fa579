/*
 * Vets an address, then hands it to a replaceable opener; a refusal and a failed opener each leave
 * one log line and a false result. The default opener may search PATH itself before it calls SDL.
 */
#include "platform/desktop/SdlBrowser.h"

#include "platform/WebAddress.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::platform {

SdlBrowser::SdlBrowser(Log& log, Opener opener)
    : m_log(log)
    , m_opener(std::move(opener))
{
}

bool SdlBrowser::open(const std::string& url)
{
    if (!WebAddress::openable(url)) {
        // The refused text has passed no check, so it goes through printable() before it is
        // logged.
        m_log.line("browser: refused to open \"" + WebAddress::printable(url) + "\": only http and https addresses are opened");
        return false;
    }
    if (!m_opener(url)) {
        m_log.line("browser: could not open " + url + ": no system browser could be started");
        return false;
    }
    return true;
}

bool SdlBrowser::onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // execlp's own fallback when PATH is unset.
    std::string_view dirs = path ? path : "/bin:/usr/bin";
    while (true) {
        std::size_t colon = dirs.find(':');
        // Without a colon left, npos makes this the whole rest, so the last entry is tried before
        // the loop ends.
        std::string_view dir = dirs.substr(0, colon);
        // An empty entry is the current folder, as it is for execlp.
        std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + program;
        struct stat info {};
        // A folder can pass access() with X_OK too, so the regular-file test keeps one named like
        // the program from counting.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos)
            return false;
        dirs.remove_prefix(colon + 1);
    }
}

SdlBrowser::Opener SdlBrowser::systemOpener()
{
    return [](const std::string& url) {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
        if (!onPath("xdg-open"))
            return false;
#endif
        return SDL_OpenURL(url.c_str()) == 0;
    };
}

}
