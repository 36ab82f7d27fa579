/*
 * Takes a dropped picture through an asynchronous read to a loaded character. dropped() refuses
 * what it can judge at once and starts the read, read() checks the outcome and passes the text to
 * the code loader, and finish() ends the reading and says any refusal. m_busy spans the time
 * between the first and the last.
 */
#include "persistence/PictureDrop.h"

#include "persistence/ImageExport.h"

namespace orv::persistence {

namespace {

// Gives the message for a failed read, or nothing when the text was read.
std::optional<Message> refusalOf(platform::FileDrops::TextOutcome outcome)
{
    using Outcome = platform::FileDrops::TextOutcome;
    switch (outcome) {
    case Outcome::Read:
        return std::nullopt;
    case Outcome::NoText:
        return Message::DropNoCode;
    case Outcome::NotPng:
        return Message::DropNotPng;
    case Outcome::Broken:
        return Message::DropBroken;
    case Outcome::TooLarge:
        return Message::DropTooLarge;
    case Outcome::NotAFile:
        return Message::DropNotAFile;
    // Shares the return after the switch, which also covers a value outside the cases.
    case Outcome::Unreadable:
        break;
    }
    return Message::DropUnreadable;
}

}

PictureDrop::PictureDrop(platform::FileDrops& drops, CharacterCodes& codes, engine::TextField& textLoadCode, Notices& notices,
    catalogue::Animations& animations, Where where)
    : m_drops(drops)
    , m_codes(codes)
    , m_textLoadCode(textLoadCode)
    , m_notices(notices)
    , m_desapareceCarregar(animations.require("desapareceCarregar"))
    , m_where(std::move(where))
{
    // The listener keeps this object's address, so it must outlive any drop reported to it.
    m_drops.setListener([this](std::vector<std::string> paths) { dropped(paths); });
}

void PictureDrop::dropped(const std::vector<std::string>& paths)
{
    if (m_busy || paths.empty())
        return;
    if (m_where() == Place::Elsewhere) {
        m_notices.say(Message::DropNotHere);
        return;
    }
    if (paths.size() > 1) {
        m_notices.say(Message::DropOneFile);
        return;
    }
    // Set before the read starts, so that a callback running at once would still clear it last.
    m_busy = true;
    m_drops.readPngText(paths.front(), std::string(kPictureCodeKeyword),
        [this](platform::FileDrops::TextReading reading) { read(std::move(reading)); });
}

void PictureDrop::read(platform::FileDrops::TextReading reading)
{
    if (auto refusal = refusalOf(reading.outcome)) {
        finish(refusal);
        return;
    }
    // The screen in front may have changed while the file was read.
    Place place = m_where();
    if (place == Place::Elsewhere) {
        finish(Message::DropNotHere);
        return;
    }
    // The file is read: a code that waits for its model's figure is the reader's from here,
    // and may be dropped with the load screen it came onto.
    finish(std::nullopt);
    // loadData takes its code from this field, so it is filled first.
    m_textLoadCode.setText(reading.text);
    m_codes.loadData([this, place](CodeOutcome outcome) {
        if (outcome != CodeOutcome::Read) {
            m_notices.say(Message::DropCodeInvalid);
            return;
        }
        if (place == Place::LoadScreen)
            m_desapareceCarregar.start();
    });
}

void PictureDrop::finish(std::optional<Message> refusal)
{
    m_busy = false;
    if (refusal)
        m_notices.say(*refusal);
}

}
