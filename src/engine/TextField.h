#pragma once

#include "engine/Node.h"
#include "engine/TextEngine.h"

#include <memory>
#include <string>

namespace orv::engine {

// A text leaf laid out by the installed text engine. With a box width the text wraps (if
// the style says so) and aligns within it; with a box height it is clipped to it.
class TextField : public Node {
public:
    // What a single line wider than its box does: run on (the box's clip, if any, cuts it),
    // or end early in an ellipsis so the line fits the box width.
    enum class Overflow { RunOn, Ellipsis };

    explicit TextField(std::string name = {}, std::string text = {}, TextStyle style = {});

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const TextStyle& style() const { return m_style; }
    void setStyle(TextStyle style);
    // 0 means "as wide (or as high) as the text".
    double boxWidth() const { return m_boxWidth; }
    double boxHeight() const { return m_boxHeight; }
    void setBox(double width, double height);
    // Vertical centring of the text inside a box of fixed height.
    bool centreVertically() const { return m_centreVertically; }
    void setCentreVertically(bool v);
    Overflow overflow() const { return m_overflow; }
    void setOverflow(Overflow overflow);
    // The text as laid out: the whole text, or its cut start and an ellipsis.
    std::string shownText() const;

    // The shaped text; null without a text engine.
    std::shared_ptr<const TextLayout> layout() const;
    // Where the layout's origin stands in this field's coordinates.
    Point layoutOrigin() const;

    Rect contentBounds() const override;
    bool hitsSelf(Point local) const override;
    const TextField* asTextField() const override { return this; }

private:
    std::string m_text;
    TextStyle m_style;
    double m_boxWidth { 0 };
    double m_boxHeight { 0 };
    bool m_centreVertically { false };
    Overflow m_overflow { Overflow::RunOn };
    mutable std::string m_shown;
    mutable std::shared_ptr<const TextLayout> m_layout;
    mutable bool m_layoutValid { false };
};

}
