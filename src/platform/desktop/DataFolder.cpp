/*
 * Picks the per-user folder: SDL's preference path if there is one, else an absolute
 * XDG_DATA_HOME, else .local/share under an absolute HOME, and nothing when these fail.
 */
#include "platform/desktop/DataFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace orv::platform {

std::string dataFolder()
{
    if (char* pref = SDL_GetPrefPath("Orvandel", "Orvandel")) {
        std::string folder = pref;
        SDL_free(pref);
        return folder;
    }
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative value is passed over, so the result never depends on the working directory.
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (home && home[0] == '/')
        base = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    std::filesystem::path folder = base / "orvandel";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return {};
    return folder.string() + "/";
}

}
