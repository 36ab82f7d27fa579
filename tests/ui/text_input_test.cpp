/*
 * Drives a single-line text field through keys, typed text, input method compositions, the
 * clipboard and the pointer, and checks its text, selection and sideways scroll. The fixture
 * focuses the field and counts its onChange calls, which lets tests tell the user's edits from
 * text set by the program. Plain editing rules are held in a table of cases, each replayed on the
 * same field; the other tests cover limits, filters, focus, scrolling, a megabyte paste and the
 * caret's blinking.
 */
#include "ui/TextInput.h"

#include "UiFixtures.h"
#include "engine/Shape.h"
#include "engine/VectorPicture.h"
#include "ui/ScrollPane.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

using engine::Key;
using engine::ModCtrl;
using engine::ModShift;

struct TextInputTest : testing::UiTest {
    TextInput& input = stage.add<TextInput>("textName", 300, 56, &clipboard);
    int changes = 0;

    TextInputTest()
    {
        input.setPosition(20, 100);
        input.onChange = [this] { ++changes; };
        stage.setFocus(&input);
    }
};

// One editing step: a key with its modifiers, or typed text.
struct Step {
    // Key::Unknown, the default, marks a step of typed text; the loop over the cases goes by it to
    // choose between type() and press().
    Key key { Key::Unknown };
    std::uint32_t mods { engine::ModNone };
    std::string typed;
};
Step k(Key key, std::uint32_t mods = engine::ModNone) { return { key, mods, {} }; }
Step t(std::string text) { return { Key::Unknown, engine::ModNone, std::move(text) }; }

struct EditCase {
    const char* what;
    std::string text;
    // Byte offsets, not counts of characters. The anchor is the end that stays put, so it may be
    // the larger of the two, as in a selection made leftwards.
    std::size_t anchor, caret;
    std::vector<Step> steps;
    std::string expectText;
    std::size_t expectAnchor, expectCaret;
};

// e + combining acute (3 bytes), a family of three joined by ZWJs (18 bytes).
const std::string kAccent = "e\u0301";
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";

TEST_F(TextInputTest, EditsByKeysAndTypedText)
{
    // The expected offsets follow from UTF-8 lengths. Past "a" and the 18 bytes of the family the
    // caret is at 19. In the snapping case 5 and 9 both lie inside the family, so both go to 0 and
    // the typed letter replaces nothing. The Greek letters take two bytes each: End is 10, Left
    // gives 8, and Backspace removes one letter and leaves 6. A replacement character takes three
    // bytes, hence 5. The literal "a\xFF" is split from "b" because b is a hex digit and would be
    // read as part of the escape.
    const std::vector<EditCase> cases = {
        { "typing at the caret", "Hro", 1, 1, { t("e") }, "Hero", 2, 2 },
        { "left and right by character", "abc", 3, 3, { k(Key::Left), k(Key::Left), k(Key::Right) }, "abc", 2, 2 },
        { "left stops at the start", "ab", 0, 0, { k(Key::Left) }, "ab", 0, 0 },
        { "left collapses a selection to its start", "abcd", 1, 3, { k(Key::Left) }, "abcd", 1, 1 },
        { "right collapses a selection to its end", "abcd", 3, 1, { k(Key::Right) }, "abcd", 3, 3 },
        { "shift extends from the anchor", "abcd", 3, 3, { k(Key::Left, ModShift), k(Key::Left, ModShift) }, "abcd", 3, 1 },
        { "shift+home and shift+end", "abcd", 2, 2, { k(Key::Home, ModShift) }, "abcd", 2, 0 },
        { "shift+end", "abcd", 1, 1, { k(Key::End, ModShift) }, "abcd", 1, 4 },
        { "home and end", "abcd", 2, 2, { k(Key::Home), t("<"), k(Key::End), t(">") }, "<abcd>", 6, 6 },
        { "backspace deletes before the caret", "abcd", 2, 2, { k(Key::Backspace) }, "acd", 1, 1 },
        { "backspace at the start does nothing", "ab", 0, 0, { k(Key::Backspace) }, "ab", 0, 0 },
        { "delete deletes after the caret", "abcd", 2, 2, { k(Key::Delete) }, "abd", 2, 2 },
        { "delete at the end does nothing", "ab", 2, 2, { k(Key::Delete) }, "ab", 2, 2 },
        { "backspace deletes a selection", "abcd", 3, 1, { k(Key::Backspace) }, "ad", 1, 1 },
        { "typing replaces a selection", "abcd", 1, 3, { t("XY") }, "aXYd", 3, 3 },
        { "ctrl+A then typing replaces everything", "abcd", 2, 2, { k(Key::A, ModCtrl), t("z") }, "z", 1, 1 },
        { "a plain A key is not select-all", "ab", 1, 1, { k(Key::A) }, "ab", 1, 1 },
        { "a combining mark moves with its letter", kAccent + "x", 0, 0, { k(Key::Right) }, kAccent + "x", 3, 3 },
        { "backspace removes letter and mark", "a" + kAccent, 4, 4, { k(Key::Backspace) }, "a", 1, 1 },
        { "a ZWJ family is one character", "a" + kFamily + "b", 1, 1, { k(Key::Right) }, "a" + kFamily + "b", 19, 19 },
        { "delete removes the whole family", "a" + kFamily, 1, 1, { k(Key::Delete) }, "a", 1, 1 },
        { "an offset inside a character snaps back to its start", kFamily + "x", 5, 9, { t("a") }, "a" + kFamily + "x", 1, 1 },
        { "non-Latin text", "Ωμέγα", 0, 0, { k(Key::End), k(Key::Left), k(Key::Backspace) }, "Ωμέα", 6, 6 },
        { "line breaks never enter a single line", "", 0, 0, { t("one\ntwo\r\nthree\tfour") }, "onetwothreefour", 15, 15 },
        { "invalid UTF-8 becomes replacement characters", "", 0, 0, { t("a\xFF" "b") }, "a\uFFFD" "b", 5, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The field still holds the previous case's result, so the text has to be set before the
        // selection, whose offsets refer to the new text.
        input.setText(c.text);
        input.setSelection(c.anchor, c.caret);
        for (const auto& step : c.steps) {
            if (step.key == Key::Unknown)
                type(step.typed);
            else
                press(step.key, step.mods);
        }
        EXPECT_EQ(input.text(), c.expectText);
        EXPECT_EQ(input.anchor(), c.expectAnchor);
        EXPECT_EQ(input.caret(), c.expectCaret);
    }
}

TEST_F(TextInputTest, EveryCommandIsSafeOnEmptyText)
{
    for (Key key : { Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home, Key::End, Key::Up, Key::Down, Key::Enter }) {
        press(key);
        press(key, ModShift);
    }
    for (Key key : { Key::A, Key::C, Key::X, Key::V })
        press(key, ModCtrl);
    compose("");
    type("");
    EXPECT_EQ(input.text(), "");
    EXPECT_EQ(input.caret(), 0u);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(clipboard.setCount(), 0) << "nothing selected, nothing copied";
}

TEST_F(TextInputTest, MaximumLengthCountsCharactersAndTruncatesWhatComesIn)
{
    input.setMaxLength(5);
    type("abcdefg");
    EXPECT_EQ(input.text(), "abcde");
    type("x");
    EXPECT_EQ(input.text(), "abcde");
    // A selection replaced frees its room.
    input.setSelection(1, 3);
    // Two of the five characters are selected, so replacing them leaves room for two: of "XYZW"
    // the X and Y go in, and the rest is cut off rather than the whole paste being refused.
    clipboard.put("XYZW");
    press(Key::V, ModCtrl);
    EXPECT_EQ(input.text(), "aXYde");
    // Characters, not bytes: five accented letters fit.
    input.setText("ééééééé");
    EXPECT_EQ(input.text(), "ééééé");
}

TEST_F(TextInputTest, RefusedCharactersAreDroppedFromTypedPastedAndSetText)
{
    input.setRefusedCharacters(U",;");
    type("a,b;c");
    EXPECT_EQ(input.text(), "abc");
    clipboard.put(";x,y");
    press(Key::V, ModCtrl);
    EXPECT_EQ(input.text(), "abcxy");
    // The filter returns true for a character to drop, not for one to keep: it matches digits, so
    // "R2D2" becomes "RD".
    input.setFilter([](char32_t c) { return c >= U'0' && c <= U'9'; });
    input.setText("R2D2");
    EXPECT_EQ(input.text(), "RD");
}

TEST_F(TextInputTest, CutCopyAndPasteGoThroughTheClipboard)
{
    input.setText("Aldric the Bold");
    input.setSelection(0, 6);
    press(Key::C, ModCtrl);
    EXPECT_EQ(clipboard.contents(), "Aldric");
    EXPECT_EQ(input.text(), "Aldric the Bold");

    input.setSelection(6, 15);
    press(Key::X, ModCtrl);
    EXPECT_EQ(clipboard.contents(), " the Bold");
    EXPECT_EQ(input.text(), "Aldric");
    // The copy and the setText above are not counted; the cut is the one change so far.
    EXPECT_EQ(changes, 1);

    press(Key::Home);
    press(Key::V, ModCtrl);
    EXPECT_EQ(input.text(), " the BoldAldric");
    EXPECT_EQ(input.caret(), 9u);

    // A clipboard that cannot be reached keeps the text a cut would have lost.
    clipboard.setAvailability(platform::FakeClipboard::Availability::Unavailable);
    // With the whole text selected, a cut that went ahead without the clipboard would leave the
    // field empty.
    press(Key::A, ModCtrl);
    press(Key::X, ModCtrl);
    EXPECT_EQ(input.text(), " the BoldAldric");
    press(Key::V, ModCtrl);
    EXPECT_EQ(input.text(), " the BoldAldric");

    TextInput& bare = stage.add<TextInput>("bare", 200, 50);
    stage.setFocus(&bare);
    type("x");
    press(Key::A, ModCtrl);
    press(Key::X, ModCtrl);
    press(Key::V, ModCtrl);
    EXPECT_EQ(bare.text(), "x") << "no clipboard at all is safe";
}

TEST_F(TextInputTest, ACompositionShowsAtTheCaretWithoutChangingTheText)
{
    input.setText("Hero");
    input.setCaret(2);
    compose("ñan");
    EXPECT_EQ(input.text(), "Hero");
    EXPECT_EQ(input.caret(), 2u);
    EXPECT_EQ(input.composition(), "ñan");
    // The keys belong to the input method meanwhile.
    press(Key::Backspace);
    press(Key::Left);
    EXPECT_EQ(input.text(), "Hero");
    EXPECT_EQ(input.caret(), 2u);
    EXPECT_EQ(changes, 0);

    type("ñandú");
    EXPECT_EQ(input.composition(), "");
    EXPECT_EQ(input.text(), "Heñandúro");
    // The caret was at 2 and the committed text is seven bytes long, as ñ and ú take two each, so
    // it ends at 9. The commit counts as one change, and the composing before it as none.
    EXPECT_EQ(input.caret(), 2u + std::string("ñandú").size());
    EXPECT_EQ(changes, 1);

    compose("x");
    compose("");
    EXPECT_EQ(input.composition(), "");
    compose("abc");
    stage.setFocus(nullptr);
    EXPECT_EQ(input.composition(), "") << "leaving the field drops what was not committed";
    EXPECT_EQ(input.text(), "Heñandúro");
}

TEST_F(TextInputTest, ThePointerPlacesTheCaretSelectsByDraggingAndFocusesTheField)
{
    stage.setFocus(nullptr);
    input.setText("Aldric the Bold");
    EXPECT_FALSE(input.focused());
    // Far right of the box is after the last character; far left before the first.
    stage.tap(at(input, 295, 28));
    EXPECT_TRUE(input.focused());
    EXPECT_EQ(input.caret(), input.text().size());
    drag(at(input, 2, 28), at(input, 295, 28));
    EXPECT_EQ(input.selectionStart(), 0u);
    EXPECT_EQ(input.selectionEnd(), input.text().size());
    EXPECT_EQ(input.selectedText(), "Aldric the Bold");
}

TEST_F(TextInputTest, ASelectionDragInsideAScrollPaneDoesNotScrollThePane)
{
    auto& pane = stage.add<ScrollPane>("pane", 400, 200);
    pane.setPosition(0, 300);
    auto content = std::make_unique<engine::Node>("content");
    auto& field = content->add<TextInput>("field", 300, 56, &clipboard);
    field.setPosition(10, 10);
    // The tall shape makes the content reach 1100 in a pane 200 high, so the pane has room to
    // scroll; without it, a scroll position of 0 would prove nothing. The field reference stays
    // valid after the move above, since moving a unique_ptr hands over the node without relocating
    // it.
    content->add<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, 10, 1000, engine::Rgba {}).build(), "tall").setPosition(0, 100);
    pane.setContent(std::move(content));
    field.setText("some words to select");
    drag(at(field, 10, 28), at(field, 10, 28 + 60));
    EXPECT_EQ(pane.scrollPosition().y, 0);
    EXPECT_TRUE(field.focused());
}

TEST_F(TextInputTest, ALongTextScrollsSidewaysToKeepTheCaretInView)
{
    type("The hero's full name is rather long and runs well past the box");
    engine::Rect view { 0, 0, 300 - 28, 56 };
    // The caret's x in the flow less the scroll gives its place in the visible part, which is 28
    // narrower than the box.
    auto caretX = [&] { return input.flow().caretRect({ input.caret() }).x - input.scrollPosition().x; };
    EXPECT_GT(input.scrollPosition().x, 0);
    EXPECT_LE(caretX(), view.width);
    EXPECT_GE(caretX(), 0);
    press(Key::Home);
    EXPECT_EQ(input.scrollPosition().x, 0);
    press(Key::End);
    EXPECT_LE(caretX(), view.width);
    // A shorter text gives the room back.
    input.setText("Ada");
    EXPECT_EQ(input.scrollPosition().x, 0);
}

// A megabyte on one line: its segments' widths are measured a slice a frame, the caret at
// its end keeps its place in the box meanwhile, and the widths end as a fresh layout's.
TEST_F(TextInputTest, AMegabytePasteKeepsTheCaretInViewWhileItsWidthsAreMeasured)
{
    std::string big;
    // Gives "word0, word919 word838 word757, " and so on: 7919 shares no factor with 1000, so the
    // numbers repeat only after 1000 words. There is no line break in it, because the field would
    // drop one and the text would no longer equal big.
    for (unsigned k = 0; big.size() < (1u << 20); ++k)
        big += "word" + std::to_string(k * 7919 % 1000) + (k % 3 ? " " : ", ");
    clipboard.put(big);
    press(Key::V, ModCtrl);
    ASSERT_EQ(input.text(), big);
    EXPECT_FALSE(input.flow().settled());
    auto caretX = [&] { return input.flow().caretRect({ input.caret() }).x - input.scrollPosition().x; };
    const double inBox = caretX();
    EXPECT_GT(inBox, 0);
    EXPECT_LE(inBox, 300 - 28);
    int frames = 0;
    while (!input.flow().settled()) {
        stage.advance(1.0 / 60);
        // As widths before the caret are measured, its x in the flow can shift, so the scroll must
        // shift with it. The small tolerance allows for rounding when two large numbers are
        // subtracted.
        ASSERT_NEAR(caretX(), inBox, 0.01) << "frame " << frames;
        ASSERT_LT(++frames, 200);
    }
    TextFlow fresh;
    // Taking the style from the field's own flow makes the two widths comparable: a different font
    // or size would give other widths for the same text.
    fresh.setStyle(input.flow().runStyle());
    fresh.setText(input.text());
    fresh.settleAll();
    EXPECT_NEAR(input.flow().contentSize().width, fresh.contentSize().width, 0.5);
    EXPECT_NEAR(input.flow().caretRect({ input.caret() }).x, fresh.caretRect({ input.caret() }).x, 0.5);
    press(Key::Home);
    EXPECT_EQ(input.scrollPosition().x, 0);
}

TEST_F(TextInputTest, ChangesAreReportedForTheUsersEditsAndEnterSubmits)
{
    int submits = 0;
    input.onSubmit = [&] { ++submits; };
    input.setText("set by the app");
    EXPECT_EQ(changes, 0);
    type("!");
    press(Key::Backspace);
    press(Key::Left);
    // Typing and Backspace make the two changes. Moving the caret with Left adds none, and neither
    // did setText, so a handler that sets the text does not trigger itself.
    EXPECT_EQ(changes, 2);
    press(Key::Enter);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(input.text(), "set by the app");
}

TEST_F(TextInputTest, TheCaretBlinksWhileFocusedAndSettlesSoTheAppCanSleep)
{
    engine::Node* caret = input.find("caret");
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->visible());
    EXPECT_TRUE(stage.needsFrame());
    // The caret is hidden 0.6 seconds after the start and shown again at 1.1, so each blink phase
    // must end inside these steps.
    stage.advance(0.6);
    EXPECT_FALSE(caret->visible());
    stage.advance(0.5);
    EXPECT_TRUE(caret->visible());
    type("a");
    EXPECT_TRUE(caret->visible()) << "typing shows the caret at once";
    // 12.5 seconds without input are enough for the blinking to stop. It has to stop with the
    // caret shown, and the stage then asks for no more frames, which is what lets an idle program
    // sleep.
    for (int i = 0; i < 25; ++i)
        stage.advance(0.5);
    EXPECT_TRUE(caret->visible());
    EXPECT_FALSE(stage.needsFrame());
    stage.setFocus(nullptr);
    EXPECT_FALSE(caret->visible());
}

}
}
