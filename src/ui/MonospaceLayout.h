#pragma once

#include "engine/TextEngine.h"

#include <string>
#include <vector>

namespace orv::ui {

// The measure of one line when no text engine is installed: every character takes the
// same advance and each code point is a caret stop. It keeps editing usable, and its
// geometry roughly right, in hosts without a renderer.
class MonospaceLayout final : public engine::TextLayout {
public:
    MonospaceLayout(const std::string& text, double fontSize);

    engine::Size size() const override;
    int lineCount() const override { return 1; }
    int lineOf(std::size_t) const override { return 0; }
    engine::Rect caretRect(std::size_t index) const override;
    std::size_t indexAt(engine::Point p) const override;
    std::size_t nextCaretStop(std::size_t index) const override;
    std::size_t previousCaretStop(std::size_t index) const override;
    std::size_t lineStart(int) const override { return 0; }
    std::size_t lineEnd(int) const override { return m_size; }

private:
    std::size_t stopIndex(std::size_t index) const;

    std::vector<std::size_t> m_stops;
    std::size_t m_size { 0 };
    double m_advance { 10 };
    double m_height { 20 };
};

}
