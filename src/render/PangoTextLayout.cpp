#include "render/PangoTextLayout.h"

#include <algorithm>

namespace orv::render {

namespace {
double fromPango(int v) { return double(v) / PANGO_SCALE; }
}

PangoTextLayout::PangoTextLayout(PangoLayout* layout, engine::Rgba colour)
    : m_layout(layout)
    , m_colour(colour)
{
    m_textSize = std::char_traits<char>::length(pango_layout_get_text(m_layout));
    PangoRectangle ink, logical;
    pango_layout_get_extents(m_layout, &ink, &logical);
    m_size = { fromPango(logical.x + logical.width), fromPango(logical.height) };
    engine::Rect l { fromPango(logical.x), fromPango(logical.y), fromPango(logical.width), fromPango(logical.height) };
    engine::Rect i { fromPango(ink.x), fromPango(ink.y), fromPango(ink.width), fromPango(ink.height) };
    m_paintBounds = l.united(i);
}

PangoTextLayout::~PangoTextLayout() { g_object_unref(m_layout); }

int PangoTextLayout::lineCount() const { return pango_layout_get_line_count(m_layout); }

int PangoTextLayout::lineOf(std::size_t index) const
{
    int line = 0, x = 0;
    pango_layout_index_to_line_x(m_layout, int(std::min(index, m_textSize)), FALSE, &line, &x);
    return line;
}

engine::Rect PangoTextLayout::caretRect(std::size_t index) const
{
    PangoRectangle strong;
    pango_layout_get_cursor_pos(m_layout, int(std::min(index, m_textSize)), &strong, nullptr);
    return { fromPango(strong.x), fromPango(strong.y), 0, fromPango(strong.height) };
}

std::size_t PangoTextLayout::indexAt(engine::Point p) const
{
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(m_layout, int(p.x * PANGO_SCALE), int(p.y * PANGO_SCALE), &index, &trailing);
    const char* text = pango_layout_get_text(m_layout);
    std::size_t after = std::size_t(g_utf8_offset_to_pointer(text + index, trailing) - text);
    after = std::min(after, m_textSize);
    // Past the end of a wrapped line pango names the position after its last character,
    // which is where the next line starts; the caret should stay on the line pointed at.
    if (after != std::size_t(index) && after < m_textSize && lineOf(after) != lineOf(std::size_t(index)))
        after = std::size_t(index);
    return snapToStop(after);
}

const std::vector<std::size_t>& PangoTextLayout::caretStops() const
{
    if (m_stopsReady)
        return m_stops;
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(m_layout, &count);
    const char* text = pango_layout_get_text(m_layout);
    const char* at = text;
    m_stops.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        if (attrs[i].is_cursor_position)
            m_stops.push_back(std::size_t(at - text));
        if (*at)
            at = g_utf8_next_char(at);
    }
    m_stopsReady = true;
    return m_stops;
}

std::size_t PangoTextLayout::snapToStop(std::size_t index) const
{
    const auto& stops = caretStops();
    auto it = std::lower_bound(stops.begin(), stops.end(), index);
    return it == stops.end() ? m_textSize : *it;
}

std::size_t PangoTextLayout::nextCaretStop(std::size_t index) const
{
    const auto& stops = caretStops();
    auto it = std::upper_bound(stops.begin(), stops.end(), index);
    return it == stops.end() ? m_textSize : *it;
}

std::size_t PangoTextLayout::previousCaretStop(std::size_t index) const
{
    const auto& stops = caretStops();
    auto it = std::lower_bound(stops.begin(), stops.end(), std::min(index, m_textSize));
    return it == stops.begin() ? 0 : *std::prev(it);
}

std::size_t PangoTextLayout::lineStart(int line) const
{
    PangoLayoutLine* l = pango_layout_get_line_readonly(m_layout, std::clamp(line, 0, lineCount() - 1));
    return l ? std::size_t(l->start_index) : 0;
}

std::size_t PangoTextLayout::lineEnd(int line) const
{
    PangoLayoutLine* l = pango_layout_get_line_readonly(m_layout, std::clamp(line, 0, lineCount() - 1));
    return l ? std::size_t(l->start_index + l->length) : 0;
}

}
