#pragma once

#include "texts/Language.h"
#include "texts/Texts.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace orv::ui {
class Notice;
}

namespace orv::persistence {

// What the app tells the user about the outcome of storing, reading and exporting.
enum class Message {
    SaveFailed,
    SlotUnreadable,
    CodeInvalid,
    CodeTooLong,
    ImageSaved, // with the image's path under the documents folder
    ImageFailed,
    SavingUnavailable,
    // A file dropped onto the window to bring back the hero a picture carries.
    DropOneFile,
    DropNotAFile,
    DropTooLarge,
    DropNotPng,
    DropBroken,
    DropNoCode,
    DropCodeInvalid,
    DropUnreadable,
    DropNotHere,
    // A save: over a filled slot (with the name it held), in an empty one (with its number).
    SavedOver,
    SavedInSlot,
    // Another copy of the app on the same saves changed the slot since the lists showed it.
    SlotChangedElsewhere,
    // The saves' file could not be read at start; it is kept aside and saving starts afresh.
    SavesUnreadable,
    // A colour picker that has nothing to colour: no part open, or nothing of the open
    // part's current look in that picker's slot.
    ChoosePartFirst,
    NothingToColour,
    // The code screen's Copy put the code on the clipboard.
    Copied,
};

// The message in a language; detail completes the ones that name something.
std::string messageText(Message message, texts::Language language, std::string_view detail = {});
bool isAlert(Message message);
// The message in every language; how many messages there are.
const texts::Phrase& messagePhrase(Message message);
std::size_t messageCount();

// Shows the messages on the app's notice, in the interface language.
class Notices {
public:
    explicit Notices(ui::Notice& notice)
        : m_notice(notice)
    {
    }
    void setLanguage(texts::Language language) { m_language = language; }
    texts::Language language() const { return m_language; }
    void say(Message message, std::string_view detail = {});
    // The message with an undo button on it for a few seconds.
    void sayWithUndo(Message message, std::string_view detail, std::function<void()> undo);

private:
    ui::Notice& m_notice;
    texts::Language m_language { texts::Language::English };
};

}
