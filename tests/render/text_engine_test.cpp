/*
 * Lays out texts with PangoTextEngine and checks the questions an editor asks of a layout: where
 * the caret stands, which index lies under a point, where lines begin and end, and where the caret
 * may stop. Indices are byte offsets into the UTF-8 text. Sizes are mostly checked against loose
 * limits, as glyph widths depend on the fonts installed. Further tests cover the layout cache, and
 * the last two go through the installed backend, where text fields find the engine without being
 * given one.
 */
#include "engine/Backend.h"
#include "engine/TextField.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "render/PangoTextEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace orv;

namespace {

engine::TextStyle style(double size = 20, bool wrap = false)
{
    engine::TextStyle s;
    s.size = size;
    s.wrap = wrap;
    return s;
}

// Every caret stop from the start to the end, walking forwards.
std::vector<std::size_t> forwardStops(const engine::TextLayout& layout, std::size_t size)
{
    // The size is the text's length in bytes, which is also the last stop.
    std::vector<std::size_t> stops { 0 };
    while (stops.back() < size) {
        std::size_t next = layout.nextCaretStop(stops.back());
        // A layout that fails to move on would keep this loop going for good. Leaving early gives
        // a short list, which then fails the comparison.
        if (next <= stops.back())
            break;
        stops.push_back(next);
    }
    return stops;
}

}

TEST(PangoTextEngine, CaretsAdvanceAlongALineAndIndexAtFindsThemBack)
{
    render::PangoTextEngine engine;
    const std::string text = "Hello, world";
    auto layout = engine.layout(text, style(), 0);
    ASSERT_TRUE(layout);
    EXPECT_GT(layout->size().width, 50);
    EXPECT_GT(layout->size().height, 15);
    EXPECT_EQ(layout->lineCount(), 1);
    // Below zero, so that a first caret at x 0 counts as an advance.
    double lastX = -1;
    // Runs one past the last byte, because the caret can also stand after the text.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        engine::Rect caret = layout->caretRect(i);
        EXPECT_GT(caret.x, lastX) << "index " << i;
        EXPECT_GT(caret.height, 15);
        lastX = caret.x;
        // Half a pixel right of the caret is still in the near half of a letter; past the middle
        // the answer could be the next index.
        EXPECT_EQ(layout->indexAt({ caret.x + 0.5, caret.y + caret.height / 2 }), i);
    }
    // Points beyond either end give the nearest end of the text.
    EXPECT_EQ(layout->indexAt({ -50, 5 }), 0u);
    EXPECT_EQ(layout->indexAt({ 5000, 5 }), text.size());
}

TEST(PangoTextEngine, WrappingBreaksIntoLinesThatCoverTheText)
{
    render::PangoTextEngine engine;
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps on running";
    // The same width is passed to both, and without wrap it must not break the line.
    auto unwrapped = engine.layout(text, style(20, false), 120);
    auto wrapped = engine.layout(text, style(20, true), 120);
    EXPECT_EQ(unwrapped->lineCount(), 1);
    ASSERT_GT(wrapped->lineCount(), 3);
    EXPECT_LE(wrapped->size().width, 120.5);
    EXPECT_EQ(wrapped->lineStart(0), 0u);
    for (int line = 1; line < wrapped->lineCount(); ++line) {
        // A wrapped line ends exactly where the next begins, so spaces at the break belong to a
        // line as well. The shared index counts as the start of the later line, as lineOf confirms
        // below.
        EXPECT_EQ(wrapped->lineStart(line), wrapped->lineEnd(line - 1));
        EXPECT_GT(wrapped->caretRect(wrapped->lineStart(line)).y, wrapped->caretRect(wrapped->lineStart(line - 1)).y);
        EXPECT_EQ(wrapped->lineOf(wrapped->lineStart(line)), line);
    }
    EXPECT_EQ(wrapped->lineEnd(wrapped->lineCount() - 1), text.size());
    // A word longer than the width is broken inside, not left to overflow.
    auto longWord = engine.layout(std::string(60, 'm'), style(20, true), 100);
    EXPECT_GT(longWord->lineCount(), 3);
}

TEST(PangoTextEngine, LineBreaksEndLinesWithoutTheBreakAndAClickPastALineStaysOnIt)
{
    render::PangoTextEngine engine;
    const std::string text = "ab\ncdef\n";
    auto layout = engine.layout(text, style(), 0);
    ASSERT_EQ(layout->lineCount(), 3);
    EXPECT_EQ(layout->lineEnd(0), 2u);
    EXPECT_EQ(layout->lineStart(1), 3u);
    EXPECT_EQ(layout->lineEnd(1), 7u);
    EXPECT_EQ(layout->lineStart(2), 8u);
    double middleOfLine0 = layout->caretRect(0).y + layout->caretRect(0).height / 2;
    EXPECT_EQ(layout->indexAt({ 500, middleOfLine0 }), 2u);

    auto wrapped = engine.layout("aaaa bbbb cccc dddd", style(20, true), 60);
    ASSERT_GT(wrapped->lineCount(), 1);
    engine::Rect first = wrapped->caretRect(0);
    // The index after the first line's last byte already belongs to the second line. A click right
    // of the text must therefore give a smaller index, or the caret would jump down a line.
    std::size_t clicked = wrapped->indexAt({ 59, first.y + first.height / 2 });
    EXPECT_EQ(wrapped->lineOf(clicked), 0);
    EXPECT_LT(clicked, wrapped->lineStart(1));
}

TEST(PangoTextEngine, CaretStopsStayOnCharacterBoundaries)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> stops;
    };
    // The stops are byte offsets. The accent takes two bytes after its letter, so the first stop
    // is 3. The skin tone adds four bytes to the emoji's four, going from 1 to 9. The family is
    // three emoji of four bytes and two joiners of three, 18 in all. The literal before "b" is
    // split because a hex escape would take the b as one more digit.
    const Case cases[] = {
        { "combining accent", "e\xCC\x81x", { 0, 3, 4 } },
        { "two-byte letters", "\xC3\xA7\xC3\xA3o", { 0, 2, 4, 5 } },
        { "emoji with skin tone", "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" "b", { 0, 1, 9, 10 } },
        { "flag", "\xF0\x9F\x87\xA7\xF0\x9F\x87\xB7", { 0, 8 } },
        { "family (zero-width joiners)", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", { 0, 18 } },
    };
    render::PangoTextEngine engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto layout = engine.layout(c.text, style(), 0);
        EXPECT_EQ(forwardStops(*layout, c.text.size()), c.stops);
        for (std::size_t k = 1; k < c.stops.size(); ++k)
            EXPECT_EQ(layout->previousCaretStop(c.stops[k]), c.stops[k - 1]);
        // An index inside a cluster moves to the cluster's edges.
        if (c.stops.size() > 1 && c.stops[1] > 1) {
            EXPECT_EQ(layout->nextCaretStop(1), c.stops[1]);
            EXPECT_EQ(layout->previousCaretStop(1), 0u);
        }
    }
}

TEST(PangoTextEngine, LongTextsWithoutBreaksStayWholeAndWrapWithinTheWidth)
{
    // A pasted character code: no spaces, one very long word.
    std::string code;
    // Each piece is 30 bytes, so the loop stops at 8739 pieces, 262170 bytes.
    while (code.size() < 256 * 1024)
        code += "12,0,1,34,255,16777215,0.5,-3,";
    struct Case {
        const char* what;
        bool wrap;
    };
    render::PangoTextEngine engine;
    for (const auto& c : { Case { "wrapped", true }, Case { "unwrapped", false } }) {
        SCOPED_TRACE(c.what);
        auto layout = engine.layout(code, style(18, c.wrap), 300);
        // Even without wrapping, a text this long comes back as more than one line.
        ASSERT_GT(layout->lineCount(), c.wrap ? 1000 : 1);
        EXPECT_GT(layout->size().width, 200);
        // Only wrapping holds lines to the width passed in.
        if (c.wrap) {
            EXPECT_LE(layout->size().width, 300.5);
        }
        EXPECT_EQ(layout->lineStart(0), 0u);
        EXPECT_EQ(layout->lineEnd(layout->lineCount() - 1), code.size());
        double lastY = -1;
        // Checks one line in 97, which still reaches at least eleven of the more than 1000 wrapped
        // lines.
        for (int line = 0; line < layout->lineCount(); line += 97) {
            std::size_t start = layout->lineStart(line);
            if (line > 0) {
                EXPECT_EQ(start, layout->lineEnd(line - 1));
            }
            EXPECT_EQ(layout->lineOf(start), line);
            engine::Rect caret = layout->caretRect(start);
            EXPECT_GT(caret.y, lastY);
            lastY = caret.y;
            EXPECT_EQ(layout->indexAt({ caret.x + 0.2, caret.y + caret.height / 2 }), start);
        }
    }
}

TEST(PangoTextEngine, SameRequestIsServedFromTheCacheAndEvictionKeepsItBounded)
{
    // Room for four layouts.
    render::PangoTextEngine engine(4);
    auto a = engine.layout("same", style(), 0);
    EXPECT_EQ(engine.layout("same", style(), 0), a);
    // The style is part of what identifies a request, so another size gets its own layout.
    EXPECT_NE(engine.layout("same", style(21), 0), a);
    for (int i = 0; i < 10; ++i)
        engine.layout("text " + std::to_string(i), style(), 0);
    EXPECT_EQ(engine.cachedLayouts(), 4u);
    // The handle kept in a holds the first layout's address, so a different pointer here means
    // that the text was laid out anew.
    EXPECT_NE(engine.layout("same", style(), 0), a);
    // Eviction drops the cache's hold only; a caller's handle still works.
    EXPECT_EQ(a->lineCount(), 1);
}

TEST(PangoTextEngine, BoldAndLargerTextIsWiderAndInvalidUtf8StillLaysOut)
{
    render::PangoTextEngine engine;
    auto plain = engine.layout("Orvandel", style(20), 0);
    engine::TextStyle bold = style(20);
    bold.bold = true;
    EXPECT_GT(engine.layout("Orvandel", bold, 0)->size().width, plain->size().width);
    EXPECT_NEAR(engine.layout("Orvandel", style(40), 0)->size().width, 2 * plain->size().width, 1.0);

    // The bytes FF and FE never occur in valid UTF-8. The literal is split so that the c isn't
    // read as part of the escape.
    auto broken = engine.layout("ab\xFF\xFE" "cd", style(), 0);
    EXPECT_EQ(broken->lineCount(), 1);
    EXPECT_GT(broken->size().width, plain->size().width / 4);
}

TEST(PangoTextEngine, InstalledBackendServesTextFields)
{
    // Sets the shared backend that TextField reads. The emoji test makes the same call, so neither
    // depends on the other having run.
    render::installDefaultBackend();
    ASSERT_NE(engine::backend().text, nullptr);
    ASSERT_NE(engine::backend().coverage, nullptr);
    engine::TextField field("f", "Hello");
    ASSERT_TRUE(field.layout());
    EXPECT_EQ(field.layout()->lineCount(), 1);
}

TEST(PangoTextEngine, EmojiDrawInColourFromTheEmojiFont)
{
    // A name in black with an emoji in it: the letters stay grey, the emoji brings its own
    // colours, which only a colour emoji font reached by font fallback can give. The heart
    // with its presentation selector is also in the text fonts as a black outline.
    render::installDefaultBackend();
    for (const char* name : { "Ana \xF0\x9F\x98\x80", "Ana \xE2\x9D\xA4\xEF\xB8\x8F" }) {
        engine::Node root;
        engine::TextStyle s = style(40);
        s.color = { 0, 0, 0, 255 };
        root.add<engine::TextField>("name", name, s);
        render::Image image = render::renderToImage(root, 200, 60, {});
        int coloured = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                engine::Rgba p = image.pixel(x, y);
                // In a grey pixel red, green and blue are equal and the spread is 0, so black
                // letters never count. The alpha limit leaves out the thin edge pixels.
                if (p.a > 200 && std::max({ p.r, p.g, p.b }) - std::min({ p.r, p.g, p.b }) > 80)
                    ++coloured;
            }
        EXPECT_GT(coloured, 200) << name << ": the emoji drew as a box or in the text colour";
    }
}
