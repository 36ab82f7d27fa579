#pragma once

#include "engine/TextEngine.h"

#include <string>
#include <vector>

namespace orv::ui {

// The measure of text when no text engine is installed: every character takes the same
// advance, each code point is a caret stop, and with a width lines wrap after spaces (a
// word wider than the line breaks between characters). It keeps editing usable, and its
// geometry roughly right, in hosts without a renderer.
class MonospaceLayout final : public engine::TextLayout {
public:
    // width <= 0: one line.
    MonospaceLayout(const std::string& text, double fontSize, double width = 0);

    engine::Size size() const override;
    int lineCount() const override { return int(m_lineStarts.size()); }
    int lineOf(std::size_t index) const override;
    engine::Rect caretRect(std::size_t index) const override;
    std::size_t indexAt(engine::Point p) const override;
    std::size_t nextCaretStop(std::size_t index) const override;
    std::size_t previousCaretStop(std::size_t index) const override;
    std::size_t lineStart(int line) const override;
    std::size_t lineEnd(int line) const override;

private:
    std::size_t stopIndex(std::size_t index) const;

    // Byte offsets of the code points, then the end; and the stop index of each line start.
    std::vector<std::size_t> m_stops;
    std::vector<std::size_t> m_lineStarts;
    std::size_t m_size { 0 };
    double m_advance { 10 };
    double m_height { 20 };
};

}
