#pragma once

#include "engine/Geometry.h"
#include "engine/TextEngine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
//
// A big change (a pasted megabyte) is not laid out all at once. Past a budget of bytes the
// rest is left pending: a wrapped stretch stands for an estimate of its lines, an unwrapped
// segment for an estimate of its width, and settle() lays out a bounded slice of it at a
// time. A query that lands on pending text lays out the part it needs first (the lines
// around it, started at a guessed line start), keeping the estimated numbering of the
// rest where it can, so that the view, the caret and the pointer agree while the rest is
// still being laid out; settling replaces every guess with the lines a full layout gives.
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
    // While text is pending the count and everything below it are estimates.
    std::size_t lineCount() const { return m_runs.back().line + m_runs.back().lines; }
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

    // Whether part of the text still waits to be laid out.
    bool settled() const { return firstPending() == m_runs.size(); }
    // Lays out about `budget` bytes of the pending text, the earliest first. Returns
    // whether any is left.
    bool settle(std::size_t budget = kSliceBytes);
    void settleAll();
    // Pending bytes at present (a figure for tests and benchmarks).
    std::size_t pendingBytes() const;

    // What a change, a fresh layout or a slice of settling lays out at most before it
    // leaves the rest pending; and what a query lays out around the place it asks about.
    static constexpr std::size_t kSliceBytes = 32 * 1024;
    static constexpr std::size_t kContextBytes = 6 * 1024;

private:
    struct Run {
        std::size_t start { 0 };
        std::size_t line { 0 };
        double x { 0 };
        double width { 0 };
        // Not laid out yet: a wrapped stretch standing for `lines` estimated lines up to the
        // next run, or an unwrapped segment whose width is an estimate.
        std::uint32_t lines { 1 };
        bool pending { false };
        // Wrapped from a guessed line start: the lines a full layout gives may differ.
        bool guessed { false };
    };
    struct Wrapped {
        // The run holding the first line laid out, and the stretch left pending after the
        // last, if any.
        std::size_t first { 0 };
        std::optional<std::size_t> leftover;
    };

    void relayoutAll();
    // The run holding a byte or a position, without laying anything out.
    std::size_t runIndex(std::size_t index) const;
    std::size_t runIndex(TextPosition p) const;
    // The same, laid out first where it was pending.
    std::size_t laidOutRun(std::size_t index) const;
    std::size_t laidOutRun(TextPosition p) const;
    std::pair<std::size_t, std::size_t> laidOutLine(std::size_t line) const;
    std::size_t runEnd(std::size_t r) const;
    std::size_t displayEnd(std::size_t r) const;
    bool startsLine(std::size_t start) const;
    bool endsSoftly(std::size_t r) const;
    std::shared_ptr<const engine::TextLayout> runLayout(std::size_t r) const;
    std::pair<std::size_t, std::size_t> runsOfLine(std::size_t line) const;

    // Calls take with the start of every line after the one starting at `from`, until it
    // returns false or the text ends. The first piece measured holds about firstPiece bytes.
    // Before each further piece, pieceStarts hears where it starts (a line already taken)
    // and may stop there: the text engine sees no further back than a piece's start, so
    // lines come out the same only where the pieces start in the same places.
    void breakLines(std::size_t from, std::size_t firstPiece, const std::function<bool(std::size_t)>& take,
        const std::function<bool(std::size_t)>& pieceStarts) const;
    std::shared_ptr<const engine::TextLayout> wrappedLayoutOf(std::string_view piece) const;
    // Cuts [from, to) of an unwrapped text into runs (measured) and appends them.
    // Measures up to `budget` bytes of them; the rest are left pending.
    void cutSegments(std::size_t from, std::size_t to, std::vector<Run>& out, std::size_t budget) const;
    std::size_t segmentEnd(std::size_t from, std::size_t limit) const;
    void renumberFrom(std::size_t r) const;
    void keepFinalLine() const;
    // Puts `with` in the place of runs [from, to), moving the runs after only as far as needed.
    void spliceRuns(std::size_t from, std::size_t to, const std::vector<Run>& with) const;

    // Wraps the pending run p from `from` (its start, or a guessed line start inside it,
    // where p keeps the bytes before) until the new lines fall in step with laid-out runs
    // from `after` on, the text ends, or a piece would start at or past `until`, where the
    // rest is left pending; runs between p and `after` are stale and go. The first piece
    // measured holds about firstPiece bytes.
    Wrapped wrapPending(std::size_t p, std::size_t from, std::size_t until, std::size_t firstPiece, std::size_t after) const;
    // Lays out the lines around a byte inside the pending run p; when `line` is given, the
    // line holding the byte keeps that number where it can.
    void layOutAround(std::size_t p, std::size_t index, std::optional<std::size_t> line) const;
    void measureSegment(std::size_t r) const;
    std::size_t guessLineStart(std::size_t lo, std::size_t near) const;
    std::size_t estimateLines(std::size_t from, std::size_t to) const;
    std::size_t firstPending() const;
    double bytesPerLine() const;
    double advancePerByte() const;

    std::string m_text;
    engine::TextStyle m_style;
    engine::TextStyle m_runStyle;
    engine::TextStyle m_wrapStyle;
    double m_wrapWidth { 0 };
    double m_lineHeight { 24 };
    // Filled in lazily: a query that lands on pending text lays that part out first.
    mutable std::vector<Run> m_runs { Run {} };
    mutable double m_widestLine { 0 };
    mutable bool m_widestDirty { true };
    // What the lines and segments laid out so far hold, for the estimates of the rest.
    mutable double m_softBytes { 0 };
    mutable double m_softLines { 0 };
    mutable double m_measuredBytes { 0 };
    mutable double m_measuredWidth { 0 };
    mutable std::size_t m_firstPending { 0 };
};

}
