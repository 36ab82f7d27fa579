/*
 * Drives a multi-line text area with simulated keys, typing, wheel and pointer, then checks its
 * text, caret and view. The checks ask the area's TextFlow where a line or caret lies and subtract
 * the scroll to get its place in the view. The last tests paste a megabyte, which the flow lays
 * out in slices: a counting engine put in front of the real one bounds the bytes a step may lay
 * out, and stage frames settle the rest. The settled lines are then compared with those of a
 * separate flow given the same text.
 */
#include "ui/TextArea.h"

#include "UiFixtures.h"
#include "engine/Backend.h"
#include "engine/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>

namespace orv::ui {
namespace {

using engine::Key;
using engine::ModCtrl;
using engine::ModShift;

struct TextAreaTest : testing::UiTest {
    TextArea& area = stage.add<TextArea>("imputCodigo", 400, 200, &clipboard);

    TextAreaTest()
    {
        area.setPosition(40, 100);
        stage.setFocus(&area);
    }

    // Distances are written as multiples of this and not as fixed numbers, so the checks hold for
    // whatever line height the font gives.
    double pitch() const { return area.flow().lineHeight(); }
    // Needs the caret's full position and not just its offset: at a soft wrap one offset is both
    // the end of a line and the start of the next, and the affinity tells which of them the caret
    // is on.
    std::size_t caretLine() const { return area.flow().lineOf(area.caretPosition()); }
    double caretX() const { return area.flow().caretRect({ area.caret() }).x; }
    // The caret's place in the area's view.
    double caretTopInView() const { return area.flow().caretRect(area.caretPosition()).y - area.scrollY(); }
    // The text shows in the area's height less its insets above and below.
    static constexpr double kViewHeight = 200 - 20;
    // How many text fields draw lines at present.
    int shownRuns() const
    {
        int shown = 0;
        for (auto& c : area.find("text")->children())
            shown += c->visible();
        return shown;
    }
};

TEST_F(TextAreaTest, WrapsAtItsWidthInArial24AndEnterBreaksTheLine)
{
    EXPECT_EQ(area.style().family, "Arial");
    EXPECT_EQ(area.style().size, 24);
    type("The hero walked out of the old tower and into the morning light of the vale");
    EXPECT_GT(area.flow().lineCount(), 1u);
    EXPECT_LE(area.flow().contentSize().width, 400);
    press(Key::Enter);
    type("end");
    EXPECT_NE(area.text().find("vale\nend"), std::string::npos);
    EXPECT_EQ(area.flow().lineStart(caretLine()), area.text().size() - 3);

    engine::TextStyle unwrapped = area.style();
    unwrapped.wrap = false;
    area.setStyle(unwrapped);
    EXPECT_EQ(area.flow().lineCount(), 2u) << "without wrapping only breaks make lines";
}

TEST_F(TextAreaTest, UpAndDownMoveByLineAndKeepTheirColumn)
{
    area.setText("first line here\nx\nthird line here");
    area.setCaret(10);
    double column = caretX();
    press(Key::Down);
    EXPECT_EQ(caretLine(), 1u);
    EXPECT_EQ(area.caret(), 17u) << "the short line's end";
    press(Key::Down);
    EXPECT_EQ(caretLine(), 2u);
    EXPECT_NEAR(caretX(), column, pitch() / 2) << "back in the column it left";
    press(Key::Down);
    EXPECT_EQ(area.caret(), area.text().size()) << "down on the last line goes to the end";
    press(Key::Up, ModShift);
    EXPECT_EQ(area.anchor(), area.text().size());
    EXPECT_EQ(caretLine(), 1u);
    press(Key::Up);
    press(Key::Up);
    EXPECT_EQ(area.caret(), 0u) << "up on the first line goes to the start";
}

TEST_F(TextAreaTest, HomeAndEndKeepToTheLineAndTheCaretStaysOnASoftLineEnd)
{
    area.setText("alpha beta gamma delta epsilon zeta eta theta iota kappa");
    ASSERT_GT(area.flow().lineCount(), 1u);
    area.setCaret(2);
    press(Key::End);
    EXPECT_EQ(caretLine(), 0u) << "the end of a wrapped line is drawn on it";
    EXPECT_EQ(area.caret(), area.flow().lineStart(1));
    press(Key::Home);
    EXPECT_EQ(area.caret(), 0u);
    press(Key::End, ModCtrl);
    EXPECT_EQ(area.caret(), area.text().size());
    press(Key::Home, ModCtrl);
    EXPECT_EQ(area.caret(), 0u);
}

TEST_F(TextAreaTest, TheViewFollowsTheCaretAndPagesMoveByAScreen)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    area.setText(text);
    EXPECT_GT(area.scrollY(), 0) << "set text leaves the caret at its end, in view";
    EXPECT_GE(caretTopInView(), 0);
    EXPECT_LE(caretTopInView() + pitch(), kViewHeight + 0.01);

    press(Key::Home, ModCtrl);
    EXPECT_EQ(area.scrollY(), 0);
    press(Key::PageDown);
    std::size_t paged = caretLine();
    EXPECT_GT(paged, 3u);
    EXPECT_GT(area.scrollY(), 0);
    EXPECT_GE(caretTopInView(), 0);
    EXPECT_LE(caretTopInView() + pitch(), kViewHeight + 0.01);
    press(Key::PageUp);
    EXPECT_EQ(caretLine(), 0u);
    for (int i = 0; i < 12; ++i)
        press(Key::Down);
    EXPECT_LE(caretTopInView() + pitch(), kViewHeight + 0.01);
}

TEST_F(TextAreaTest, TheWheelScrollsWithinTheTextAndLeavesItsEndsToThePanesAround)
{
    area.setText(std::string(40, '\n'));
    press(Key::Home, ModCtrl);
    EXPECT_TRUE(area.scrollbarShown());
    stage.wheel(centreOf(area), 0, 100);
    EXPECT_EQ(area.scrollY(), 100);
    stage.wheel(centreOf(area), 0, 1e6);
    EXPECT_EQ(area.scrollY(), area.maxScrollY());
    EXPECT_EQ(area.caret(), 0u) << "scrolling moves no caret";

    struct Outer : engine::Node {
        int wheels = 0;
        void handleWheel(engine::WheelEvent&) override { ++wheels; }
    };
    auto& outer = stage.add<Outer>();
    auto& inner = outer.add<TextArea>("inner", 200, 100, &clipboard);
    inner.setText(std::string(20, '\n'));
    // At its lower end the inner area has no use for a downward wheel, so the event reaches the
    // parent and the count becomes 1. The upward wheel it can use itself, so the count stays at 1.
    inner.setScrollY(inner.maxScrollY());
    stage.wheel(centreOf(inner), 0, 40);
    EXPECT_EQ(outer.wheels, 1);
    stage.wheel(centreOf(inner), 0, -40);
    EXPECT_EQ(outer.wheels, 1);

    area.setText("short");
    EXPECT_FALSE(area.scrollbarShown());
    EXPECT_EQ(area.scrollY(), 0);
}

TEST_F(TextAreaTest, DraggingTheScrollbarScrollsAndDraggingTheTextSelects)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "row " + std::to_string(i) + "\n";
    area.setText(text);
    press(Key::Home, ModCtrl);
    engine::Node* thumb = area.find("scrollThumb");
    ASSERT_NE(thumb, nullptr);
    ASSERT_TRUE(thumb->visible());
    engine::Point grab = centreOf(*thumb);
    drag(grab, { grab.x, grab.y + 60 });
    EXPECT_GT(area.scrollY(), 0);
    EXPECT_EQ(area.caret(), 0u);
    EXPECT_FALSE(area.hasSelection());
    drag(grab, { grab.x, grab.y + 1000 });
    EXPECT_EQ(area.scrollY(), area.maxScrollY());

    press(Key::Home, ModCtrl);
    drag(at(area, 15, 15), at(area, 15, 15 + 2 * pitch()));
    EXPECT_EQ(area.selectionStart(), 0u);
    EXPECT_EQ(area.flow().lineOf({ area.selectionEnd() }), 2u);
}

TEST_F(TextAreaTest, APressPutsTheCaretOnTheLineUnderIt)
{
    area.setText("first\nsecond\nthird");
    press(Key::Home, ModCtrl);
    stage.tap(at(area, 14 + 1, 10 + 1.5 * pitch()));
    EXPECT_EQ(area.caret(), 6u);
    stage.tap(at(area, 300, 10 + 2.5 * pitch()));
    EXPECT_EQ(area.caret(), area.text().size());
}

TEST_F(TextAreaTest, ABigPasteIsDrawnAScreenAtATime)
{
    std::string big;
    while (big.size() < 200000)
        big += "Aldric,magoF,120,45,1,0,17,300,2,2,9,88,1024,7,7,65,3,0,0,0,12,14 and some words between ";
    clipboard.put(big);
    press(Key::V, ModCtrl);
    EXPECT_EQ(area.text(), big);
    EXPECT_EQ(area.caret(), big.size());
    EXPECT_GT(area.flow().lineCount(), 2000u);
    EXPECT_EQ(area.scrollY(), area.maxScrollY());
    // A view that starts partway into a row shows the whole rows that fit and at most two more in
    // part. With a pitch of 27, for example, 180 / 27 gives 6, and the limit is 8.
    int lines = int(kViewHeight / pitch()) + 2;
    EXPECT_LE(shownRuns(), lines);
    EXPECT_GT(shownRuns(), 0);
    // Typing in the middle keeps the view and the text consistent.
    area.setCaret(100000);
    type("X");
    EXPECT_EQ(area.text()[100000], 'X');
    EXPECT_LE(shownRuns(), lines);
}

// Counts the bytes handed to the text engine: what one step of the area lays out and draws.
struct CountingEngine : engine::TextEngine {
    engine::Backend saved = engine::backend();
    std::size_t bytes = 0;
    CountingEngine() { engine::installBackend({ this, saved.coverage }); }
    // Putting the saved backend back here lets counters nest: one made while another is alive
    // forwards to it, and has to be destroyed first.
    ~CountingEngine() override { engine::installBackend(saved); }
    std::shared_ptr<const engine::TextLayout> layout(const std::string& text, const engine::TextStyle& style, double width) override
    {
        bytes += text.size();
        return saved.text->layout(text, style, width);
    }
};

std::string megabyteOfProse()
{
    static const char* words[] = { "the", "hero", "took", "up", "a", "gleaming", "sword", "and", "walked", "into", "dark", "forest,", "where", "dragons" };
    std::string text;
    std::uint32_t seed = 5;
    while (text.size() < (1u << 20)) {
        // The fixed seed gives the same text on each run. The upper bits are used because the low
        // bits of such a generator repeat after short periods. seed >> 24 is 0 to 255, and 7 of
        // those values are multiples of 40, so a break follows about one word in 37.
        seed = seed * 1664525u + 1013904223u;
        text += words[(seed >> 8) % 14];
        text += (seed >> 24) % 40 == 0 ? '\n' : ' ';
    }
    return text;
}

struct AMegabytePaste : TextAreaTest {
    const std::string big = megabyteOfProse();
    // The limit for one step, made of slice and context sizes alone, so it does not grow with the
    // length of the text.
    static constexpr std::size_t kStepBound = TextFlow::kSliceBytes + 4 * TextFlow::kContextBytes;

    AMegabytePaste() { clipboard.put(big); }

    // One frame; returns the bytes it handed the text engine.
    std::size_t frame()
    {
        CountingEngine counting;
        stage.advance(1.0 / 60);
        return counting.bytes;
    }
    // The line the view's top left corner shows, and where it stands in the view.
    std::pair<TextPosition, double> topOfView() const
    {
        // The row found here starts at or above the view's top, so the offset returned is zero or
        // negative: scrolled to 100 with a pitch of 27, it would be row 3 at 81, and the offset
        // -19.
        TextPosition top = area.flow().positionAt(area.scrollPosition());
        return { top, area.flow().caretRect(top).y - area.scrollY() };
    }
    void expectFreshLayout() const
    {
        TextFlow fresh;
        fresh.setStyle(area.style());
        fresh.setWrapWidth(area.flow().wrapWidth());
        fresh.setText(area.text());
        fresh.settleAll();
        // A failed ASSERT leaves this function but not the test that called it. The counts must
        // agree before the loop, which asks the area for line numbers taken from the fresh flow.
        ASSERT_EQ(area.flow().lineCount(), fresh.lineCount());
        for (std::size_t line = 0; line < fresh.lineCount(); line += 97)
            ASSERT_EQ(area.flow().lineStart(line), fresh.lineStart(line)) << "line " << line;
        EXPECT_EQ(area.maxScrollY(), double(fresh.lineCount()) * pitch() - kViewHeight);
    }
};

// The paste itself lays out a bounded slice and shows the caret at the pasted text's end; the
// frames after it lay out the rest a bounded slice each, the caret keeping its place in view.
TEST_F(AMegabytePaste, AnswersAtOnceAndSettlesABoundedSliceAFrame)
{
    CountingEngine counting;
    press(Key::V, ModCtrl);
    EXPECT_LT(counting.bytes, kStepBound) << "the paste's own step";
    EXPECT_EQ(area.text(), big);
    EXPECT_EQ(area.caret(), big.size());
    EXPECT_FALSE(area.flow().settled());
    EXPECT_TRUE(area.animating()) << "the stage keeps asking for frames while text is pending";
    EXPECT_EQ(area.scrollY(), area.maxScrollY());
    EXPECT_LE(caretTopInView() + pitch(), kViewHeight + 0.01);
    EXPECT_GE(caretTopInView(), 0);
    EXPECT_GT(shownRuns(), 0);

    const double caretInView = caretTopInView();
    int frames = 0;
    while (!area.flow().settled()) {
        // frame() makes a counter of its own, so this bounds a single frame. The outer counter
        // goes on adding up behind it, but its total was checked before the loop.
        EXPECT_LT(frame(), kStepBound) << "frame " << frames;
        ASSERT_EQ(caretTopInView(), caretInView) << "frame " << frames;
        ASSERT_EQ(area.scrollY(), area.maxScrollY()) << "frame " << frames;
        // The limit makes a flow that never settles fail here and not hang the run.
        ASSERT_LT(++frames, 200);
    }
    EXPECT_GT(frames, 10);
    expectFreshLayout();
    EXPECT_EQ(area.caret(), big.size());
}

// While most of the text is pending, the keys, a press and the scrollbar answer as they do
// on laid-out text, and a view in the middle stays on the line it shows while the rest settles.
TEST_F(AMegabytePaste, KeysPressesAndTheScrollbarAnswerWhileTheRestIsPending)
{
    press(Key::V, ModCtrl);
    press(Key::PageUp);
    press(Key::Up);
    EXPECT_GE(caretTopInView(), 0);
    EXPECT_LE(caretTopInView() + pitch(), kViewHeight + 0.01);
    std::size_t line = caretLine();
    press(Key::Down);
    EXPECT_EQ(caretLine(), line + 1);

    // The thumb dragged to the track's middle shows the text's middle.
    press(Key::Home, ModCtrl);
    engine::Node* thumb = area.find("scrollThumb");
    engine::Point grab = centreOf(*thumb);
    // The track's bounds are mapped to world coordinates because the drag is given stage points,
    // while localBounds() is relative to the track itself.
    engine::Rect trackBounds = area.find("scrollTrack")->worldTransform().mapRect(area.find("scrollTrack")->localBounds());
    CountingEngine counting;
    drag(grab, { grab.x, trackBounds.y + trackBounds.height / 2 });
    EXPECT_LT(counting.bytes, kStepBound) << "a drag into pending text lays out what it shows";
    EXPECT_NEAR(area.scrollY() / area.maxScrollY(), 0.5, 0.1);
    EXPECT_GT(shownRuns(), 2);
    auto [top, offset] = topOfView();
    EXPECT_GT(top.index, big.size() / 4);
    EXPECT_LT(top.index, big.size() * 3 / 4);
    EXPECT_EQ(area.caret(), 0u);

    // A press lands on the line drawn under it.
    stage.tap(at(area, 14 + 1, 10 + 2.5 * pitch()));
    EXPECT_EQ(caretTopInView(), area.flow().caretRect({ area.flow().lineStart(caretLine()) }).y - area.scrollY());
    EXPECT_NEAR(caretTopInView(), 2 * pitch() - std::fmod(area.scrollY(), pitch()), pitch() / 2 + 0.01);

    // Home brings the thumb back to the top, where grab was measured, so the same drag can be
    // repeated from a known state.
    press(Key::Home, ModCtrl);
    drag(grab, { grab.x, trackBounds.y + trackBounds.height / 2 });
    std::tie(top, offset) = topOfView();
    int frames = 0;
    while (!area.flow().settled()) {
        frame();
        // Rows above the view may change in number as they are laid out, so the scroll has to move
        // by the same amount as the top row for this difference to stay exactly equal.
        ASSERT_EQ(area.flow().caretRect(top).y - area.scrollY(), offset) << "frame " << frames;
        ASSERT_LT(++frames, 200);
    }
    expectFreshLayout();
}

}
}
