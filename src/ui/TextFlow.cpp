#include "ui/TextFlow.h"

#include "engine/Backend.h"
#include "ui/MonospaceLayout.h"
#include "ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

// The longest unwrapped run: short enough that re-shaping one per key costs nothing.
constexpr std::size_t kSegmentBytes = 512;
// Wrapped text is measured in pieces of at most this much: long enough that the shaper's
// cost per call is spread thin, short enough that an edit's first piece is cheap.
constexpr std::size_t kMaxPiece = 4000;
constexpr std::size_t kMinPiece = 64;
// How near the cut of a piece a line may start and still be taken: the shaper's view of
// the last characters (break opportunities look ahead) may change with what follows.
constexpr std::size_t kCutMargin = 8;

}

TextFlow::TextFlow()
{
    m_style.family = "Arial";
    m_style.size = 24;
    setStyle(m_style);
}

void TextFlow::setStyle(engine::TextStyle style)
{
    m_style = std::move(style);
    m_runStyle = m_style;
    m_runStyle.wrap = false;
    m_runStyle.align = engine::TextAlign::Left;
    m_wrapStyle = m_runStyle;
    m_wrapStyle.wrap = true;
    m_lineHeight = std::max(1.0, layoutOf(" ")->size().height);
    relayoutAll();
}

void TextFlow::setWrapWidth(double width)
{
    if (width == m_wrapWidth)
        return;
    m_wrapWidth = width;
    if (m_style.wrap)
        relayoutAll();
}

void TextFlow::setText(std::string text)
{
    m_text = std::move(text);
    relayoutAll();
}

std::shared_ptr<const engine::TextLayout> TextFlow::layoutOf(std::string_view runText) const
{
    std::string owned(runText);
    if (auto* engine = engine::backend().text) {
        if (auto layout = engine->layout(owned, m_runStyle, 0))
            return layout;
    }
    return std::make_shared<MonospaceLayout>(owned, m_runStyle.size);
}

std::shared_ptr<const engine::TextLayout> TextFlow::wrappedLayoutOf(std::string_view piece) const
{
    std::string owned(piece);
    if (auto* engine = engine::backend().text) {
        if (auto layout = engine->layout(owned, m_wrapStyle, m_wrapWidth))
            return layout;
    }
    return std::make_shared<MonospaceLayout>(owned, m_wrapStyle.size, m_wrapWidth);
}

void TextFlow::relayoutAll()
{
    m_softBytes = m_softLines = m_measuredBytes = m_measuredWidth = 0;
    m_runs.clear();
    if (wraps()) {
        m_runs.push_back({ 0, 0, 0, 0 });
        m_runs.back().pending = !m_text.empty();
        keepFinalLine();
        if (m_runs.front().pending)
            m_runs.front().lines = std::uint32_t(estimateLines(0, runEnd(0)));
        renumberFrom(0);
        if (m_runs.front().pending)
            wrapPending(0, 0, kSliceBytes, kMaxPiece, 1);
        return;
    }
    cutSegments(0, m_text.size(), m_runs, kSliceBytes);
    keepFinalLine();
    renumberFrom(0);
}

void TextFlow::replace(std::size_t from, std::size_t to, std::string_view with)
{
    to = std::min(to, m_text.size());
    from = std::min(from, to);
    m_text.replace(from, to - from, with);
    const std::ptrdiff_t delta = std::ptrdiff_t(with.size()) - std::ptrdiff_t(to - from);
    auto shifted = [delta](std::size_t start) { return std::size_t(std::ptrdiff_t(start) + delta); };

    // Runs that start at or before `from` still start where they did.
    std::size_t first = runIndex(from);
    // An edit in the first word of a line can pull that word up onto the line above.
    if (wraps() && first > 0 && !startsLine(m_runs[first].start))
        --first;
    // Old runs that start at or past the edit's end keep their text; from a common line
    // start onwards greedy wrapping gives the same lines, so they are where the new lines
    // may fall in step again. An unwrapped run never reaches past its own text.
    std::size_t resume = std::size_t(std::lower_bound(m_runs.begin(), m_runs.end(), to, [](const Run& r, std::size_t v) { return r.start < v; }) - m_runs.begin());
    if (!wraps()) {
        std::size_t last = to > from ? runIndex(to) : first;
        if (last > first && m_runs[last].start == to)
            --last;
        resume = last + 1;
    }
    const std::size_t regionStart = m_runs[first].start;
    const std::size_t regionEnd = resume < m_runs.size() ? shifted(m_runs[resume].start) : m_text.size();
    for (std::size_t r = resume; r < m_runs.size(); ++r)
        m_runs[r].start = shifted(m_runs[r].start);

    if (!wraps()) {
        std::vector<Run> fresh;
        cutSegments(regionStart, regionEnd, fresh, kSliceBytes);
        spliceRuns(first, resume, fresh);
        keepFinalLine();
        renumberFrom(std::min(first, m_runs.size() - 1));
        return;
    }
    if (regionStart == regionEnd) {
        m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(resume));
        keepFinalLine();
        renumberFrom(std::min(first, m_runs.size() - 1));
        return;
    }
    // The runs up to the first one past the edit become one pending stretch, wrapped at
    // once; the first of them stands for it, so that a key moves no other run in the table.
    if (resume == first) {
        Run region = m_runs[first];
        m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), region);
        ++resume;
    }
    m_runs[first].start = regionStart;
    m_runs[first].pending = true;
    // A big insertion is measured in full pieces from the start, as a fresh layout is; a
    // small one first in three lines' worth at an average advance of half the font size:
    // enough to reach the line after the edit, where the lines usually fall back in step.
    std::size_t firstPiece = with.size() >= kMaxPiece ? kMaxPiece : std::size_t(3 * m_wrapWidth / std::max(1.0, m_style.size * 0.5));
    wrapPending(first, regionStart, regionStart + kSliceBytes, firstPiece, resume);
}

void TextFlow::spliceRuns(std::size_t from, std::size_t to, const std::vector<Run>& with) const
{
    const std::size_t common = std::min(to - from, with.size());
    std::copy(with.begin(), with.begin() + std::ptrdiff_t(common), m_runs.begin() + std::ptrdiff_t(from));
    if (with.size() > common)
        m_runs.insert(m_runs.begin() + std::ptrdiff_t(from + common), with.begin() + std::ptrdiff_t(common), with.end());
    else
        m_runs.erase(m_runs.begin() + std::ptrdiff_t(from + common), m_runs.begin() + std::ptrdiff_t(to));
}

TextFlow::Wrapped TextFlow::wrapPending(std::size_t p, std::size_t from, std::size_t until, std::size_t firstPiece, std::size_t after) const
{
    const std::size_t n = m_text.size();
    // Lines wrapped from a paragraph's start, or from where a full layout also starts a
    // piece, are the full layout's; from anywhere else they are a guess.
    const bool guessed = from > m_runs[p].start ? !startsLine(from) : m_runs[p].guessed;
    std::vector<Run> fresh { Run { from, 0, 0, 0 } };
    std::size_t candidate = after;
    std::size_t leftover = n;
    bool inStep = false;
    auto take = [&](std::size_t start) {
        while (candidate < m_runs.size() && m_runs[candidate].start < start)
            ++candidate;
        if (candidate < m_runs.size() && m_runs[candidate].start == start && !m_runs[candidate].pending && (guessed || !m_runs[candidate].guessed)) {
            inStep = true;
            return false;
        }
        if (m_text[start - 1] != '\n') {
            m_softBytes += double(start - fresh.back().start);
            m_softLines += 1;
        }
        fresh.push_back({ start, 0, 0, 0 });
        fresh.back().guessed = guessed;
        return true;
    };
    auto pieceStarts = [&](std::size_t start) {
        if (start < until || start >= n)
            return true;
        leftover = start;
        fresh.pop_back();
        return false;
    };
    fresh.front().guessed = guessed;
    breakLines(from, firstPiece, take, pieceStarts);
    // Past the text's end every old run is stale; a stretch left over runs on to the next
    // run that starts past it (a pending one starting right there already stands for it).
    if (!inStep && leftover == n)
        candidate = m_runs.size();
    if (leftover < n && candidate < m_runs.size() && m_runs[candidate].start == leftover && !m_runs[candidate].pending)
        ++candidate;
    Wrapped out;
    if (leftover < n) {
        if (candidate < m_runs.size() && m_runs[candidate].start == leftover) {
            m_runs[candidate].guessed = guessed;
        } else {
            std::size_t end = candidate < m_runs.size() ? m_runs[candidate].start : n;
            Run rest { leftover, 0, 0, 0 };
            rest.pending = true;
            rest.guessed = guessed;
            rest.lines = std::uint32_t(estimateLines(leftover, end));
            fresh.push_back(rest);
        }
    }
    std::size_t at = p;
    if (from > m_runs[p].start)
        ++at;
    spliceRuns(at, candidate, fresh);
    out.first = at;
    if (fresh.back().pending)
        out.leftover = at + fresh.size() - 1;
    keepFinalLine();
    renumberFrom(p);
    return out;
}

void TextFlow::layOutAround(std::size_t p, std::size_t index, std::optional<std::size_t> line) const
{
    const std::size_t start = m_runs[p].start;
    const std::size_t end = runEnd(p);
    const std::size_t oldLines = m_runs[p].lines;
    const std::size_t nextLine = m_runs[p].line + oldLines;
    const std::size_t from = index - start <= kContextBytes ? start : guessLineStart(start, index - kContextBytes);
    const std::size_t until = std::min(m_text.size(), index + kContextBytes);
    Wrapped done = wrapPending(p, from, until, kMaxPiece, p + 1);

    // The estimates around what was laid out are set so that the rest keeps its numbers:
    // the caller found this place by them, and the view shows what it found.
    if (from > start) {
        std::size_t head = std::size_t(std::llround(double(oldLines) * double(from - start) / double(end - start)));
        if (line) {
            std::size_t into = runIndex(index) - done.first;
            head = *line > m_runs[p].line + into ? *line - m_runs[p].line - into : 0;
        }
        m_runs[p].lines = std::uint32_t(std::max<std::size_t>(1, head));
        renumberFrom(p);
    }
    if (done.leftover && runEnd(*done.leftover) == end && end > m_runs[*done.leftover].start) {
        Run& rest = m_runs[*done.leftover];
        rest.lines = std::uint32_t(nextLine > rest.line ? std::max<std::size_t>(1, nextLine - rest.line) : 1);
        renumberFrom(*done.leftover);
    }
}

void TextFlow::measureSegment(std::size_t r) const
{
    Run& run = m_runs[r];
    std::size_t shown = displayEnd(r) - run.start;
    run.width = layoutOf(std::string_view(m_text).substr(run.start, shown))->size().width;
    run.pending = false;
    m_measuredBytes += double(shown);
    m_measuredWidth += run.width;
    renumberFrom(r);
}

std::size_t TextFlow::guessLineStart(std::size_t lo, std::size_t near) const
{
    std::string_view text(m_text);
    // After a line break is a line start for certain; after a space is where wrapping
    // breaks most often; between two ASCII characters no cluster is cut.
    std::size_t reach = near > lo + kContextBytes ? near - kContextBytes : lo;
    std::size_t found = text.substr(reach, near - reach).rfind('\n');
    if (found != std::string_view::npos)
        return reach + found + 1;
    const std::size_t limit = std::min(text.size(), near + 256);
    for (std::size_t k = near; k < limit; ++k) {
        if (text[k - 1] == ' ' && text[k] != ' ')
            return k;
    }
    for (std::size_t k = near; k < limit; ++k) {
        if (static_cast<unsigned char>(text[k - 1]) < 0x80 && static_cast<unsigned char>(text[k]) < 0x80)
            return k;
    }
    return std::max(lo, utf8::floorBoundary(text, near));
}

double TextFlow::bytesPerLine() const
{
    if (m_softLines >= 4)
        return m_softBytes / m_softLines;
    return std::max(1.0, m_wrapWidth / std::max(1.0, m_style.size * 0.5));
}

double TextFlow::advancePerByte() const { return m_measuredBytes > 0 ? m_measuredWidth / m_measuredBytes : m_style.size * 0.5; }

std::size_t TextFlow::estimateLines(std::size_t from, std::size_t to) const
{
    std::string_view text(m_text);
    const double perLine = bytesPerLine();
    std::size_t lines = 0;
    for (std::size_t at = from; at < to;) {
        std::size_t brk = text.substr(0, to).find('\n', at);
        std::size_t paraEnd = brk == std::string_view::npos ? to : brk;
        lines += std::max<std::size_t>(1, std::size_t(std::ceil(double(paraEnd - at) / perLine)));
        at = brk == std::string_view::npos ? to : brk + 1;
    }
    return std::max<std::size_t>(1, lines);
}

std::size_t TextFlow::firstPending() const { return std::min(m_firstPending, m_runs.size()); }

std::size_t TextFlow::pendingBytes() const
{
    std::size_t bytes = 0;
    for (std::size_t r = firstPending(); r < m_runs.size(); ++r) {
        if (m_runs[r].pending)
            bytes += runEnd(r) - m_runs[r].start;
    }
    return bytes;
}

bool TextFlow::settle(std::size_t budget)
{
    std::size_t p = firstPending();
    if (p == m_runs.size())
        return false;
    const std::size_t start = m_runs[p].start;
    if (wraps()) {
        wrapPending(p, start, start + std::min(budget, m_text.size() - start), kMaxPiece, p + 1);
    } else {
        std::size_t done = 0;
        for (std::size_t r = p; r < m_runs.size() && done < budget; ++r) {
            if (!m_runs[r].pending)
                continue;
            done += runEnd(r) - m_runs[r].start;
            measureSegment(r);
        }
    }
    return !settled();
}

void TextFlow::settleAll()
{
    while (settle(m_text.size() + 1)) { }
}

// Every line break is followed by a line, also at the very end; a non-empty text that
// does not end in a break ends with its last character.
void TextFlow::keepFinalLine() const
{
    const std::size_t n = m_text.size();
    const bool endsWithBreak = n > 0 && m_text[n - 1] == '\n';
    if (m_runs.empty())
        m_runs.push_back({ 0, 0, 0, 0 });
    while (m_runs.size() > 1 && m_runs.back().start >= n) {
        if (endsWithBreak && m_runs[m_runs.size() - 2].start < n)
            break;
        m_runs.pop_back();
    }
    if (endsWithBreak && m_runs.back().start < n)
        m_runs.push_back({ n, 0, 0, 0 });
    if (m_runs.back().start >= n)
        m_runs.back().pending = false;
}

void TextFlow::renumberFrom(std::size_t r) const
{
    m_widestDirty = true;
    if (m_firstPending >= r)
        m_firstPending = m_runs.size();
    const bool wrapped = wraps();
    for (std::size_t i = r; i < m_runs.size(); ++i) {
        Run& run = m_runs[i];
        if (run.pending && m_firstPending > i)
            m_firstPending = i;
        if (!run.pending || !wrapped)
            run.lines = 1;
        if (i == 0) {
            run.line = 0;
            run.x = 0;
        } else if (wrapped || startsLine(run.start)) {
            run.line = m_runs[i - 1].line + m_runs[i - 1].lines;
            run.x = 0;
        } else {
            run.line = m_runs[i - 1].line;
            run.x = m_runs[i - 1].x + m_runs[i - 1].width;
        }
    }
}

bool TextFlow::startsLine(std::size_t start) const { return start == 0 || (start <= m_text.size() && m_text[start - 1] == '\n'); }

std::size_t TextFlow::runIndex(std::size_t index) const
{
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), index, [](std::size_t v, const Run& r) { return v < r.start; });
    return it == m_runs.begin() ? 0 : std::size_t(it - m_runs.begin()) - 1;
}

std::size_t TextFlow::runIndex(TextPosition p) const
{
    std::size_t r = runIndex(p.index);
    if (p.affinity == Affinity::Upstream && r > 0 && m_runs[r].start == p.index && endsSoftly(r - 1))
        return r - 1;
    return r;
}

std::size_t TextFlow::laidOutRun(std::size_t index) const
{
    while (true) {
        std::size_t r = runIndex(index);
        if (!m_runs[r].pending)
            return r;
        if (wraps())
            layOutAround(r, index, std::nullopt);
        else
            measureSegment(r);
    }
}

std::size_t TextFlow::laidOutRun(TextPosition p) const
{
    // At the end of a soft line the caret is drawn on the line before.
    if (p.affinity == Affinity::Upstream && p.index > 0)
        laidOutRun(p.index - 1);
    laidOutRun(p.index);
    return runIndex(p);
}

std::pair<std::size_t, std::size_t> TextFlow::laidOutLine(std::size_t line) const
{
    while (true) {
        line = std::min(line, lineCount() - 1);
        auto lines = runsOfLine(line);
        const Run& run = m_runs[lines.first];
        if (!run.pending || !wraps())
            return lines;
        // The byte that far into the stretch as the line is into its estimated lines.
        std::size_t start = run.start, end = runEnd(lines.first);
        double into = (double(line - run.line) + 0.5) / double(run.lines);
        std::size_t index = utf8::floorBoundary(m_text, std::min(end - 1, start + std::size_t(into * double(end - start))));
        layOutAround(lines.first, std::max(index, start), line);
    }
}

std::size_t TextFlow::runEnd(std::size_t r) const { return r + 1 < m_runs.size() ? m_runs[r + 1].start : m_text.size(); }

std::size_t TextFlow::displayEnd(std::size_t r) const
{
    std::size_t end = runEnd(r);
    return end > m_runs[r].start && m_text[end - 1] == '\n' ? end - 1 : end;
}

bool TextFlow::endsSoftly(std::size_t r) const
{
    return r + 1 < m_runs.size() && m_runs[r + 1].line != m_runs[r].line && !startsLine(m_runs[r + 1].start);
}

std::shared_ptr<const engine::TextLayout> TextFlow::runLayout(std::size_t r) const
{
    return layoutOf(std::string_view(m_text).substr(m_runs[r].start, displayEnd(r) - m_runs[r].start));
}

std::pair<std::size_t, std::size_t> TextFlow::runsOfLine(std::size_t line) const
{
    auto lo = std::lower_bound(m_runs.begin(), m_runs.end(), line, [](const Run& r, std::size_t v) { return r.line < v; });
    auto hi = std::upper_bound(lo, m_runs.end(), line, [](std::size_t v, const Run& r) { return v < r.line; });
    // No run starts the line: it is one of a pending stretch's (or past the last line).
    if (lo == hi)
        return { std::size_t(hi - m_runs.begin()) - 1, std::size_t(hi - m_runs.begin()) - 1 };
    return { std::size_t(lo - m_runs.begin()), std::size_t(hi - m_runs.begin()) - 1 };
}

engine::Size TextFlow::contentSize() const
{
    double height = double(lineCount()) * m_lineHeight;
    if (wraps())
        return { m_wrapWidth, height };
    if (m_widestDirty) {
        m_widestLine = 0;
        for (const Run& r : m_runs)
            m_widestLine = std::max(m_widestLine, r.x + r.width);
        m_widestDirty = false;
    }
    return { m_widestLine, height };
}

std::size_t TextFlow::lineOf(TextPosition p) const { return m_runs[laidOutRun(p)].line; }

std::size_t TextFlow::lineStart(std::size_t line) const { return m_runs[laidOutLine(line).first].start; }

TextPosition TextFlow::lineEnd(std::size_t line) const
{
    std::size_t last = laidOutLine(line).second;
    if (endsSoftly(last))
        return { runEnd(last), Affinity::Upstream };
    return { displayEnd(last), Affinity::Downstream };
}

engine::Rect TextFlow::caretRect(TextPosition p) const
{
    std::size_t r = laidOutRun(p);
    const Run& run = m_runs[r];
    std::size_t local = std::min(p.index, displayEnd(r)) - run.start;
    double x = run.x + runLayout(r)->caretRect(local).x;
    return { x, double(run.line) * m_lineHeight, 0, m_lineHeight };
}

TextPosition TextFlow::positionAt(engine::Point p) const
{
    double row = std::floor(p.y / m_lineHeight);
    std::size_t line = row <= 0 ? 0 : std::min(std::size_t(row), lineCount() - 1);
    auto [first, last] = laidOutLine(line);
    std::size_t r = first;
    while (r < last && m_runs[r + 1].x <= p.x)
        ++r;
    if (m_runs[r].pending)
        measureSegment(r);
    const Run& run = m_runs[r];
    std::size_t shown = displayEnd(r) - run.start;
    std::size_t local = runLayout(r)->indexAt({ p.x - run.x, m_lineHeight / 2 });
    if (local >= shown) {
        if (endsSoftly(r))
            return { runEnd(r), Affinity::Upstream };
        return { run.start + shown, Affinity::Downstream };
    }
    return { run.start + local, Affinity::Downstream };
}

std::size_t TextFlow::nextStop(std::size_t index) const
{
    index = std::min(index, m_text.size());
    std::size_t r = laidOutRun(index);
    std::size_t start = m_runs[r].start;
    std::size_t shown = displayEnd(r);
    if (index < shown)
        return start + runLayout(r)->nextCaretStop(index - start);
    return index < m_text.size() ? index + 1 : index;
}

std::size_t TextFlow::previousStop(std::size_t index) const
{
    index = std::min(index, m_text.size());
    std::size_t r = laidOutRun(index);
    std::size_t start = m_runs[r].start;
    if (index > start)
        return start + runLayout(r)->previousCaretStop(std::min(index, displayEnd(r)) - start);
    if (r == 0)
        return 0;
    if (m_text[index - 1] == '\n')
        return index - 1;
    std::size_t b = laidOutRun(index - 1);
    std::size_t before = m_runs[b].start;
    return before + runLayout(b)->previousCaretStop(index - before);
}

std::vector<TextFlow::RunView> TextFlow::runsIn(const engine::Rect& area) const
{
    std::vector<RunView> out;
    if (area.height <= 0)
        return out;
    double top = std::floor(area.y / m_lineHeight);
    double bottom = std::ceil(area.bottom() / m_lineHeight);
    std::size_t firstLine = top <= 0 ? 0 : std::size_t(top);
    if (firstLine >= lineCount() || bottom <= 0)
        return out;
    std::size_t lastLine = std::size_t(bottom);
    for (std::size_t line = firstLine; line <= lastLine && line < lineCount();) {
        auto [r, end] = laidOutLine(line);
        for (; r <= end; ++r) {
            // Unwrapped runs have their measured width; wrapped lines are never wider than the area.
            if (!wraps() && (m_runs[r].x + m_runs[r].width < area.x || m_runs[r].x > area.right()))
                continue;
            if (m_runs[r].pending) {
                measureSegment(r);
                if (m_runs[r].x + m_runs[r].width < area.x)
                    continue;
            }
            const Run& run = m_runs[r];
            out.push_back({ run.start, displayEnd(r), { run.x, double(run.line) * m_lineHeight } });
        }
        line = m_runs[end].line + 1;
    }
    return out;
}

TextFlow::RunView TextFlow::runAt(TextPosition p) const
{
    std::size_t r = laidOutRun(p);
    const Run& run = m_runs[r];
    return { run.start, displayEnd(r), { run.x, double(run.line) * m_lineHeight } };
}

std::size_t TextFlow::segmentEnd(std::size_t from, std::size_t limit) const
{
    if (limit - from <= kSegmentBytes)
        return limit;
    std::string_view text(m_text);
    std::size_t cut = from + kSegmentBytes;
    // After a space is the least visible place to cut, then between two ASCII characters
    // (always a character boundary); only other scripts need the shaper's caret stops.
    for (std::size_t k = cut; k > from + kSegmentBytes / 2; --k) {
        if (text[k - 1] == ' ')
            return k;
    }
    for (std::size_t k = cut; k > from + kSegmentBytes / 2; --k) {
        auto before = static_cast<unsigned char>(text[k - 1]), after = static_cast<unsigned char>(text[k]);
        if (before < 0x80 && after < 0x80)
            return k;
    }
    std::size_t probeEnd = utf8::floorBoundary(text, std::min(limit, cut + 32));
    auto probe = layoutOf(text.substr(from, probeEnd - from));
    std::size_t stop = probe->previousCaretStop(cut - from);
    if (stop == 0)
        stop = probe->nextCaretStop(0);
    return from + std::max<std::size_t>(stop, 1);
}

void TextFlow::cutSegments(std::size_t from, std::size_t to, std::vector<Run>& out, std::size_t budget) const
{
    std::string_view text(m_text);
    std::size_t at = from;
    std::size_t measured = 0;
    while (at < to) {
        std::size_t lineEnd = text.find('\n', at);
        std::size_t limit = lineEnd == std::string_view::npos || lineEnd >= to ? to : lineEnd + 1;
        std::size_t end = segmentEnd(at, limit);
        std::size_t shown = end > at && text[end - 1] == '\n' ? end - 1 : end;
        Run run { at, 0, 0, 0 };
        if (measured < budget) {
            run.width = layoutOf(text.substr(at, shown - at))->size().width;
            measured += shown - at;
            m_measuredBytes += double(shown - at);
            m_measuredWidth += run.width;
        } else {
            run.pending = true;
            run.width = double(shown - at) * advancePerByte();
        }
        out.push_back(run);
        at = end;
    }
}

void TextFlow::breakLines(std::size_t from, std::size_t firstPiece, const std::function<bool(std::size_t)>& take,
    const std::function<bool(std::size_t)>& pieceStarts) const
{
    std::string_view text(m_text);
    const std::size_t n = text.size();
    std::size_t pieceBytes = std::clamp(firstPiece, kMinPiece, kMaxPiece);
    std::size_t cur = from;
    std::size_t heard = from;
    std::size_t paraEnd = 0;
    bool paraKnown = false;
    while (true) {
        if (cur != heard) {
            if (!pieceStarts(cur))
                return;
            heard = cur;
        }
        // The paragraph's end is looked for only as far as the piece reaches, so a text
        // without line breaks is not searched to its end for every piece.
        if (!paraKnown || cur > paraEnd) {
            std::size_t window = std::min(n, cur + pieceBytes + 1);
            std::size_t found = text.substr(0, window).find('\n', cur);
            paraKnown = found != std::string_view::npos || window == n;
            paraEnd = found != std::string_view::npos ? found : window;
        }
        if (paraKnown && cur == paraEnd) {
            if (paraEnd == n || !take(paraEnd + 1))
                return;
            cur = paraEnd + 1;
            continue;
        }
        std::size_t pieceEnd = paraEnd;
        if (paraEnd - cur > pieceBytes)
            pieceEnd = std::max(utf8::floorBoundary(text, cur + pieceBytes), utf8::next(text, cur));
        const bool wholeParagraph = paraKnown && pieceEnd == paraEnd;
        const std::size_t length = pieceEnd - cur;
        auto layout = wrappedLayoutOf(text.substr(cur, length));

        // Every line of a piece that holds the rest of its paragraph is decided; of a piece
        // cut inside it, the last line could still go on past the cut.
        std::size_t taken = 0;
        const int lines = layout->lineCount();
        for (int line = 1; line < lines; ++line) {
            std::size_t start = layout->lineStart(line);
            if (!wholeParagraph && start + kCutMargin > length)
                break;
            if (start <= taken)
                continue;
            if (!take(cur + start))
                return;
            taken = start;
        }
        if (wholeParagraph) {
            if (paraEnd == n || !take(paraEnd + 1))
                return;
            cur = paraEnd + 1;
            pieceBytes = kMaxPiece;
            continue;
        }
        // A piece too short for one decided line is grown; after the first piece (small,
        // for an edit that falls back in step at once) they are full size.
        pieceBytes = taken == 0 ? pieceBytes * 2 : std::max(pieceBytes, kMaxPiece);
        cur += taken;
    }
}

}
