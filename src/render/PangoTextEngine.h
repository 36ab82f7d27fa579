#pragma once

#include "engine/TextEngine.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

typedef struct _PangoContext PangoContext;

namespace orv::render {

// Lays text out with pango through fontconfig ("Arial" finds Liberation Sans). Sizes are
// in design units; metrics are unhinted, so a layout holds at every scale it is drawn at.
// Recent layouts are kept (keyed by text, style and width), so redrawing or measuring an
// unchanged field costs nothing. App thread only.
class PangoTextEngine final : public engine::TextEngine {
public:
    // The cache holds at most this many layouts and this many bytes of their text.
    explicit PangoTextEngine(std::size_t maxLayouts = 256, std::size_t maxTextBytes = 4 << 20);
    ~PangoTextEngine() override;
    PangoTextEngine(const PangoTextEngine&) = delete;
    PangoTextEngine& operator=(const PangoTextEngine&) = delete;

    std::shared_ptr<const engine::TextLayout> layout(const std::string& text, const engine::TextStyle& style, double width) override;

    std::size_t cachedLayouts() const { return m_entries.size(); }

private:
    struct Key {
        std::string text;
        engine::TextStyle style;
        double width { 0 };
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const engine::TextLayout> layout;
    };

    std::shared_ptr<const engine::TextLayout> create(const std::string& text, const engine::TextStyle& style, double width);
    void trim();

    PangoContext* m_context { nullptr };
    std::size_t m_maxLayouts { 256 };
    std::size_t m_maxTextBytes { 0 };
    std::size_t m_textBytes { 0 };
    std::list<Entry> m_entries;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
};

}
