#pragma once

#include "catalogue/Animations.h"
#include "persistence/CharacterCodes.h"
#include "persistence/Notices.h"
#include "platform/FileDrops.h"

#include <functional>
#include <string>
#include <vector>

namespace orv::persistence {

// A picture dropped onto the window brings back the character whose code it carries
// (ImageExport writes it), as that code used on the code screen would: the same reader
// and checks through the code carrier, a code of another model builds that model's figure
// first, and the history takes it as one step.
//
// A drop is taken where a user means it for the figure: the editor with nothing over it,
// and the load screen, which it leaves for the editor as a loaded slot does. Anywhere
// else (the start and model screens, the menu, a question, the code, save or export
// screen) nothing is read and the user is told to drop it onto the editor. Everything
// that is not one picture carrying a valid code (several files, a folder, a huge file,
// another kind of file, a broken picture, one with no code or a refused one) is said in a
// short message on the notice and changes nothing. A drop while one is under way is let go.
class PictureDrop {
public:
    enum class Place { Editor, LoadScreen, Elsewhere };
    // Where the drop lands: which screen is in front.
    using Where = std::function<Place()>;

    PictureDrop(platform::FileDrops& drops, CharacterCodes& codes, engine::TextField& textLoadCode, Notices& notices,
        catalogue::Animations& animations, Where where);
    PictureDrop(const PictureDrop&) = delete;
    PictureDrop& operator=(const PictureDrop&) = delete;

    void dropped(const std::vector<std::string>& paths);
    // Whether a dropped picture is being read.
    bool busy() const { return m_busy; }

private:
    void read(platform::FileDrops::TextReading reading);
    void finish(std::optional<Message> refusal);

    platform::FileDrops& m_drops;
    CharacterCodes& m_codes;
    engine::TextField& m_textLoadCode;
    Notices& m_notices;
    engine::Tween& m_desapareceCarregar;
    Where m_where;
    bool m_busy { false };
};

}
