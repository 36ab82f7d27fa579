#pragma once

#include "engine/TextEngine.h"

#include <pango/pango.h>

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace orv::render {

// A paragraph laid out with pango, built to stay linear in the size of the text.
//
// Pango shapes well but wraps a word wider than the width in quadratic time (a 16 kB
// character code takes seconds), and its widths overflow past about two million pixels
// on one line. So pango only measures here: the text is shaped in pieces of a few
// kilobytes, without a width, and the lines are broken greedily over pango's break
// opportunities (spaces hang at the line end; a word wider than the line breaks between
// characters). For drawing and for caret geometry the lines are handed back to pango in
// blocks of a few kilobytes, one pango paragraph per line, made when first needed, so a
// huge text costs its measuring pass and the blocks that are looked at. A line with no
// break is cut after a few kilobytes, where it would be far wider than any screen.
//
// Like every layout it belongs to the app thread.
class PangoTextLayout final : public engine::TextLayout {
public:
    struct Setup {
        PangoContext* context { nullptr };
        const PangoFontDescription* font { nullptr };
        double fontSize { 20 };
        // <= 0: no width; lines end only at line breaks.
        double width { 0 };
        bool wrap { false };
        engine::TextAlign align { engine::TextAlign::Left };
        engine::Rgba colour;
    };

    // The text must be valid UTF-8.
    PangoTextLayout(std::string text, const Setup& setup);
    ~PangoTextLayout() override;
    PangoTextLayout(const PangoTextLayout&) = delete;
    PangoTextLayout& operator=(const PangoTextLayout&) = delete;

    engine::Size size() const override { return m_size; }
    int lineCount() const override { return int(m_lines.size()); }
    int lineOf(std::size_t index) const override;
    engine::Rect caretRect(std::size_t index) const override;
    std::size_t indexAt(engine::Point p) const override;
    std::size_t nextCaretStop(std::size_t index) const override;
    std::size_t previousCaretStop(std::size_t index) const override;
    std::size_t lineStart(int line) const override;
    std::size_t lineEnd(int line) const override;

    engine::Rgba colour() const { return m_colour; }
    // Where drawn pixels may fall, in layout units: the lines' box with room for ink that
    // reaches past it (italics, accents).
    engine::Rect paintBounds() const { return m_paintBounds; }
    std::size_t textSize() const { return m_text.size(); }
    // Draws the lines that meet the context's clip, at the origin, in its source colour.
    void paint(cairo_t* cr) const;

private:
    struct Line {
        std::size_t start { 0 };
        // Past the last character shown; a soft break's end is the next line's start.
        std::size_t end { 0 };
        double x { 0 };
        // Without and with the spaces that end the line.
        double width { 0 };
        double advance { 0 };
        double top { 0 };
        double height { 0 };
        double ascent { 0 };
    };
    struct Block {
        int first { 0 };
        int last { 0 };
        mutable PangoLayout* layout { nullptr };
        // Where each line starts in the block's text.
        mutable std::vector<std::size_t> offsets;
    };
    struct Measured;

    void layOut(const Setup& setup);
    void measure(std::size_t from, std::size_t to, Measured& out, PangoLayout** whole);
    void breakParagraph(std::size_t from, std::size_t to, const Measured& m, const Setup& setup);
    void addLine(std::size_t start, std::size_t end, const Measured& m, std::size_t firstChar, std::size_t endChar);
    void emptyLineMetrics(double& height, double& ascent);
    const Block& blockOf(int line) const;
    PangoLayout* blockLayout(const Block& block) const;
    std::size_t toBlock(const Block& block, int line, std::size_t index) const;
    std::size_t fromBlock(const Block& block, std::size_t blockIndex) const;
    void markStop(std::size_t index) { m_stops[index >> 6] |= std::uint64_t(1) << (index & 63); }
    bool isStop(std::size_t index) const { return (m_stops[index >> 6] >> (index & 63)) & 1; }

    std::string m_text;
    PangoContext* m_context { nullptr };
    PangoFontDescription* m_font { nullptr };
    engine::Rgba m_colour;
    std::vector<Line> m_lines;
    std::vector<Block> m_blocks;
    // One bit per byte offset: whether a caret may stand there.
    std::vector<std::uint64_t> m_stops;
    engine::Size m_size;
    engine::Rect m_paintBounds;
    double m_emptyHeight { -1 };
    double m_emptyAscent { 0 };
};

}
