/*
 * Shapes text lazily and keeps the result. The setters store values and call touch(); those that
 * affect shaping also clear m_layoutValid, and the next query that needs a layout, whether for
 * size, origin or shown text, has layout() build it again. While no text engine is installed, the
 * size and origin come from estimates based on the font size.
 */
#include "engine/TextField.h"

#include "engine/Backend.h"

#include <vector>

namespace orv::engine {

TextField::TextField(std::string name, std::string text, TextStyle style)
    : Node(std::move(name))
    , m_text(std::move(text))
    , m_style(std::move(style))
{
    setHitsBounds(true);
}

void TextField::setText(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    m_layoutValid = false;
    touch();
}

void TextField::setStyle(TextStyle style)
{
    m_style = std::move(style);
    m_layoutValid = false;
    touch();
}

void TextField::setBox(double width, double height)
{
    m_boxWidth = width;
    m_boxHeight = height;
    m_layoutValid = false;
    touch();
}

void TextField::setCentreVertically(bool v)
{
    // m_layoutValid stays set: centring only moves the origin, which layoutOrigin works out on
    // each call.
    m_centreVertically = v;
    touch();
}

void TextField::setOverflow(Overflow overflow)
{
    if (overflow == m_overflow)
        return;
    m_overflow = overflow;
    m_layoutValid = false;
    touch();
}

namespace {

// The longest start of a single line that fits `width` with an ellipsis after it, cut at
// whole characters (never inside an emoji or an accented letter), its trailing spaces
// dropped. A line that fits is kept whole.
std::string fitWithEllipsis(TextEngine& engine, const std::string& text, const TextStyle& style, double width)
{
    auto whole = engine.layout(text, style, 0);
    if (!whole || whole->size().width <= width)
        return text;
    std::vector<std::size_t> stops;
    for (std::size_t i = whole->nextCaretStop(0); i > 0 && i < text.size(); i = whole->nextCaretStop(i)) {
        if (!stops.empty() && stops.back() == i)
            break;
        stops.push_back(i);
    }
    auto candidate = [&](std::size_t end) {
        std::string cut = text.substr(0, end);
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        return cut + "\u2026";
    };
    // The widths of the candidates grow with their length: the last that fits is found by
    // halving, a handful of layouts for any line.
    std::size_t lo = 0, hi = stops.size();
    // lo counts the leading stops known to fit. With five stops of which three fit, mid goes 3, 4
    // and lo ends at 3. Rounding mid up matters: with lo 3 and hi 4, rounding down would try 3
    // forever.
    while (lo < hi) {
        std::size_t mid = (lo + hi + 1) / 2;
        auto l = engine.layout(candidate(stops[mid - 1]), style, 0);
        if (l && l->size().width <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo == 0 ? std::string("\u2026") : candidate(stops[lo - 1]);
}

}

std::shared_ptr<const TextLayout> TextField::layout() const
{
    if (!m_layoutValid) {
        auto* engine = backend().text;
        // Indices into the layout refer to m_shown, which differs from m_text after a cut.
        m_shown = m_text;
        if (engine && m_overflow == Overflow::Ellipsis && m_boxWidth > 0 && !m_style.wrap && m_text.find('\n') == std::string::npos)
            m_shown = fitWithEllipsis(*engine, m_text, m_style, m_boxWidth);
        m_layout = engine ? engine->layout(m_shown, m_style, m_boxWidth) : nullptr;
        // Stays false without an engine, so a later call tries again once one is installed.
        m_layoutValid = engine != nullptr;
    }
    return m_layout;
}

std::string TextField::shownText() const
{
    layout();
    return m_layoutValid ? m_shown : m_text;
}

Point TextField::layoutOrigin() const
{
    if (!m_centreVertically || m_boxHeight <= 0)
        return {};
    auto l = layout();
    double h = l ? l->size().height : m_style.size * 1.2;
    return { 0, (m_boxHeight - h) / 2 };
}

Rect TextField::contentBounds() const
{
    auto l = layout();
    // The estimate counts bytes, not characters: at size 20, four ASCII letters give 44 by 24.
    Size s = l ? l->size() : Size { m_style.size * 0.55 * double(m_text.size()), m_style.size * 1.2 };
    double w = m_boxWidth > 0 ? m_boxWidth : s.width;
    double h = m_boxHeight > 0 ? m_boxHeight : s.height;
    return { 0, 0, w, h };
}

bool TextField::hitsSelf(Point local) const { return hitsBounds() && contentBounds().contains(local); }

}
