/*
 * Checks by index that every message's phrase is complete, then fills one message with a path in
 * five languages and compares the finished text.
 */
#include "persistence/Notices.h"

#include <gtest/gtest.h>

using namespace orv;
using persistence::Message;

TEST(Messages, EveryMessageIsWrittenInEveryLanguageAndCompletedByItsDetail)
{
    // The cast reaches every message only if the Message values run from 0 without gaps.
    for (std::size_t m = 0; m < persistence::messageCount(); ++m)
        EXPECT_TRUE(persistence::messagePhrase(Message(m)).complete()) << "message " << m << " is not in every language";
    struct Case {
        texts::Language language;
        const char* saved;
    };
    // Only ImageSaved has its finished wording compared; the path must come through unchanged.
    for (auto c : { Case { texts::Language::English, "Saved as Images/Bob7.png" }, Case { texts::Language::Portuguese, "Salvo como Images/Bob7.png" },
             Case { texts::Language::Spanish, "Guardado como Images/Bob7.png" }, Case { texts::Language::French, "Enregistré sous Images/Bob7.png" },
             Case { texts::Language::German, "Gespeichert als Images/Bob7.png" } })
        EXPECT_EQ(persistence::messageText(Message::ImageSaved, c.language, "Images/Bob7.png"), c.saved);
}
