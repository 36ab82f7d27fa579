#pragma once

#include "engine/TextEngine.h"

#include <pango/pango.h>

#include <string>
#include <vector>

namespace orv::render {

// A paragraph shaped by pango. Like every layout it is used on the app thread only: the
// caret stops are worked out on first use.
class PangoTextLayout final : public engine::TextLayout {
public:
    // Takes over the reference to the layout.
    PangoTextLayout(PangoLayout* layout, engine::Rgba colour);
    ~PangoTextLayout() override;
    PangoTextLayout(const PangoTextLayout&) = delete;
    PangoTextLayout& operator=(const PangoTextLayout&) = delete;

    engine::Size size() const override { return m_size; }
    int lineCount() const override;
    int lineOf(std::size_t index) const override;
    engine::Rect caretRect(std::size_t index) const override;
    std::size_t indexAt(engine::Point p) const override;
    std::size_t nextCaretStop(std::size_t index) const override;
    std::size_t previousCaretStop(std::size_t index) const override;
    std::size_t lineStart(int line) const override;
    std::size_t lineEnd(int line) const override;

    PangoLayout* pango() const { return m_layout; }
    engine::Rgba colour() const { return m_colour; }
    // Where drawn pixels may fall, in layout units (the logical box, widened by the ink).
    engine::Rect paintBounds() const { return m_paintBounds; }
    std::size_t textSize() const { return m_textSize; }

private:
    const std::vector<std::size_t>& caretStops() const;
    std::size_t snapToStop(std::size_t index) const;

    PangoLayout* m_layout { nullptr };
    engine::Rgba m_colour;
    engine::Size m_size;
    engine::Rect m_paintBounds;
    std::size_t m_textSize { 0 };
    mutable std::vector<std::size_t> m_stops;
    mutable bool m_stopsReady { false };
};

}
