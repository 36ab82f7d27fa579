#include "platform/desktop/SdlClipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace orv::platform;

TEST(SdlClipboard, NeedsTheVideoSubsystem)
{
    SdlClipboard clipboard;
    // Another test of this process may have left video running; the check needs it off.
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasUp) {
        EXPECT_FALSE(clipboard.setText("code"));
        EXPECT_EQ(clipboard.text(), "");
    }

    // The offscreen driver keeps SDL's own clipboard, enough to see text go through.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const std::string code = "Jo\u00e3o,magoF,1,0," + std::string(3000, '7');
    EXPECT_TRUE(clipboard.setText(code));
    EXPECT_EQ(clipboard.text(), code);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!videoWasUp) {
        EXPECT_EQ(clipboard.text(), "");
    }
}
