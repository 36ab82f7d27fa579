#include "ui/MonospaceLayout.h"

#include "ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

MonospaceLayout::MonospaceLayout(const std::string& text, double fontSize)
    : m_size(text.size())
    , m_advance(fontSize * 0.55)
    , m_height(fontSize * 1.2)
{
    for (std::size_t i = 0; i < text.size(); i = utf8::next(text, i))
        m_stops.push_back(i);
    m_stops.push_back(text.size());
}

engine::Size MonospaceLayout::size() const { return { m_advance * double(m_stops.size() - 1), m_height }; }

std::size_t MonospaceLayout::stopIndex(std::size_t index) const
{
    auto it = std::lower_bound(m_stops.begin(), m_stops.end(), std::min(index, m_size));
    return std::size_t(it - m_stops.begin());
}

engine::Rect MonospaceLayout::caretRect(std::size_t index) const
{
    return { m_advance * double(stopIndex(index)), 0, 0, m_height };
}

std::size_t MonospaceLayout::indexAt(engine::Point p) const
{
    double slot = std::round(p.x / m_advance);
    std::size_t k = slot <= 0 ? 0 : std::min(std::size_t(slot), m_stops.size() - 1);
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

}
