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

    // The shaped text; null without a text engine.
    std::shared_ptr<const TextLayout> layout() const;
    // Where the layout's origin stands in this field's coordinates.
    Point layoutOrigin() const;

    Rect contentBounds() const override;
    bool hitsSelf(Point local) const override;

private:
    std::string m_text;
    TextStyle m_style;
    double m_boxWidth { 0 };
    double m_boxHeight { 0 };
    bool m_centreVertically { false };
    mutable std::shared_ptr<const TextLayout> m_layout;
    mutable bool m_layoutValid { false };
};

}
