/*
 * Breaks a text into positioned lines once, then answers caret, hit and paint requests from them.
 * The constructor runs layOut(), which splits the text into paragraphs, has measure() collect
 * widths and flags from pango, lets breakParagraph() choose the line ends, then aligns the lines
 * and groups them into blocks. Later calls find a line and its block, whose pango layout
 * blockLayout() builds on first use. Callers' offsets are bytes of m_text while pango counts bytes
 * of the block's text; toBlock() and fromBlock() convert between the two.
 */
#include "render/PangoTextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace orv::render {

namespace {

constexpr double kPango = PANGO_SCALE;
constexpr std::size_t kBlockBytes = 4096;
constexpr int kBlockLines = 64;

enum : std::uint8_t { kLineBreak = 1, kWhite = 2, kCursor = 4 };

// The length of the line separator starting at p (pango's paragraph separators and the
// characters that force a line break), or 0.
std::size_t separatorAt(const std::string& text, std::size_t p)
{
    unsigned char c = static_cast<unsigned char>(text[p]);
    // A carriage return and line feed pair is one separator: in "a\r\nb" position 1 gives 2, so no
    // empty line appears between a and b.
    if (c == '\r')
        return p + 1 < text.size() && text[p + 1] == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f')
        return 1;
    // These bytes are U+0085 in UTF-8; the test after it matches U+2028 and U+2029.
    if (c == 0xC2 && p + 1 < text.size() && static_cast<unsigned char>(text[p + 1]) == 0x85)
        return 2;
    if (c == 0xE2 && p + 2 < text.size() && static_cast<unsigned char>(text[p + 1]) == 0x80
        && (static_cast<unsigned char>(text[p + 2]) == 0xA8 || static_cast<unsigned char>(text[p + 2]) == 0xA9))
        return 3;
    return 0;
}

// Decides where measure() may cut a long paragraph. It leans towards joining: each regional
// indicator counts as continuing, so a flag made of two of them is not split, at the price of
// treating a row of flags as one cluster.
bool continuesCluster(gunichar c)
{
    return g_unichar_ismark(c) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F)
        || (c >= 0x1F1E6 && c <= 0x1F1FF);
}

}

struct PangoTextLayout::Measured {
    // Per character of the paragraph: its byte offset, advance, break flags and the
    // ascent and descent of its run (0 for characters inside a cluster).
    std::vector<std::size_t> offset;
    // One longer than the other arrays, so that prefix[b] - prefix[a] is the width of characters a
    // up to but not including b. Advances 5, 6 and 7 give 0, 5, 11, 18, and the last two
    // characters take 18 - 5 = 13.
    std::vector<double> prefix { 0 };
    std::vector<std::uint8_t> flags;
    std::vector<float> ascent;
    std::vector<float> descent;
    // Covers only the piece being measured, by byte from its start, with -1 for bytes inside a
    // character. measure() refills it for each piece, so clear() leaves it alone.
    std::vector<int> byteToChar;

    void clear()
    {
        offset.clear();
        prefix.assign(1, 0);
        flags.clear();
        ascent.clear();
        descent.clear();
    }
};

PangoTextLayout::PangoTextLayout(std::string text, const Setup& setup)
    : m_text(std::move(text))
    , m_context(PANGO_CONTEXT(g_object_ref(setup.context)))
    , m_font(pango_font_description_copy(setup.font))
    , m_colour(setup.colour)
{
    // One bit per byte offset, including the one past the end: 64 bytes of text need two words, as
    // offset 64 is bit 0 of the second.
    m_stops.assign(m_text.size() / 64 + 1, 0);
    layOut(setup);
}

PangoTextLayout::~PangoTextLayout()
{
    for (auto& b : m_blocks) {
        if (b.layout)
            g_object_unref(b.layout);
    }
    pango_font_description_free(m_font);
    g_object_unref(m_context);
}

void PangoTextLayout::emptyLineMetrics(double& height, double& ascent)
{
    // A negative height means not measured yet; later calls reuse the stored values.
    if (m_emptyHeight < 0) {
        PangoLayout* empty = pango_layout_new(m_context);
        pango_layout_set_font_description(empty, m_font);
        PangoRectangle logical;
        pango_layout_get_extents(empty, nullptr, &logical);
        m_emptyHeight = logical.height / kPango;
        m_emptyAscent = pango_layout_get_baseline(empty) / kPango;
        g_object_unref(empty);
    }
    height = m_emptyHeight;
    ascent = m_emptyAscent;
}

// Appends the paragraph [from, to) to m piece by piece. When a single piece held all of it, *whole
// receives that layout and the caller must release it; otherwise, and for an empty paragraph, it
// stays null.
void PangoTextLayout::measure(std::size_t from, std::size_t to, Measured& m, PangoLayout** whole)
{
    m.clear();
    *whole = nullptr;
    // Pieces short enough that their width stays far inside pango's integer range.
    const double size = std::max(1.0, pango_font_description_get_size(m_font) / kPango);
    // Larger type gets shorter pieces: size 16 gives 31250, clamped to 8192, size 100 gives 5000,
    // and size 4000 gives 125, raised to 256.
    const std::size_t chunkBytes = std::clamp<std::size_t>(std::size_t(500000 / size), 256, 8192);
    std::size_t cs = from;
    while (cs < to) {
        std::size_t ce = to;
        if (to - cs > chunkBytes) {
            ce = cs + chunkBytes;
            // Steps back over UTF-8 continuation bytes, so the piece ends between characters.
            while (ce > cs && (static_cast<unsigned char>(m_text[ce]) & 0xC0) == 0x80)
                --ce;
            // Not inside a cluster: back off characters that join the one before.
            std::size_t tries = 0, candidate = ce;
            // The search goes back at most 64 characters and then settles for where it stands,
            // which bounds the work on endless runs of joining characters.
            while (candidate > cs + 1 && tries++ < 64) {
                const char* prev = g_utf8_prev_char(m_text.data() + candidate);
                if (!continuesCluster(g_utf8_get_char(m_text.data() + candidate)) && g_utf8_get_char(prev) != 0x200D)
                    break;
                candidate = std::size_t(prev - m_text.data());
            }
            if (candidate > cs + 1)
                ce = candidate;
        }
        PangoLayout* layout = pango_layout_new(m_context);
        pango_layout_set_font_description(layout, m_font);
        // blockLayout() has to use the same font and direction settings, or drawn lines would not
        // match the widths measured here.
        pango_layout_set_auto_dir(layout, FALSE);
        pango_layout_set_text(layout, m_text.data() + cs, int(ce - cs));

        int attrCount = 0;
        const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
        const std::size_t base = m.offset.size();
        m.byteToChar.assign(ce - cs + 1, -1);
        int ci = 0;
        for (const char* p = m_text.data() + cs; p < m_text.data() + ce; p = g_utf8_next_char(p), ++ci) {
            std::size_t at = std::size_t(p - m_text.data());
            m.byteToChar[at - cs] = ci;
            m.offset.push_back(at);
            std::uint8_t f = 0;
            if (ci < attrCount) {
                f |= attrs[ci].is_line_break ? kLineBreak : 0;
                f |= attrs[ci].is_white ? kWhite : 0;
                f |= attrs[ci].is_cursor_position ? kCursor : 0;
            }
            // A piece starts on a character boundary chosen above: a caret stop, but no
            // break opportunity of its own.
            if (ci == 0 && cs != from)
                f = std::uint8_t((f & ~kLineBreak) | kCursor);
            m.flags.push_back(f);
            m.ascent.push_back(0);
            m.descent.push_back(0);
        }
        std::vector<double> advance(std::size_t(ci), 0);
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        PangoLayoutRun* lastRun = nullptr;
        float runAscent = 0, runDescent = 0;
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
            // Pango reports the end of a line as a null run. In this loop continue still evaluates
            // the condition, which steps to the next cluster.
            if (!run)
                continue;
            if (run != lastRun) {
                PangoRectangle logical;
                pango_layout_iter_get_run_extents(iter, nullptr, &logical);
                int baseline = pango_layout_iter_get_baseline(iter);
                runAscent = float((baseline - logical.y) / kPango);
                runDescent = float((logical.y + logical.height - baseline) / kPango);
                lastRun = run;
            }
            int index = pango_layout_iter_get_index(iter);
            if (index < 0 || std::size_t(index) >= ce - cs)
                continue;
            int c = m.byteToChar[std::size_t(index)];
            if (c < 0)
                continue;
            PangoRectangle cluster;
            pango_layout_iter_get_cluster_extents(iter, nullptr, &cluster);
            // Clusters come in visual order, which differs from text order in right-to-left runs,
            // so the width is booked by byte index. It goes to the cluster's first character
            // whole: a letter and its combining accent 8 units wide get advances 8 and 0.
            advance[std::size_t(c)] += cluster.width / kPango;
            m.ascent[base + std::size_t(c)] = std::max(m.ascent[base + std::size_t(c)], runAscent);
            m.descent[base + std::size_t(c)] = std::max(m.descent[base + std::size_t(c)], runDescent);
        } while (pango_layout_iter_next_cluster(iter));
        pango_layout_iter_free(iter);
        // The sum continues from the previous piece, so prefix runs over the whole paragraph.
        for (double a : advance)
            m.prefix.push_back(m.prefix.back() + a);

        if (cs == from && ce == to)
            *whole = layout;
        else
            g_object_unref(layout);
        cs = ce;
    }
}

// Adds the characters [firstChar, endChar) as the next line. Its top is taken from the line
// before, so lines must be added from top to bottom.
void PangoTextLayout::addLine(std::size_t start, std::size_t end, const Measured& m, std::size_t firstChar, std::size_t endChar)
{
    Line line;
    line.start = start;
    line.end = end;
    double ascent = 0, descent = 0;
    std::size_t lastInk = firstChar;
    for (std::size_t c = firstChar; c < endChar; ++c) {
        ascent = std::max(ascent, double(m.ascent[c]));
        descent = std::max(descent, double(m.descent[c]));
        if (!(m.flags[c] & kWhite))
            lastInk = c + 1;
    }
    // Spaces at the end of a line hang: they take no width in aligning.
    line.width = m.prefix[lastInk] - m.prefix[firstChar];
    // For "ab " at 5 units a character, width is 10 and advance 15. A line of spaces alone has
    // width 0.
    line.advance = m.prefix[endChar] - m.prefix[firstChar];
    if (ascent + descent <= 0)
        emptyLineMetrics(line.height, line.ascent);
    else
        line.height = ascent + descent, line.ascent = ascent;
    line.top = m_lines.empty() ? 0 : m_lines.back().top + m_lines.back().height;
    m_lines.push_back(line);
}

// Records the paragraph's caret stops, then cuts it into lines. It adds at least one line even for
// an empty paragraph, which is why layOut() can read m_lines.back().
void PangoTextLayout::breakParagraph(std::size_t from, std::size_t to, const Measured& m, const Setup& setup)
{
    const std::size_t n = m.offset.size();
    for (std::size_t c = 0; c < n; ++c) {
        if (m.flags[c] & kCursor)
            markStop(m.offset[c]);
    }
    markStop(to);
    std::size_t ls = 0;
    if (!(setup.wrap && setup.width > 0)) {
        // Unwrapped, a line is cut only where it outgrows what pango can measure.
        const std::size_t maxLine = 8192;
        for (std::size_t c = 1; c < n; ++c) {
            if (m.offset[c] - m.offset[ls] >= maxLine && (m.flags[c] & kCursor)) {
                addLine(m.offset[ls], m.offset[c], m, ls, c);
                ls = c;
            }
        }
        addLine(n ? m.offset[ls] : from, to, m, ls, n);
        return;
    }
    // The small allowance keeps text that exactly fills the box from wrapping through rounding in
    // the sums.
    const double width = setup.width + 1e-6;
    std::size_t lastBreak = 0;
    std::size_t i = 0;
    while (i < n) {
        if (i > ls && (m.flags[i] & kLineBreak))
            lastBreak = i;
        // White space never overflows, and neither does the first character of a line, so each
        // line takes at least one character.
        bool overflows = i > ls && !(m.flags[i] & kWhite) && m.prefix[i + 1] - m.prefix[ls] > width;
        if (!overflows) {
            ++i;
            continue;
        }
        // With width 30 and 10 units a character, "ab cd" overflows at c, index 3, where 40 > 30.
        // The break before c is index 3 as well, so the line is "ab " and the next starts at c.
        std::size_t b = lastBreak > ls ? lastBreak : i;
        if (b == i) {
            // No break opportunity on the line: break between whole characters.
            while (b > ls && !(m.flags[b] & kCursor))
                --b;
            // The cluster at the line start is itself wider than the box. It stays whole and
            // sticks out rather than being split.
            if (b == ls) {
                b = i + 1;
                while (b < n && !(m.flags[b] & kCursor))
                    ++b;
            }
        }
        if (b >= n)
            break;
        addLine(m.offset[ls], m.offset[b], m, ls, b);
        ls = b;
        lastBreak = 0;
        // lastBreak has to lie inside the new line, so the characters between its start and i are
        // searched again; the main loop does not go back over them.
        for (std::size_t j = ls + 1; j <= i && j < n; ++j) {
            if (m.flags[j] & kLineBreak)
                lastBreak = j;
        }
        // The character that overflowed is tested again, now against the new line.
        i = std::max(i, b);
    }
    addLine(n ? m.offset[ls] : from, to, m, ls, n);
}

void PangoTextLayout::layOut(const Setup& setup)
{
    Measured measured;
    PangoLayout* sole = nullptr;
    int paragraphs = 0;
    std::size_t ps = 0;
    // Text ending in a separator yields a last empty paragraph: "a\n" gives the lines "a" and "",
    // so the caret has a line to stand on.
    for (;;) {
        std::size_t pe = ps, sep = 0;
        while (pe < m_text.size() && (sep = separatorAt(m_text, pe)) == 0)
            pe += 1;
        PangoLayout* whole = nullptr;
        measure(ps, pe, measured, &whole);
        breakParagraph(ps, pe, measured, setup);
        if (paragraphs++ == 0)
            sole = whole;
        else if (whole)
            g_object_unref(whole);
        if (pe >= m_text.size())
            break;
        ps = pe + sep;
        // The offsets before and after a separator are caret stops, but not the one between the
        // two characters of a pair.
        markStop(ps);
    }
    markStop(0);
    markStop(m_text.size());

    double widest = 0;
    for (const auto& line : m_lines)
        widest = std::max(widest, line.width);
    // Without a width the widest line serves as the box, so the lines must all be known before any
    // is aligned.
    const double box = setup.width > 0 ? setup.width : widest;
    const double share = setup.align == engine::TextAlign::Center ? 0.5 : setup.align == engine::TextAlign::Right ? 1.0 : 0.0;
    // The logical width counts spaces at line ends, as following text would stand after
    // them; wrapped lines' spaces hang in the margin and never widen the text past its box.
    double right = 0, inkRight = 0;
    for (auto& line : m_lines) {
        // In a box of 100 a line of 60 starts at 20 when centred and at 40 when right-aligned. A
        // line wider than the box starts at 0.
        line.x = std::max(0.0, (box - line.width) * share);
        right = std::max(right, line.x + line.advance);
        inkRight = std::max(inkRight, line.x + line.width);
    }
    // In a box of 100, a line with ink to 95 and spaces to 105 counts as 100, while a word
    // reaching 120 still counts as 120.
    if (setup.wrap && setup.width > 0)
        right = std::max(inkRight, std::min(right, setup.width));
    const Line& last = m_lines.back();
    m_size = { right, last.top + last.height };
    // Room for glyphs that reach beyond their logical box: size 20 gives 20 * 0.3 + 2 = 8 units on
    // each side.
    const double pad = pango_font_description_get_size(m_font) / kPango * 0.3 + 2;
    m_paintBounds = { -pad, -pad, right + 2 * pad, m_size.height + 2 * pad };

    // A block takes lines up to both limits, but its first line regardless of length. The 1 added
    // for each further line is the newline that blockLayout() puts between them.
    for (int first = 0; first < int(m_lines.size());) {
        int lastLine = first;
        std::size_t bytes = m_lines[std::size_t(first)].end - m_lines[std::size_t(first)].start;
        while (lastLine + 1 < int(m_lines.size()) && lastLine + 1 - first < kBlockLines) {
            const Line& next = m_lines[std::size_t(lastLine + 1)];
            if (bytes + next.end - next.start + 1 > kBlockBytes)
                break;
            bytes += next.end - next.start + 1;
            ++lastLine;
        }
        m_blocks.push_back({ first, lastLine, nullptr, {} });
        first = lastLine + 1;
    }
    // A one-line text is drawn by the very layout that measured it.
    if (sole && paragraphs == 1 && m_lines.size() == 1) {
        m_blocks.front().layout = sole;
        m_blocks.front().offsets = { 0 };
    } else if (sole) {
        // The measuring layout is not kept when there are more lines, because blocks build their
        // own.
        g_object_unref(sole);
    }
}

const PangoTextLayout::Block& PangoTextLayout::blockOf(int line) const
{
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), line, [](int l, const Block& b) { return l < b.first; });
    return *std::prev(it);
}

// Joins the block's lines with newlines, so that line k of the pango layout is line first + k
// here; paint() and indexAt() rely on that. Lines "ab" and "cd" become "ab\ncd" with offsets 0 and
// 3. The block keeps the layout, and callers must not release it.
PangoLayout* PangoTextLayout::blockLayout(const Block& block) const
{
    if (block.layout)
        return block.layout;
    std::string text;
    block.offsets.clear();
    for (int l = block.first; l <= block.last; ++l) {
        const Line& line = m_lines[std::size_t(l)];
        if (l > block.first)
            text += '\n';
        block.offsets.push_back(text.size());
        text.append(m_text, line.start, line.end - line.start);
    }
    block.layout = pango_layout_new(m_context);
    pango_layout_set_font_description(block.layout, m_font);
    pango_layout_set_auto_dir(block.layout, FALSE);
    pango_layout_set_text(block.layout, text.data(), int(text.size()));
    return block.layout;
}

std::size_t PangoTextLayout::toBlock(const Block& block, int line, std::size_t index) const
{
    const Line& l = m_lines[std::size_t(line)];
    // The offset is held within the line: for one starting at 10 with 5 bytes, index 8 gives 0, 12
    // gives 2 and 20 gives 5, each added to the line's place in the block.
    return block.offsets[std::size_t(line - block.first)] + std::min(index - std::min(index, l.start), l.end - l.start);
}

std::size_t PangoTextLayout::fromBlock(const Block& block, std::size_t blockIndex) const
{
    auto it = std::upper_bound(block.offsets.begin(), block.offsets.end(), blockIndex);
    // With offsets 0 and 3, block index 4 is one byte into the second line, and index 2, the
    // newline, is the end of the first.
    std::size_t k = std::size_t(it - block.offsets.begin()) - 1;
    const Line& l = m_lines[std::size_t(block.first) + k];
    return l.start + std::min(blockIndex - block.offsets[k], l.end - l.start);
}

int PangoTextLayout::lineOf(std::size_t index) const
{
    index = std::min(index, m_text.size());
    // An offset where a wrapped line ends and the next begins belongs to the later line.
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), index, [](std::size_t i, const Line& l) { return i < l.start; });
    return int(it - m_lines.begin()) - 1;
}

engine::Rect PangoTextLayout::caretRect(std::size_t index) const
{
    index = std::min(index, m_text.size());
    int line = lineOf(index);
    const Block& block = blockOf(line);
    PangoLayout* layout = blockLayout(block);
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout, int(toBlock(block, line, index)), &strong, nullptr);
    const Line& l = m_lines[std::size_t(line)];
    return { l.x + strong.x / kPango, l.top, 0, l.height };
}

std::size_t PangoTextLayout::indexAt(engine::Point p) const
{
    // Points above the text pick the first line and points below it the last.
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), p.y, [](double y, const Line& l) { return y < l.top + l.height; });
    int line = std::clamp(int(it - m_lines.begin()), 0, lineCount() - 1);
    const Line& l = m_lines[std::size_t(line)];
    const Block& block = blockOf(line);
    PangoLayout* layout = blockLayout(block);
    PangoLayoutLine* pl = pango_layout_get_line_readonly(layout, line - block.first);
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(pl, int((p.x - l.x) * kPango), &index, &trailing);
    const char* text = pango_layout_get_text(layout);
    // trailing counts the characters to step over when the point is nearer the far edge of the
    // character hit, so the caret lands behind it.
    std::size_t after = std::size_t(g_utf8_offset_to_pointer(text + index, trailing) - text);
    std::size_t result = std::clamp(fromBlock(block, std::min(after, std::size_t(std::char_traits<char>::length(text)))), l.start, l.end);
    // The end of a wrapped line is where the next one starts: a point past it stays on
    // the line pointed at, before its last character.
    if (result == l.end && line + 1 < lineCount() && m_lines[std::size_t(line) + 1].start == l.end && l.end > l.start)
        result = previousCaretStop(l.end);
    // A position inside a cluster moves on to the next caret stop.
    if (!isStop(result))
        result = nextCaretStop(result);
    return result;
}

std::size_t PangoTextLayout::nextCaretStop(std::size_t index) const
{
    for (std::size_t i = index + 1; i < m_text.size(); ++i) {
        // The shift drops the bits below i, so the count of trailing zeros is the distance to the
        // next stop: from i = 5 with bit 9 set it is 4, giving 9. An empty word is skipped whole
        // by setting i to its last bit.
        std::uint64_t word = m_stops[i >> 6] >> (i & 63);
        if (word)
            return std::min(m_text.size(), i + std::size_t(__builtin_ctzll(word)));
        i |= 63;
    }
    return m_text.size();
}

// Gives the nearest stop strictly before index, or 0 when there is none.
std::size_t PangoTextLayout::previousCaretStop(std::size_t index) const
{
    index = std::min(index, m_text.size());
    while (index > 0) {
        --index;
        if (isStop(index))
            return index;
    }
    return 0;
}

std::size_t PangoTextLayout::lineStart(int line) const { return m_lines[std::size_t(std::clamp(line, 0, lineCount() - 1))].start; }

std::size_t PangoTextLayout::lineEnd(int line) const { return m_lines[std::size_t(std::clamp(line, 0, lineCount() - 1))].end; }

// Draws only the lines that meet the clip, so blocks that never show never get a layout built.
// Glyphs take the source already set on cr, as m_colour is not applied here.
void PangoTextLayout::paint(cairo_t* cr) const
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    for (const Block& block : m_blocks) {
        const Line& first = m_lines[std::size_t(block.first)];
        const Line& last = m_lines[std::size_t(block.last)];
        if (last.top + last.height < y1 || first.top > y2)
            continue;
        PangoLayout* layout = blockLayout(block);
        int l = block.first;
        for (GSList* it = pango_layout_get_lines_readonly(layout); it && l <= block.last; it = it->next, ++l) {
            const Line& line = m_lines[std::size_t(l)];
            if (line.top + line.height < y1 || line.top > y2)
                continue;
            // Pango draws a line from its baseline, hence the ascent added to the top.
            cairo_move_to(cr, line.x, line.top + line.ascent);
            pango_cairo_show_layout_line(cr, static_cast<PangoLayoutLine*>(it->data));
        }
    }
}

}
