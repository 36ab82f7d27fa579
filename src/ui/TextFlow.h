#pragma once

#include "engine/Geometry.h"
#include "engine/TextEngine.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ui {

// At a soft line break one byte offset is two places on screen: the end of the upper line
// (Upstream) or the start of the lower one (Downstream).
enum class Affinity { Downstream, Upstream };

struct TextPosition {
    std::size_t index { 0 };
    Affinity affinity { Affinity::Downstream };
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// The laid-out text of an editable field: the text cut into runs, each one line of the
// display (wrapped text) or one stretch of a long line (unwrapped text), every run shaped
// on its own as a single line, all lines one pitch apart.
//
// Runs are what make big texts cheap. The text engine wraps pieces of the text (its break
// opportunities, its measures); an edit re-wraps only from the line before it until the
// new line starts meet the old ones again, which greedy wrapping guarantees from any
// common line start, so a key costs a few lines of shaping however long the text is. A
// long unwrapped line is cut into short runs so that an edit re-shapes one of them, and
// the view draws only the runs it shows.
class TextFlow {
public:
    TextFlow();

    const std::string& text() const { return m_text; }
    // The text must be valid UTF-8; editable fields sanitise what they are given.
    void setText(std::string text);
    // Replaces the bytes [from, to) (both on character boundaries) and re-measures what the
    // change can reach.
    void replace(std::size_t from, std::size_t to, std::string_view with);

    // style.wrap switches wrapping at the wrap width on.
    const engine::TextStyle& style() const { return m_style; }
    void setStyle(engine::TextStyle style);
    double wrapWidth() const { return m_wrapWidth; }
    void setWrapWidth(double width);
    bool wraps() const { return m_style.wrap && m_wrapWidth > 0; }
    // The style each run is shaped and drawn with: the field's, on one unaligned line.
    const engine::TextStyle& runStyle() const { return m_runStyle; }

    double lineHeight() const { return m_lineHeight; }
    std::size_t lineCount() const { return m_runs.back().line + 1; }
    engine::Size contentSize() const;

    std::size_t lineOf(TextPosition p) const;
    std::size_t lineStart(std::size_t line) const;
    // Where a caret stands after the line's last character, with its affinity.
    TextPosition lineEnd(std::size_t line) const;

    // In content coordinates: x from the left of the text, y from the top of line 0.
    engine::Rect caretRect(TextPosition p) const;
    TextPosition positionAt(engine::Point p) const;
    // Neighbouring caret stops: whole characters (grapheme clusters), a line break one.
    std::size_t nextStop(std::size_t index) const;
    std::size_t previousStop(std::size_t index) const;

    // The runs that show in an area of content coordinates, top to bottom and left to right.
    struct RunView {
        std::size_t start { 0 };
        // Past the last byte shown: a line break that ends the run is not shown.
        std::size_t end { 0 };
        engine::Point origin;
    };
    std::vector<RunView> runsIn(const engine::Rect& area) const;
    RunView runAt(TextPosition p) const;
    // The shaped line of a run's text (shared with the fields that draw it).
    std::shared_ptr<const engine::TextLayout> layoutOf(std::string_view runText) const;

    std::size_t runCount() const { return m_runs.size(); }

private:
    struct Run {
        std::size_t start { 0 };
        std::size_t line { 0 };
        double x { 0 };
        double width { 0 };
    };

    void relayoutAll();
    std::size_t runIndex(std::size_t index) const;
    std::size_t runIndex(TextPosition p) const;
    std::size_t runEnd(std::size_t r) const;
    std::size_t displayEnd(std::size_t r) const;
    bool startsLine(std::size_t start) const;
    bool endsSoftly(std::size_t r) const;
    std::shared_ptr<const engine::TextLayout> runLayout(std::size_t r) const;
    std::pair<std::size_t, std::size_t> runsOfLine(std::size_t line) const;

    // Calls take with the start of every line after the one starting at `from`, until it
    // returns false or the text ends. The first piece measured holds about firstPiece bytes.
    void breakLines(std::size_t from, std::size_t firstPiece, const std::function<bool(std::size_t)>& take) const;
    std::shared_ptr<const engine::TextLayout> wrappedLayoutOf(std::string_view piece) const;
    // Cuts [from, to) of an unwrapped text into runs (measured) and appends them.
    void cutSegments(std::size_t from, std::size_t to, std::vector<Run>& out) const;
    std::size_t segmentEnd(std::size_t from, std::size_t limit) const;
    void renumberFrom(std::size_t r);
    void keepFinalLine();

    std::string m_text;
    engine::TextStyle m_style;
    engine::TextStyle m_runStyle;
    engine::TextStyle m_wrapStyle;
    double m_wrapWidth { 0 };
    double m_lineHeight { 24 };
    std::vector<Run> m_runs { Run {} };
    mutable double m_widestLine { 0 };
    mutable bool m_widestDirty { true };
};

}
