/*
 * Lays text out on a grid of equal-width characters and answers caret questions about it. The
 * constructor records the caret stops and wraps them into lines; the other methods only read those
 * tables. m_stops holds byte offsets into the text, while m_lineStarts holds positions within
 * m_stops, so the two must not be mixed. stopIndex converts from the first kind to the second.
 */
#include "ui/MonospaceLayout.h"

#include "ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

MonospaceLayout::MonospaceLayout(const std::string& text, double fontSize, double width)
    : m_size(text.size())
    , m_advance(fontSize * 0.55)
    , m_height(fontSize * 1.2)
{
    for (std::size_t i = 0; i < text.size(); i = utf8::next(text, i))
        m_stops.push_back(i);
    // The end of the text is a stop too, so even empty text has one stop and one line.
    m_stops.push_back(text.size());
    m_lineStarts.push_back(0);
    const std::size_t count = m_stops.size() - 1;
    // At least one character per line keeps the loop advancing. With no positive width the limit
    // exceeds count, so nothing wraps.
    const std::size_t perLine = width > 0 ? std::max<std::size_t>(1, std::size_t(width / m_advance)) : count + 1;
    auto isSpace = [&](std::size_t k) { return text[m_stops[k]] == ' '; };
    std::size_t start = 0;
    while (count - start > perLine) {
        std::size_t end = start + perLine;
        // Spaces hang at the end of the line; else the line ends after its last space.
        if (isSpace(end)) {
            while (end < count && isSpace(end))
                ++end;
        } else {
            // With "hello world" and 8 per line, k backs up from 8 to 6, just after the space. A
            // word too long for the line is cut at the limit.
            std::size_t k = end;
            while (k > start + 1 && !isSpace(k - 1))
                --k;
            if (k > start + 1)
                end = k;
        }
        // Hanging spaces may reach the end of the text; no empty line is added then.
        if (end >= count)
            break;
        m_lineStarts.push_back(end);
        start = end;
    }
}

engine::Size MonospaceLayout::size() const
{
    std::size_t widest = 0;
    for (std::size_t line = 0; line < m_lineStarts.size(); ++line) {
        std::size_t end = line + 1 < m_lineStarts.size() ? m_lineStarts[line + 1] : m_stops.size() - 1;
        widest = std::max(widest, end - m_lineStarts[line]);
    }
    return { m_advance * double(widest), m_height * double(m_lineStarts.size()) };
}

std::size_t MonospaceLayout::stopIndex(std::size_t index) const
{
    // Offsets past the end are clamped; one inside a character moves to the next stop.
    auto it = std::lower_bound(m_stops.begin(), m_stops.end(), std::min(index, m_size));
    return std::size_t(it - m_stops.begin());
}

int MonospaceLayout::lineOf(std::size_t index) const
{
    std::size_t k = stopIndex(index);
    // A stop where a line begins belongs to that line, not the one before.
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), k);
    return int(it - m_lineStarts.begin()) - 1;
}

engine::Rect MonospaceLayout::caretRect(std::size_t index) const
{
    int line = lineOf(index);
    double column = double(stopIndex(index) - m_lineStarts[std::size_t(line)]);
    return { m_advance * column, m_height * line, 0, m_height };
}

std::size_t MonospaceLayout::indexAt(engine::Point p) const
{
    double row = std::floor(p.y / m_height);
    int line = row <= 0 ? 0 : std::min(int(row), lineCount() - 1);
    std::size_t first = m_lineStarts[std::size_t(line)];
    std::size_t last = std::size_t(line) + 1 < m_lineStarts.size() ? m_lineStarts[std::size_t(line) + 1] : m_stops.size() - 1;
    // Rounding picks the nearer gap: with an advance of 11, x = 16 gives 1 and 17 gives 2.
    double slot = std::round(p.x / m_advance);
    std::size_t k = slot <= 0 ? first : std::min(first + std::size_t(slot), last);
    return m_stops[k];
}

std::size_t MonospaceLayout::nextCaretStop(std::size_t index) const
{
    auto it = std::upper_bound(m_stops.begin(), m_stops.end(), index);
    return it == m_stops.end() ? m_size : *it;
}

std::size_t MonospaceLayout::previousCaretStop(std::size_t index) const
{
    auto it = std::lower_bound(m_stops.begin(), m_stops.end(), std::min(index, m_size));
    return it == m_stops.begin() ? 0 : *std::prev(it);
}

std::size_t MonospaceLayout::lineStart(int line) const { return m_stops[m_lineStarts[std::size_t(std::clamp(line, 0, lineCount() - 1))]]; }

std::size_t MonospaceLayout::lineEnd(int line) const
{
    int l = std::clamp(line, 0, lineCount() - 1);
    // A wrapped line ends where the next starts, hanging spaces included.
    return std::size_t(l) + 1 < m_lineStarts.size() ? m_stops[m_lineStarts[std::size_t(l) + 1]] : m_size;
}

}
