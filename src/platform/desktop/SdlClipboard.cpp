/*
 * Copies text between SDL's clipboard and std::string, checking first that video is up.
 */
#include "platform/desktop/SdlClipboard.h"

#include <SDL.h>

namespace orv::platform {

std::string SdlClipboard::text()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return {};
    char* text = SDL_GetClipboardText();
    if (!text)
        return {};
    // SDL allocated this buffer, so it is copied before SDL_free releases it.
    std::string result = text;
    SDL_free(text);
    return result;
}

bool SdlClipboard::setText(const std::string& text)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}
