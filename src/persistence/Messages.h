#pragma once

#include "texts/Language.h"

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
};

// The message in a language; detail completes the ones that name something.
std::string messageText(Message message, texts::Language language, std::string_view detail = {});
bool isAlert(Message message);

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

private:
    ui::Notice& m_notice;
    texts::Language m_language { texts::Language::English };
};

}
