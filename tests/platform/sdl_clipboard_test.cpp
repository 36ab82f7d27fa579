/*
 * Checks that clipboard text goes through unchanged while SDL's video subsystem runs, and that
 * without it setting fails and reading gives an empty string.
 */
#include "platform/desktop/SdlClipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace orv::platform;

TEST(SdlClipboard, NeedsTheVideoSubsystem)
{
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    SdlClipboard clipboard;
    EXPECT_FALSE(clipboard.setText("code"));
    EXPECT_EQ(clipboard.text(), "");

    // The offscreen driver keeps SDL's own clipboard, enough to see text go through.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Non-ASCII letters and 3000 digits would expose re-encoding or truncation.
    const std::string code = "Jo\u00e3o,magoF,1,0," + std::string(3000, '7');
    EXPECT_TRUE(clipboard.setText(code));
    EXPECT_EQ(clipboard.text(), code);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(clipboard.text(), "");
}
