#pragma once

#include "engine/Color.h"
#include "render/Raster.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace orv::render {

// Rasterised leaves as SDL textures, keyed by content, scale and mode, within a budget
// in bytes. Textures used in the current frame or the one before are never evicted, so a
// frame that needs more than the budget still draws whole, and the frame after it (which
// takes in rasters before it draws) finds them still there; the cache shrinks back once
// they fall out of use.
//
// Where the renderer colours textures cheaply (on the GPU) a tint or an alpha is texture
// colour and alpha modulation. The software renderer blends modulated textures several
// times slower than plain ones, so there an entry keeps its pixels and makes coloured
// copies instead (a pass over the pixels when a tint or alpha changes, never a raster).
class TextureCache {
public:
    enum class Alpha { Premultiplied, Straight };
    enum class Modulation { Renderer, Copies };
    // Group: a flattened subtree, drawn as one picture while it moves.
    enum class ContentKind : std::uint8_t { Picture, Text, Group };
    // AnyColour entries may be drawn tinted or faded; AsIs entries only as they are, so
    // they keep no pixels for coloured copies.
    enum class Use { AnyColour, AsIs };
    // Copy writes the texture's pixels over what is beneath, for opaque pixels at full alpha.
    enum class Blending { Blend, Copy };

    struct Key {
        ContentKind kind { ContentKind::Picture };
        std::uint64_t content { 0 };
        std::int32_t scaleX { 0 };
        std::int32_t scaleY { 0 };
        RasterMode mode { RasterMode::Colour };
        // A content too large to rasterise whole is rasterised in the part that shows:
        // the part's corners on a grid of kTile pixels at the key's scale; all 0 for whole.
        std::int32_t partLeft { 0 };
        std::int32_t partTop { 0 };
        std::int32_t partRight { 0 };
        std::int32_t partBottom { 0 };
        bool isPart() const { return partRight != partLeft; }
        friend bool operator==(const Key&, const Key&) = default;
    };
    static constexpr int kTile = 512;
    struct Entry {
        Key key;
        SDL_Texture* texture { nullptr };
        int x { 0 };
        int y { 0 };
        int width { 0 };
        int height { 0 };
        double scaleX { 1 };
        double scaleY { 1 };
        // In the texture's own pixels: where it paints at all, and a rectangle where every
        // pixel is opaque (possibly empty).
        PixelRect ink;
        PixelRect opaque;
        std::size_t bytes { 0 };
        // Keeps alive what the key's content number refers to (a text layout's address).
        std::shared_ptr<const void> pin;
        std::uint64_t usedInFrame { 0 };
        // With Modulation::Copies: the straight pixels and the latest coloured copies, most
        // recent first; texture is then made only when drawn uncoloured, and from then on
        // holds the pixels in their place (a streaming texture hands them out), so that a
        // leaf drawn as it is keeps them once.
        std::vector<std::uint32_t> pixels;
        // With Modulation::Copies, whether it may be drawn coloured (made with pixels or
        // coverage to colour); the others draw as they are.
        bool colourable { false };
        // With Modulation::Copies, a mask's alpha alone in place of its pixels (whose colour
        // is white): a quarter of the memory for the leaves that are always drawn tinted.
        std::vector<std::uint8_t> coverage;
        struct Copy {
            std::uint32_t colour { 0 };
            SDL_Texture* texture { nullptr };
        };
        std::vector<Copy> copies;
    };

    // Scales are keyed in steps this fine: finer than any visible difference.
    static constexpr double kExactStep = 1.0 / 256;
    static std::int32_t quantise(double scale, double step) { return std::int32_t(scale / step + 0.5); }

    TextureCache(SDL_Renderer* renderer, Alpha alpha, Modulation modulation, std::size_t budgetBytes);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void beginFrame() { ++m_frame; }
    // Marks the entry used in this frame.
    Entry* find(const Key& key);
    // The whole (not partial) entry of the same content and mode whose scale is nearest
    // to the one asked (comparing the larger axis), or null.
    Entry* nearest(ContentKind kind, std::uint64_t content, RasterMode mode, double scale);
    // The larger-axis scale of the entry nearest() would give, or 0; marks nothing used.
    double nearestScale(ContentKind kind, std::uint64_t content, RasterMode mode, double scale) const;
    // A raster made ready to insert: its alpha as the cache keeps it, where it paints,
    // and what the entry keeps of its pixels. Making one touches no renderer, so any
    // thread may (on a large raster it is most of what an insert costs).
    struct Prepared {
        // Without its surface when the pixels were copied out.
        Raster raster;
        Coverage coverage;
        std::vector<std::uint32_t> pixels;
        std::vector<std::uint8_t> coverageOnly;
        bool isEmpty() const { return raster.width <= 0 || raster.height <= 0; }
    };
    // For a cache of this alpha and modulation (alpha() and modulation() give them).
    static Prepared prepare(Raster raster, Alpha alpha, Modulation modulation, RasterMode mode, Use use);
    // Uploads a raster; null when the raster is empty or the renderer refuses it.
    Entry* insert(const Key& key, Raster raster, std::shared_ptr<const void> pin, Use use = Use::AnyColour);
    // The same with a raster prepared for this cache and the key's mode.
    Entry* insert(const Key& key, Prepared prepared, std::shared_ptr<const void> pin);
    // Takes ownership of a texture of premultiplied pixels drawn by the renderer, placed
    // like a raster (top-left at pixel (x, y) of the content at the scale); drawn as is.
    Entry* adopt(const Key& key, SDL_Texture* texture, PixelRect placed, double scaleX, double scaleY);
    void remove(const Key& key);
    // The texture that draws the entry multiplied by a colour and an alpha: the entry's own
    // texture for the renderer to modulate, or (Modulation::Copies) a coloured copy that
    // needs no modulation. Null when the renderer refuses a texture.
    SDL_Texture* textureFor(Entry& entry, engine::Rgb colour, std::uint8_t alpha);
    void setBlending(SDL_Texture* texture, Blending blending) const;
    // A mask's pixels multiplied by a colour and an alpha, by coverage: what a coloured
    // copy of an entry kept as coverage holds.
    using MaskColours = std::array<std::uint32_t, 256>;
    MaskColours maskColours(engine::Rgb colour, std::uint8_t alpha) const;
    Modulation modulation() const { return m_modulation; }
    Alpha alpha() const { return m_alpha; }
    void clear();
    // A new budget, kept from the next insert on.
    void setBudget(std::size_t bytes) { m_budget = bytes; }
    // Evicts down to the budget whatever the last frame did not draw (for a host going
    // idle, when no frame follows soon).
    void trim();

    std::size_t bytes() const { return m_bytes; }
    std::size_t size() const { return m_entries.size(); }
    std::size_t budget() const { return m_budget; }

    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

private:
    struct ContentHash {
        std::size_t operator()(const std::pair<std::uint64_t, int>& k) const;
    };
    using List = std::list<Entry>;

    static std::uint32_t tinted(std::uint32_t pixel, engine::Rgb colour, std::uint8_t alpha);
    void touch(List::iterator it);
    std::optional<List::iterator> findNearest(ContentKind kind, std::uint64_t content, RasterMode mode, double scale) const;
    Entry* add(Entry entry);
    void evict();
    void erase(List::iterator it);
    SDL_Texture* upload(const std::uint32_t* pixels, int width, int height, int pitch);
    static std::pair<std::uint64_t, int> contentKey(ContentKind kind, std::uint64_t content, RasterMode mode);

    SDL_Renderer* m_renderer { nullptr };
    Alpha m_alpha { Alpha::Straight };
    Modulation m_modulation { Modulation::Renderer };
    std::size_t m_budget { 0 };
    std::size_t m_bytes { 0 };
    std::uint64_t m_frame { 1 };
    List m_entries;
    std::unordered_map<Key, List::iterator, KeyHash> m_index;
    std::unordered_map<std::pair<std::uint64_t, int>, std::vector<List::iterator>, ContentHash> m_byContent;
};

}
