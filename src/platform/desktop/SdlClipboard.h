#pragma once

#include "platform/Services.h"

namespace orv::platform {

// The system clipboard through SDL. SDL reaches it through the video subsystem, so it
// works only while SDL_INIT_VIDEO is initialised (the window does that); before, and
// whenever the system gives nothing, text() is "" and setText() returns false.
class SdlClipboard : public Clipboard {
public:
    std::string text() override;
    bool setText(const std::string& text) override;
};

}
