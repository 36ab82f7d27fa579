#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"

#include <cstddef>
#include <memory>
#include <string>

namespace orv::engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string family { "Arial" };
    double size { 20 };
    Rgba color { 0, 0, 0, 255 };
    bool bold { false };
    bool italic { false };
    TextAlign align { TextAlign::Left };
    // Wrap words at the layout width; without it lines only break at line breaks.
    bool wrap { false };
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A shaped paragraph. Indices are byte offsets into the UTF-8 text, always on a
// character boundary.
class TextLayout {
public:
    virtual ~TextLayout() = default;
    // The ink-independent logical size of the laid-out text.
    virtual Size size() const = 0;
    virtual int lineCount() const = 0;
    virtual int lineOf(std::size_t index) const = 0;
    // The caret before the character at index (index == text size: after the last one).
    virtual Rect caretRect(std::size_t index) const = 0;
    // The caret index nearest to a point in layout coordinates.
    virtual std::size_t indexAt(Point p) const = 0;
    // The next or previous caret stop, moving by whole characters (grapheme clusters).
    virtual std::size_t nextCaretStop(std::size_t index) const = 0;
    virtual std::size_t previousCaretStop(std::size_t index) const = 0;
    // First and one-past-last index of the line holding index (without its break).
    virtual std::size_t lineStart(int line) const = 0;
    virtual std::size_t lineEnd(int line) const = 0;
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    // width <= 0 lays the text out without a width limit.
    virtual std::shared_ptr<const TextLayout> layout(const std::string& text, const TextStyle& style, double width) = 0;
};

}
