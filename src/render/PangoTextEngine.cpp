/*
 * Hands out shared text layouts from a least-recently-used cache. layout() moves a hit to the
 * front of the entry list; on a miss it calls create(), stores the result in front and lets trim()
 * drop entries from the back until both limits hold or one entry is left. The index stores
 * iterators into the list, so the two must be changed in pairs. The layouts are all made with the
 * one pango context that the constructor sets up.
 */
#include "render/PangoTextEngine.h"

#include "render/PangoTextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>

namespace orv::render {

namespace {

void hashInto(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}

std::size_t PangoTextEngine::KeyHash::operator()(const Key& key) const
{
    std::size_t seed = std::hash<std::string> {}(key.text);
    hashInto(seed, std::hash<std::string> {}(key.style.family));
    hashInto(seed, std::hash<double> {}(key.style.size));
    hashInto(seed, std::hash<double> {}(key.width));
    hashInto(seed, std::size_t(key.style.color.rgb()) << 8 | key.style.color.a);
    // The flags take bits 0 to 2 and the alignment starts at bit 3: bold and wrapped with
    // alignment value 1 gives 1 + 4 + 8 = 13.
    hashInto(seed, std::size_t(key.style.bold) | std::size_t(key.style.italic) << 1 | std::size_t(key.style.wrap) << 2
            | std::size_t(key.style.align) << 3);
    return seed;
}

PangoTextEngine::PangoTextEngine(std::size_t maxLayouts, std::size_t maxTextBytes)
    : m_maxLayouts(std::max<std::size_t>(1, maxLayouts))
    , m_maxTextBytes(maxTextBytes)
{
    m_context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Unhinted metrics and unrounded glyph positions: a layout measured in design units
    // keeps its line breaks and caret positions whatever scale it is drawn at.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(m_context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(m_context, FALSE);
}

PangoTextEngine::~PangoTextEngine()
{
    m_index.clear();
    m_entries.clear();
    // Layouts that callers still hold took their own reference to the context, so they outlive the
    // engine.
    g_object_unref(m_context);
}

std::shared_ptr<const engine::TextLayout> PangoTextEngine::layout(const std::string& text, const engine::TextStyle& style, double width)
{
    // Widths of zero and below all become 0, so they share one entry.
    Key key { text, style, width > 0 ? width : 0 };
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        return it->second->layout;
    }
    auto made = create(text, style, key.width);
    m_textBytes += text.size();
    m_entries.push_front({ std::move(key), made });
    // key was moved into the entry, so the index copies it from there.
    m_index.emplace(m_entries.front().key, m_entries.begin());
    trim();
    return made;
}

void PangoTextEngine::trim()
{
    // The newest entry always stays, however large: its caller holds it anyway.
    while (m_entries.size() > 1 && (m_entries.size() > m_maxLayouts || m_textBytes > m_maxTextBytes)) {
        m_textBytes -= m_entries.back().key.text.size();
        // The index entry goes first, as its key is read from the list entry that pop_back()
        // destroys.
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
}

std::shared_ptr<const engine::TextLayout> PangoTextEngine::create(const std::string& text, const engine::TextStyle& style, double width)
{
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.family.c_str());
    // An absolute size is in device units, not points, and pango counts 1024 to the unit: size 12
    // becomes 12288. Sizes below 1 are laid out at 1.
    pango_font_description_set_absolute_size(font, std::max(1.0, style.size) * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // setup only borrows font; the layout copies it, which allows the free at the end.
    PangoTextLayout::Setup setup { m_context, font, style.size, width, style.wrap, style.align, style.color };
    std::shared_ptr<const engine::TextLayout> made;
    // Invalid UTF-8 is replaced character by character, which keeps the byte offsets of
    // valid input meaningful.
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) {
        made = std::make_shared<PangoTextLayout>(text, setup);
    } else {
        gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
        made = std::make_shared<PangoTextLayout>(std::string(valid), setup);
        g_free(valid);
    }
    pango_font_description_free(font);
    return made;
}

}
