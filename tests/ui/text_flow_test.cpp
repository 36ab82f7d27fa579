#include "ui/TextFlow.h"

#include "engine/Backend.h"
#include "render/Backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

struct TextFlowTest : ::testing::Test {
    void SetUp() override { render::installDefaultBackend(); }

    static TextFlow flow(const std::string& text, double width, bool wrap = true)
    {
        TextFlow f;
        engine::TextStyle style;
        style.family = "Arial";
        style.size = 24;
        style.wrap = wrap;
        f.setStyle(style);
        f.setWrapWidth(width);
        f.setText(text);
        // A fresh layout of the whole text, the reference the tests compare with.
        f.settleAll();
        return f;
    }

    static std::vector<std::size_t> lineStarts(const TextFlow& f)
    {
        std::vector<std::size_t> starts;
        for (std::size_t line = 0; line < f.lineCount(); ++line)
            starts.push_back(f.lineStart(line));
        return starts;
    }

    static std::string lineText(const TextFlow& f, std::size_t line)
    {
        std::size_t start = f.lineStart(line);
        return f.text().substr(start, f.lineEnd(line).index - start);
    }
};

// Counts the bytes handed to the text engine, so that a test can bound what one step lays out.
struct CountingEngine : engine::TextEngine {
    engine::Backend saved = engine::backend();
    std::size_t bytes = 0;
    CountingEngine() { engine::installBackend({ this, saved.coverage }); }
    ~CountingEngine() override { engine::installBackend(saved); }
    std::shared_ptr<const engine::TextLayout> layout(const std::string& text, const engine::TextStyle& style, double width) override
    {
        bytes += text.size();
        return saved.text->layout(text, style, width);
    }
};

// Words in a pseudo-random order with a line break now and then, so no line repeats.
std::string prose(std::size_t size)
{
    static const char* words[] = { "the", "hero", "took", "up", "a", "gleaming", "sword", "and", "walked", "into", "dark", "forest,", "where", "dragons" };
    std::string text;
    std::uint32_t seed = 99;
    while (text.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        text += words[(seed >> 8) % 14];
        text += (seed >> 24) % 40 == 0 ? '\n' : ' ';
    }
    return text;
}

// Numbers and commas without a space: no break opportunity, lines break between characters.
std::string code(std::size_t size)
{
    std::string text = "Aldric,magoF,1,0";
    for (unsigned k = 0; text.size() < size; ++k)
        text += "," + std::to_string((k * 2654435761u) % 16777216u);
    return text;
}

struct BigText {
    const char* name;
    std::function<std::string()> make;
    bool wrap;
};
const BigText kBigTexts[] = {
    { "prose", [] { return prose(1 << 20); }, true },
    { "code", [] { return code(1 << 20); }, true },
    { "unwrapped prose", [] { return prose(1 << 20); }, false },
};
constexpr double kWidth = 400;

TEST_F(TextFlowTest, WrapsAtSpacesWithinTheWidthAndKeepsHardBreaks)
{
    const std::string text = "The quick brown fox jumps over the lazy dog\n\nand keeps on running far away\n";
    TextFlow f = flow(text, 200);
    ASSERT_GT(f.lineCount(), 5u);
    for (std::size_t line = 0; line < f.lineCount(); ++line) {
        std::string shown = lineText(f, line);
        // A soft line ends in the space it broke at, which may hang past the edge.
        std::string ink = shown.substr(0, shown.find_last_not_of(' ') + 1);
        auto layout = f.layoutOf(ink);
        EXPECT_LE(layout->size().width, 200.5) << "line " << line << " '" << shown << "'";
        if (f.lineEnd(line).affinity == Affinity::Upstream) {
            EXPECT_EQ(shown.back(), ' ') << "soft line " << line << " breaks after a space";
            EXPECT_NE(f.text()[f.lineStart(line + 1)], ' ');
        }
    }
    // The empty paragraph and the empty line after the final break are lines of their own.
    std::vector<std::string> lines;
    for (std::size_t line = 0; line < f.lineCount(); ++line)
        lines.push_back(lineText(f, line));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string()), 2);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(f.contentSize().height, double(f.lineCount()) * f.lineHeight());
}

TEST_F(TextFlowTest, AWordOrACodeWiderThanTheLineBreaksWithinTheWidthAndLosesNothing)
{
    for (const std::string& text : { std::string(80, 'm'), std::string("120,45,1,0,17,300,2,2,9,88,1024,7,7,65,3,0,0,0,12,14,91,4,4,4") }) {
        TextFlow f = flow(text, 150);
        EXPECT_GT(f.lineCount(), 2u) << text;
        std::string joined;
        for (std::size_t line = 0; line < f.lineCount(); ++line) {
            EXPECT_LE(f.layoutOf(lineText(f, line))->size().width, 150.5) << text << " line " << line;
            joined += lineText(f, line);
        }
        EXPECT_EQ(joined, text);
    }
}

// Without a text engine (a host with no renderer) the text still wraps and edits.
TEST_F(TextFlowTest, WithoutATextEngineAFixedAdvanceStandsIn)
{
    engine::Backend saved = engine::backend();
    engine::installBackend({});
    TextFlow f = flow("a few short words wrap here\n", 100);
    EXPECT_GT(f.lineCount(), 3u);
    EXPECT_EQ(f.lineStart(f.lineCount() - 1), f.text().size());
    f.replace(2, 5, "long");
    EXPECT_EQ(lineStarts(f), lineStarts(flow(f.text(), 100)));
    TextPosition end = f.lineEnd(0);
    EXPECT_EQ(end.affinity, Affinity::Upstream);
    EXPECT_EQ(f.positionAt({ f.caretRect(end).x + 5, 1 }), end);
    EXPECT_EQ(f.nextStop(0), 1u);
    engine::installBackend(saved);
}

// After every edit the incremental re-wrap must give exactly the lines of a fresh layout.
TEST_F(TextFlowTest, EditsReWrapToTheSameLinesAsAFreshLayout)
{
    std::mt19937 random(7);
    const std::vector<std::string> pieces = { "a", " ", "word ", "longerword", "\n", "x,y,", "é", "👍🏽", "  ", "mmmmmmmmmmmmmmmmmmmmmmmm" };
    for (bool wrap : { true, false }) {
        TextFlow f = flow("Once upon a time there was a hero with a very long name and a sword\nThe end", 230, wrap);
        for (int step = 0; step < 300; ++step) {
            const std::string& text = f.text();
            std::size_t at = random() % (text.size() + 1);
            while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
                --at;
            std::size_t to = at;
            if (random() % 3 == 0) {
                for (int k = int(random() % 12); k > 0 && to < text.size(); --k)
                    to = f.nextStop(to);
            }
            std::string with = random() % 4 == 0 ? std::string() : pieces[random() % pieces.size()];
            f.replace(at, to, with);

            TextFlow fresh = flow(f.text(), 230, wrap);
            ASSERT_EQ(lineStarts(f), lineStarts(fresh)) << "wrap " << wrap << " step " << step << " text '" << f.text() << "'";
            for (std::size_t line = 0; line < f.lineCount(); ++line) {
                TextPosition end = f.lineEnd(line);
                ASSERT_EQ(end, fresh.lineEnd(line));
                ASSERT_NEAR(f.caretRect(end).x, fresh.caretRect(end).x, 1.0) << "line " << line;
            }
        }
    }
}

TEST_F(TextFlowTest, CaretStopsStepOverWholeCharactersAndLineBreaks)
{
    // e + combining acute, a thumbs-up with a skin tone, a family joined by ZWJs, a break.
    const std::string text = "e\u0301\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D\U0001F467x\ny";
    TextFlow f = flow(text, 0, false);
    std::vector<std::size_t> stops { 0 };
    while (stops.back() < text.size())
        stops.push_back(f.nextStop(stops.back()));
    std::size_t afterE = 3, afterThumb = afterE + 8, afterFamily = afterThumb + 18;
    EXPECT_EQ(stops, (std::vector<std::size_t> { 0, afterE, afterThumb, afterFamily, afterFamily + 1, afterFamily + 2, text.size() }));
    for (std::size_t i = stops.size() - 1; i > 0; --i)
        EXPECT_EQ(f.previousStop(stops[i]), stops[i - 1]);
    EXPECT_EQ(f.previousStop(0), 0u);
    EXPECT_EQ(f.nextStop(text.size()), text.size());
}

TEST_F(TextFlowTest, PointsMapToCaretsAndASoftLineEndKeepsItsLine)
{
    TextFlow f = flow("alpha beta gamma delta epsilon zeta eta theta", 160);
    ASSERT_GT(f.lineCount(), 2u);
    for (std::size_t i = 0; i <= f.text().size(); i = f.nextStop(i)) {
        TextPosition p { i, Affinity::Downstream };
        engine::Rect caret = f.caretRect(p);
        EXPECT_EQ(f.positionAt({ caret.x + 0.4, caret.y + caret.height / 2 }).index, i) << "index " << i;
        if (i == f.text().size())
            break;
    }
    // Past the end of a soft line the caret stays on that line, at its end.
    TextPosition end = f.positionAt({ 500, f.lineHeight() / 2 });
    EXPECT_EQ(end.affinity, Affinity::Upstream);
    EXPECT_EQ(end.index, f.lineStart(1));
    EXPECT_EQ(f.lineOf(end), 0u);
    EXPECT_EQ(f.caretRect(end).y, 0);
    EXPECT_EQ(f.caretRect({ end.index, Affinity::Downstream }).y, f.lineHeight());
    // Above and below the text clamp to the first and last line.
    EXPECT_EQ(f.positionAt({ 0, -100 }).index, 0u);
    EXPECT_EQ(f.positionAt({ 1000, 1e6 }).index, f.text().size());
}

// A megabyte pasted at the end lays out a bounded slice at once, enough to answer about the
// caret's place, then a bounded slice per step, and ends with the lines of a fresh layout.
TEST_F(TextFlowTest, AMegabyteIsLaidOutASliceAtATimeAndEndsAsAFreshLayout)
{
    for (const BigText& big : kBigTexts) {
        const std::string pasted = big.make();
        TextFlow f = flow("Once upon a time\n", kWidth, big.wrap);
        CountingEngine counting;
        f.replace(f.text().size(), f.text().size(), pasted);
        const TextPosition end { f.text().size() };
        engine::Rect caret = f.caretRect(end);
        f.runsIn({ caret.x - kWidth, caret.y - 400, kWidth, 420 });
        EXPECT_EQ(f.positionAt({ caret.x, caret.y + f.lineHeight() / 2 }), end) << big.name;
        EXPECT_LT(counting.bytes, TextFlow::kSliceBytes + 4 * TextFlow::kContextBytes) << big.name << ": the paste and the caret's answers";
        ASSERT_FALSE(f.settled()) << big.name;

        int steps = 0;
        std::size_t pending = f.pendingBytes();
        while (!f.settled()) {
            counting.bytes = 0;
            f.settle();
            EXPECT_LT(counting.bytes, TextFlow::kSliceBytes + 8 * 1024) << big.name << " step " << steps;
            EXPECT_LT(f.pendingBytes(), pending) << big.name << " step " << steps;
            pending = f.pendingBytes();
            ASSERT_LT(++steps, 100) << big.name;
        }
        EXPECT_GT(steps, 10) << big.name;

        TextFlow fresh = flow(f.text(), kWidth, big.wrap);
        ASSERT_EQ(f.lineCount(), fresh.lineCount()) << big.name;
        ASSERT_EQ(lineStarts(f), lineStarts(fresh)) << big.name;
        EXPECT_NEAR(f.contentSize().width, fresh.contentSize().width, 0.5) << big.name;
        EXPECT_NEAR(f.caretRect(end).x, fresh.caretRect(end).x, 0.5) << big.name;
    }
}

// While most of a megabyte is pending, a line asked for by its number is laid out under that
// number: a press on row k puts the caret on line k, which starts after line k - 1.
TEST_F(TextFlowTest, WhileTextIsPendingAPressFindsTheLineItsRowShows)
{
    for (const BigText& big : kBigTexts) {
        if (!big.wrap)
            continue;
        TextFlow f = flow("", kWidth);
        f.replace(0, 0, big.make());
        std::mt19937 random(3);
        for (int probe = 0; probe < 40; ++probe) {
            std::size_t row = random() % f.lineCount();
            TextPosition p = f.positionAt({ double(random() % 300), (double(row) + 0.5) * f.lineHeight() });
            ASSERT_EQ(f.lineOf(p), row) << big.name << " probe " << probe;
            EXPECT_EQ(f.caretRect(p).y, double(row) * f.lineHeight()) << big.name;
            EXPECT_LE(f.lineStart(row), p.index) << big.name;
            EXPECT_GE(f.lineEnd(row).index, p.index) << big.name;
            if (row > 0) {
                EXPECT_LT(f.lineStart(row - 1), f.lineStart(row)) << big.name << " row " << row;
            }
        }
        EXPECT_FALSE(f.settled()) << big.name << ": probes lay out only what they ask for";
        f.settleAll();
        ASSERT_EQ(lineStarts(f), lineStarts(flow(f.text(), kWidth))) << big.name;
    }
}

// Edits, queries and slices in any order on a text mostly pending: rows keep answering with
// their own lines, and once settled the lines are a fresh layout's.
TEST_F(TextFlowTest, EditsAndQueriesWhileTextIsPendingSettleToAFreshLayout)
{
    const std::vector<std::string> pieces = { "a", " ", "word ", "\n", "é", "👍🏽", prose(5000), prose(40000) };
    for (bool wrap : { true, false }) {
        TextFlow f = flow("", kWidth, wrap);
        f.replace(0, 0, prose(300000));
        std::mt19937 random(11);
        int whilePending = 0;
        for (int step = 0; step < 120; ++step) {
            const std::string& text = f.text();
            whilePending += !f.settled();
            switch (random() % 4) {
            case 0: {
                std::size_t at = f.previousStop(f.nextStop(random() % (text.size() + 1)));
                std::size_t to = random() % 3 == 0 ? std::min(text.size(), f.nextStop(at + random() % 2000)) : at;
                f.replace(at, to, random() % 5 == 0 ? std::string() : pieces[random() % pieces.size()]);
                break;
            }
            case 1: {
                std::size_t row = random() % f.lineCount();
                TextPosition p = f.positionAt({ double(random() % 400), (double(row) + 0.5) * f.lineHeight() });
                ASSERT_EQ(f.lineOf(p), row) << "wrap " << wrap << " step " << step;
                break;
            }
            case 2: {
                TextPosition p { f.previousStop(random() % (text.size() + 1)) };
                engine::Rect caret = f.caretRect(p);
                ASSERT_EQ(f.positionAt({ caret.x + 0.4, caret.y + caret.height / 2 }).index, p.index) << "wrap " << wrap << " step " << step;
                break;
            }
            default:
                f.settle();
                break;
            }
        }
        EXPECT_GT(whilePending, 40) << "wrap " << wrap << ": many steps find text pending";
        f.settleAll();
        TextFlow fresh = flow(f.text(), kWidth, wrap);
        ASSERT_EQ(lineStarts(f), lineStarts(fresh)) << "wrap " << wrap;
        for (std::size_t line = 0; line < f.lineCount(); line += 37) {
            ASSERT_EQ(f.lineEnd(line), fresh.lineEnd(line)) << "wrap " << wrap << " line " << line;
            ASSERT_NEAR(f.caretRect(f.lineEnd(line)).x, fresh.caretRect(f.lineEnd(line)).x, 0.5) << "wrap " << wrap << " line " << line;
        }
    }
}

}
}
