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
    m_runs.clear();
    if (wraps()) {
        m_runs.push_back({ 0, 0, 0, 0 });
        breakLines(0, kMaxPiece, [this](std::size_t start) {
            m_runs.push_back({ start, 0, 0, 0 });
            return true;
        });
    } else {
        cutSegments(0, m_text.size(), m_runs);
    }
    keepFinalLine();
    renumberFrom(0);
}

void TextFlow::replace(std::size_t from, std::size_t to, std::string_view with)
{
    to = std::min(to, m_text.size());
    from = std::min(from, to);
    m_text.replace(from, to - from, with);
    const std::ptrdiff_t delta = std::ptrdiff_t(with.size()) - std::ptrdiff_t(to - from);
    const std::size_t editEnd = from + with.size();
    auto shifted = [delta](std::size_t start) { return std::size_t(std::ptrdiff_t(start) + delta); };

    // Runs that start at or before `from` still start where they did.
    std::size_t first = runIndex(from);
    std::vector<Run> fresh;
    std::size_t resume = m_runs.size();
    if (wraps()) {
        // An edit in the first word of a line can pull that word up onto the line above.
        if (first > 0 && !startsLine(m_runs[first].start))
            --first;
        // Old line starts past the edit are where the new lines may fall in step again;
        // from a common line start onwards, greedy wrapping gives the same lines.
        std::size_t candidate = std::size_t(std::lower_bound(m_runs.begin(), m_runs.end(), to, [](const Run& r, std::size_t v) { return r.start < v; }) - m_runs.begin());
        fresh.push_back({ m_runs[first].start, 0, 0, 0 });
        // Three lines' worth at an average advance of half the font size: enough to reach
        // the line after the edit, where the lines usually fall back in step.
        std::size_t firstPiece = std::size_t(3 * m_wrapWidth / std::max(1.0, m_style.size * 0.5));
        breakLines(m_runs[first].start, firstPiece, [&](std::size_t start) {
            if (start >= editEnd) {
                std::size_t old = std::size_t(std::ptrdiff_t(start) - delta);
                while (candidate < m_runs.size() && m_runs[candidate].start < old)
                    ++candidate;
                if (candidate < m_runs.size() && m_runs[candidate].start == old) {
                    resume = candidate;
                    return false;
                }
            }
            fresh.push_back({ start, 0, 0, 0 });
            return true;
        });
    } else {
        // Unwrapped runs do not reach past their own text: only the runs the edit touches
        // are cut again.
        std::size_t last = to > from ? runIndex(to) : first;
        if (last > first && m_runs[last].start == to)
            --last;
        resume = last + 1;
        std::size_t regionEnd = resume < m_runs.size() ? shifted(m_runs[resume].start) : m_text.size();
        cutSegments(m_runs[first].start, regionEnd, fresh);
    }
    for (std::size_t r = resume; r < m_runs.size(); ++r)
        m_runs[r].start = shifted(m_runs[r].start);
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(resume));
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), fresh.begin(), fresh.end());
    keepFinalLine();
    renumberFrom(first);
}

// Every line break is followed by a line, also at the very end; a non-empty text that
// does not end in a break ends with its last character.
void TextFlow::keepFinalLine()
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
}

void TextFlow::renumberFrom(std::size_t r)
{
    m_widestDirty = true;
    const bool wrapped = wraps();
    for (std::size_t i = r; i < m_runs.size(); ++i) {
        Run& run = m_runs[i];
        if (i == 0) {
            run.line = 0;
            run.x = 0;
        } else if (wrapped || startsLine(run.start)) {
            run.line = m_runs[i - 1].line + 1;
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
    if (lo == m_runs.end())
        return { m_runs.size() - 1, m_runs.size() - 1 };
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

std::size_t TextFlow::lineOf(TextPosition p) const { return m_runs[runIndex(p)].line; }

std::size_t TextFlow::lineStart(std::size_t line) const { return m_runs[runsOfLine(line).first].start; }

TextPosition TextFlow::lineEnd(std::size_t line) const
{
    std::size_t last = runsOfLine(line).second;
    if (endsSoftly(last))
        return { runEnd(last), Affinity::Upstream };
    return { displayEnd(last), Affinity::Downstream };
}

engine::Rect TextFlow::caretRect(TextPosition p) const
{
    std::size_t r = runIndex(p);
    const Run& run = m_runs[r];
    std::size_t local = std::min(p.index, displayEnd(r)) - run.start;
    double x = run.x + runLayout(r)->caretRect(local).x;
    return { x, double(run.line) * m_lineHeight, 0, m_lineHeight };
}

TextPosition TextFlow::positionAt(engine::Point p) const
{
    double row = std::floor(p.y / m_lineHeight);
    std::size_t line = row <= 0 ? 0 : std::min(std::size_t(row), lineCount() - 1);
    auto [first, last] = runsOfLine(line);
    std::size_t r = first;
    while (r < last && m_runs[r + 1].x <= p.x)
        ++r;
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
    std::size_t r = runIndex(index);
    std::size_t start = m_runs[r].start;
    std::size_t shown = displayEnd(r);
    if (index < shown)
        return start + runLayout(r)->nextCaretStop(index - start);
    return index < m_text.size() ? index + 1 : index;
}

std::size_t TextFlow::previousStop(std::size_t index) const
{
    index = std::min(index, m_text.size());
    std::size_t r = runIndex(index);
    std::size_t start = m_runs[r].start;
    if (index > start)
        return start + runLayout(r)->previousCaretStop(std::min(index, displayEnd(r)) - start);
    if (r == 0)
        return 0;
    if (m_text[index - 1] == '\n')
        return index - 1;
    std::size_t before = m_runs[r - 1].start;
    return before + runLayout(r - 1)->previousCaretStop(index - before);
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
    std::size_t lastLine = std::min(lineCount() - 1, std::size_t(bottom));
    std::size_t r = runsOfLine(firstLine).first;
    std::size_t end = runsOfLine(lastLine).second;
    for (; r <= end; ++r) {
        const Run& run = m_runs[r];
        // Unwrapped runs have their measured width; wrapped lines are never wider than the area.
        if (!wraps() && (run.x + run.width < area.x || run.x > area.right()))
            continue;
        out.push_back({ run.start, displayEnd(r), { run.x, double(run.line) * m_lineHeight } });
    }
    return out;
}

TextFlow::RunView TextFlow::runAt(TextPosition p) const
{
    std::size_t r = runIndex(p);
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

void TextFlow::cutSegments(std::size_t from, std::size_t to, std::vector<Run>& out) const
{
    std::string_view text(m_text);
    std::size_t at = from;
    while (at < to) {
        std::size_t lineEnd = text.find('\n', at);
        std::size_t limit = lineEnd == std::string_view::npos || lineEnd >= to ? to : lineEnd + 1;
        std::size_t end = segmentEnd(at, limit);
        std::size_t shown = end > at && text[end - 1] == '\n' ? end - 1 : end;
        out.push_back({ at, 0, 0, layoutOf(text.substr(at, shown - at))->size().width });
        at = end;
    }
}

void TextFlow::breakLines(std::size_t from, std::size_t firstPiece, const std::function<bool(std::size_t)>& take) const
{
    std::string_view text(m_text);
    const std::size_t n = text.size();
    std::size_t pieceBytes = std::clamp(firstPiece, kMinPiece, kMaxPiece);
    std::size_t cur = from;
    std::size_t paraEnd = 0;
    bool paraKnown = false;
    while (true) {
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
