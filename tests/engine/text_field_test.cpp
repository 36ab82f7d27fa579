/*
 * Pins down how a text field measures itself, which taps it takes and how it shortens a line,
 * using a fake engine whose sizes can be worked out by hand. ScopedBackend installs the fake
 * before a field is made, so the field asks it for layouts. The fake counts these requests, which
 * shows whether a layout was reused, and gives each byte 10 units of width.
 */
#include "engine/TextField.h"

#include "EngineFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::engine {
namespace {

using testing::formatRect;
using testing::ScopedBackend;

// One line of 10-unit-wide characters, 20 units high: enough to tell sizes apart.
class MonospaceLayout final : public TextLayout {
public:
    explicit MonospaceLayout(std::size_t length)
        : m_length(length)
    {
    }
    Size size() const override { return { 10.0 * double(m_length), 20 }; }
    int lineCount() const override { return 1; }
    int lineOf(std::size_t) const override { return 0; }
    Rect caretRect(std::size_t index) const override { return { 10.0 * double(index), 0, 1, 20 }; }
    // Adding half a character before truncating picks the nearest caret position: x 14 gives 1.9
    // and index 1, x 16 gives 2.1 and index 2. The lower bound comes before the conversion,
    // because a double well below zero has no valid std::size_t value.
    std::size_t indexAt(Point p) const override { return std::min(m_length, std::size_t(std::max(0.0, p.x / 10 + 0.5))); }
    std::size_t nextCaretStop(std::size_t index) const override { return std::min(m_length, index + 1); }
    std::size_t previousCaretStop(std::size_t index) const override { return index ? index - 1 : 0; }
    std::size_t lineStart(int) const override { return 0; }
    std::size_t lineEnd(int) const override { return m_length; }

private:
    std::size_t m_length;
};

class MonospaceEngine final : public TextEngine {
public:
    std::shared_ptr<const TextLayout> layout(const std::string& text, const TextStyle&, double) override
    {
        ++layouts;
        return std::make_shared<MonospaceLayout>(text.size());
    }
    int layouts { 0 };
};

TEST(TextField, MeasuresItsLayoutOrItsBoxAndTakesTapsInside)
{
    MonospaceEngine engine;
    ScopedBackend installed { { &engine, nullptr } };

    TextField field { "textName", "Hero" };
    EXPECT_EQ(formatRect(field.contentBounds()), "0,0 40x20");
    EXPECT_EQ(formatRect(field.contentBounds()), "0,0 40x20");
    EXPECT_EQ(engine.layouts, 1) << "the layout is kept while nothing changes";

    field.setText("Heroine");
    EXPECT_EQ(formatRect(field.contentBounds()), "0,0 70x20");
    EXPECT_EQ(engine.layouts, 2);

    field.setBox(200, 60);
    EXPECT_EQ(formatRect(field.contentBounds()), "0,0 200x60");
    EXPECT_EQ(field.layoutOrigin(), (Point { 0, 0 }));
    field.setCentreVertically(true);
    // The 20-unit line is centred in the 60-unit box: (60 - 20) / 2 = 20.
    EXPECT_EQ(field.layoutOrigin(), (Point { 0, 20 }));

    EXPECT_TRUE(field.hitsSelf({ 150, 50 })) << "the whole box takes taps, not only the glyphs";
    EXPECT_FALSE(field.hitsSelf({ 210, 50 }));
}

TEST(TextField, ALineTooWideForItsBoxEndsInAnEllipsisAtWholeCharacters)
{
    MonospaceEngine engine;
    ScopedBackend installed { { &engine, nullptr } };
    // The fake measures bytes, so the three bytes of the ellipsis are 30 units wide.
    struct Case {
        const char* text;
        // Box 100 holds "Heroine" (70) plus the ellipsis (30) exactly, and box 200 just fits all
        // 20 characters, so nothing is cut. Box 20 is narrower than the ellipsis, which is shown
        // even so.
        double box;
        bool wraps;
        const char* shown;
    } cases[] = {
        { "Hero", 100, false, "Hero" },
        { "Heroine of the North", 100, false, "Heroine\u2026" },
        { "Heroine of the North", 200, false, "Heroine of the North" },
        { "Heroine of the North", 20, false, "\u2026" },
        { "Heroine of the North", 100, true, "Heroine of the North" },
    };
    for (const auto& c : cases) {
        TextField field { "label", c.text };
        TextStyle style;
        // A wrapping field keeps its full text although the ellipsis mode is set below.
        style.wrap = c.wraps;
        field.setStyle(style);
        field.setBox(c.box, 30);
        field.setOverflow(TextField::Overflow::Ellipsis);
        EXPECT_EQ(field.shownText(), c.shown) << c.text << " in " << c.box;
        EXPECT_EQ(field.text(), c.text) << "the field keeps the whole text";
    }
    // With no overflow mode set, the same text runs past its box uncut.
    TextField runsOn { "label", "Heroine of the North" };
    runsOn.setBox(100, 30);
    EXPECT_EQ(runsOn.shownText(), "Heroine of the North");
}

}
}
