#include "engine/TextField.h"

#include "engine/Backend.h"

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
    m_centreVertically = v;
    touch();
}

std::shared_ptr<const TextLayout> TextField::layout() const
{
    if (!m_layoutValid) {
        auto* engine = backend().text;
        m_layout = engine ? engine->layout(m_text, m_style, m_boxWidth) : nullptr;
        m_layoutValid = engine != nullptr;
    }
    return m_layout;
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
    Size s = l ? l->size() : Size { m_style.size * 0.55 * double(m_text.size()), m_style.size * 1.2 };
    double w = m_boxWidth > 0 ? m_boxWidth : s.width;
    double h = m_boxHeight > 0 ? m_boxHeight : s.height;
    return { 0, 0, w, h };
}

bool TextField::hitsSelf(Point local) const { return hitsBounds() && contentBounds().contains(local); }

}
