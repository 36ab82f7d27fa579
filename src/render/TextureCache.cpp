/*
 * Keeps rasterised content as SDL textures in a list ordered by last use, and hands back the exact
 * entry, the nearest in scale, or a tinted copy. A raster passes through prepare, which fixes its
 * alpha form and chooses which pixels to keep, then insert, which uploads what is left, and add,
 * which records it and evicts. Two maps hold iterators into the list, one by full key and one by
 * content and mode, so the three must change together. Eviction compares an entry's last frame
 * with the frame counter, so beginFrame must advance it. No lock is taken; only the static prepare
 * works apart from this shared state.
 */
#include "render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::render {

namespace {

// The source colour is added in full because it already carries its alpha, and only what lies
// beneath is scaled down. A channel of 64 at half alpha over 200 gives 64 + 100 = 164.
SDL_BlendMode premultipliedBlend()
{
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Cairo keeps colour multiplied by alpha; a renderer that cannot blend that way gets it
// divided back out.
void unpremultiply(cairo_surface_t* surface)
{
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        // Rows are reached through the stride in bytes, since cairo may pad them beyond the width.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x], a = p >> 24;
            // Zero alpha would divide by zero below, and full alpha leaves the colour unchanged.
            if (a == 0 || a == 255)
                continue;
            // Adding a / 2 rounds to nearest: a channel of 64 at alpha 128 becomes (16320 + 64) /
            // 128 = 128. The cap at 255 stops a channel larger than its alpha from spilling into
            // its neighbour.
            auto c = [a](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
            row[x] = a << 24 | c((p >> 16) & 0xFF) << 16 | c((p >> 8) & 0xFF) << 8 | c(p & 0xFF);
        }
    }
}

}

// Mixes in the fields that key equality compares, so equal keys hash alike. The two scales are
// spread differently, so that swapping them usually changes the hash.
std::size_t TextureCache::KeyHash::operator()(const Key& k) const
{
    std::size_t h = std::hash<std::uint64_t> {}(k.content);
    h ^= (std::size_t(std::uint32_t(k.scaleX)) * 0x9E3779B1u) ^ (std::size_t(std::uint32_t(k.scaleY)) << 20);
    h ^= std::size_t(k.kind) << 60 ^ std::size_t(k.mode) << 61;
    // Going through 32 bits unsigned keeps a negative corner, such as grid cell -1, from extending
    // its sign over the other half of the word. The different multipliers here and below keep
    // equal corner pairs from cancelling out under the exclusive or.
    h ^= std::hash<std::uint64_t> {}(std::uint64_t(std::uint32_t(k.partLeft)) << 32 | std::uint32_t(k.partTop)) * 31;
    h ^= std::hash<std::uint64_t> {}(std::uint64_t(std::uint32_t(k.partRight)) << 32 | std::uint32_t(k.partBottom)) * 17;
    return h;
}

std::size_t TextureCache::ContentHash::operator()(const std::pair<std::uint64_t, int>& k) const
{
    return std::hash<std::uint64_t> {}(k.first) ^ (std::size_t(k.second) << 58);
}

// Folds kind and mode into one number, distinct for each pair as long as the mode is 0 or 1. Scale
// and part are left out, so that every variant of a content lands in one bucket for findNearest to
// compare.
std::pair<std::uint64_t, int> TextureCache::contentKey(ContentKind kind, std::uint64_t content, RasterMode mode)
{
    return { content, int(kind) * 2 + int(mode) };
}

// Coloured copies force straight alpha whatever the caller asked for, because tinted scales the
// colour bytes by the tint alone. prepare applies the same rule, so a raster prepared elsewhere
// matches.
TextureCache::TextureCache(SDL_Renderer* renderer, Alpha alpha, Modulation modulation, std::size_t budgetBytes)
    : m_renderer(renderer)
    , m_alpha(modulation == Modulation::Copies ? Alpha::Straight : alpha)
    , m_modulation(modulation)
    , m_budget(budgetBytes)
{
}

// The renderer must still exist here: SDL destroys a renderer's textures along with it, and these
// would then be destroyed twice.
TextureCache::~TextureCache() { clear(); }

// Entry pointers and textures handed out earlier are invalid afterwards. The frame counter keeps
// running.
void TextureCache::clear()
{
    for (auto& e : m_entries) {
        if (e.texture)
            SDL_DestroyTexture(e.texture);
        for (auto& copy : e.copies)
            SDL_DestroyTexture(copy.texture);
    }
    m_entries.clear();
    m_index.clear();
    m_byContent.clear();
    m_bytes = 0;
}

// Splicing moves the node without copying it, so the iterators in both maps stay valid. Moving
// each used entry to the front keeps the list sorted by last frame, which lets evict and trim look
// only at the back.
void TextureCache::touch(List::iterator it)
{
    it->usedInFrame = m_frame;
    m_entries.splice(m_entries.begin(), m_entries, it);
}

// The returned pointer stays good while other entries come and go, as list nodes do not move, but
// not once its own entry is removed or evicted.
TextureCache::Entry* TextureCache::find(const Key& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end())
        return nullptr;
    touch(it->second);
    return &*it->second;
}

std::optional<TextureCache::List::iterator> TextureCache::findNearest(ContentKind kind, std::uint64_t content, RasterMode mode, double scale) const
{
    auto it = m_byContent.find(contentKey(kind, content, mode));
    if (it == m_byContent.end())
        return std::nullopt;
    std::optional<List::iterator> found;
    double best = 0;
    for (List::iterator e : it->second) {
        if (e->key.isPart())
            continue;
        // The logarithm measures ratios, so twice too large is as far as twice too small. For a
        // wanted scale of 1, an entry at 1.8 (0.59) beats one at 0.5 (0.69). On a tie the one
        // added to the bucket earlier wins.
        double distance = std::abs(std::log(std::max(e->scaleX, e->scaleY) / scale));
        if (!found || distance < best)
            found = e, best = distance;
    }
    return found;
}

TextureCache::Entry* TextureCache::nearest(ContentKind kind, std::uint64_t content, RasterMode mode, double scale)
{
    auto found = findNearest(kind, content, mode, scale);
    if (!found)
        return nullptr;
    touch(*found);
    return &**found;
}

// Leaves the order of use alone, so asking does not protect an entry from eviction.
double TextureCache::nearestScale(ContentKind kind, std::uint64_t content, RasterMode mode, double scale) const
{
    auto found = findNearest(kind, content, mode, scale);
    return found ? std::max((*found)->scaleX, (*found)->scaleY) : 0.0;
}

// An empty raster comes back as an empty result, which insert turns into null. Otherwise the order
// matters: the alpha is converted before any pixels are copied, and the surface is released last
// because data points into it.
TextureCache::Prepared TextureCache::prepare(Raster raster, Alpha alpha, Modulation modulation, RasterMode mode, Use use)
{
    Prepared out;
    if (raster.isEmpty())
        return out;
    if (modulation == Modulation::Copies)
        alpha = Alpha::Straight;
    if (alpha == Alpha::Straight)
        unpremultiply(raster.surface.get());
    cairo_surface_t* s = raster.surface.get();
    out.coverage = measureCoverage(s);
    auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    int stride = cairo_image_surface_get_stride(s);
    // A raster of nothing but transparent pixels keeps none: its entry only says so.
    const bool draws = !out.coverage.ink.isEmpty();
    const std::size_t count = std::size_t(raster.width) * std::size_t(raster.height);
    bool copied = true;
    // Only the alpha byte is kept for a mask: 100 by 50 pixels take 5,000 bytes here, against
    // 20,000 as full pixels.
    if (draws && modulation == Modulation::Copies && use == Use::AnyColour && mode == RasterMode::Mask) {
        out.coverageOnly.resize(count);
        for (int y = 0; y < raster.height; ++y) {
            // The stride is in bytes and the pointer steps in pixels of four bytes. The copies are
            // packed without padding, so later code can index them by y * width + x.
            const std::uint32_t* row = data + std::size_t(y) * std::size_t(stride / 4);
            std::uint8_t* to = out.coverageOnly.data() + std::size_t(y) * std::size_t(raster.width);
            for (int x = 0; x < raster.width; ++x)
                to[x] = std::uint8_t(row[x] >> 24);
        }
    } else if (draws && modulation == Modulation::Copies && use == Use::AnyColour) {
        out.pixels.resize(count);
        for (int y = 0; y < raster.height; ++y)
            std::copy_n(data + std::size_t(y) * std::size_t(stride / 4), raster.width, out.pixels.data() + std::size_t(y) * std::size_t(raster.width));
    } else {
        // What remains to be drawn keeps its surface for insert to upload. A raster that paints
        // nothing drops it, and so becomes an entry without a texture that counts zero bytes.
        copied = !draws;
    }
    if (copied)
        raster.surface.reset();
    out.raster = std::move(raster);
    return out;
}

TextureCache::Entry* TextureCache::insert(const Key& key, Raster raster, std::shared_ptr<const void> pin, Use use)
{
    return insert(key, prepare(std::move(raster), m_alpha, m_modulation, key.mode, use), std::move(pin));
}

// An empty raster leaves an existing entry of this key in place, but a refused upload does not,
// since the old one is removed first. An entry may come back with a null texture, either because
// it paints nothing or because textureFor will make one when needed.
TextureCache::Entry* TextureCache::insert(const Key& key, Prepared prepared, std::shared_ptr<const void> pin)
{
    if (prepared.isEmpty())
        return nullptr;
    remove(key);
    const Raster& raster = prepared.raster;
    SDL_Texture* texture = nullptr;
    if (raster.surface) {
        cairo_surface_t* s = raster.surface.get();
        texture = upload(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s)), raster.width, raster.height, cairo_image_surface_get_stride(s));
        if (!texture)
            return nullptr;
    }

    const std::size_t count = std::size_t(raster.width) * std::size_t(raster.height);
    Entry entry;
    entry.key = key;
    entry.texture = texture;
    entry.x = raster.x, entry.y = raster.y, entry.width = raster.width, entry.height = raster.height;
    entry.scaleX = raster.scaleX, entry.scaleY = raster.scaleY;
    entry.ink = prepared.coverage.ink, entry.opaque = prepared.coverage.opaque;
    // Textures made later for drawing add their own size (textureFor).
    entry.bytes = (texture ? count * 4 : 0) + prepared.pixels.size() * 4 + prepared.coverageOnly.size();
    entry.colourable = !prepared.pixels.empty() || !prepared.coverageOnly.empty();
    entry.pixels = std::move(prepared.pixels);
    entry.coverage = std::move(prepared.coverageOnly);
    entry.pin = std::move(pin);
    return add(std::move(entry));
}

// With a null texture nothing changes and an existing entry stays. The entry is not colourable, so
// textureFor returns this texture whatever the colour.
TextureCache::Entry* TextureCache::adopt(const Key& key, SDL_Texture* texture, PixelRect placed, double scaleX, double scaleY)
{
    if (!texture)
        return nullptr;
    remove(key);
    SDL_SetTextureBlendMode(texture, m_alpha == Alpha::Premultiplied ? premultipliedBlend() : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Entry entry;
    entry.key = key;
    entry.texture = texture;
    entry.x = placed.x, entry.y = placed.y, entry.width = placed.width, entry.height = placed.height;
    entry.scaleX = scaleX, entry.scaleY = scaleY;
    // Its pixels stay with the renderer: all of it may paint and none of it is known opaque.
    entry.ink = { 0, 0, placed.width, placed.height };
    entry.bytes = std::size_t(placed.width) * std::size_t(placed.height) * 4;
    return add(std::move(entry));
}

// The key must not be in the index already, which is why callers remove it first: emplace would
// keep the old iterator and the new entry could not be found. The new entry carries the current
// frame, so the eviction below cannot take it and the returned pointer is valid.
TextureCache::Entry* TextureCache::add(Entry entry)
{
    entry.usedInFrame = m_frame;
    m_entries.push_front(std::move(entry));
    auto it = m_entries.begin();
    m_index.emplace(it->key, it);
    m_byContent[contentKey(it->key.kind, it->key.content, it->key.mode)].push_back(it);
    m_bytes += it->bytes;
    evict();
    return &*it;
}

void TextureCache::remove(const Key& key)
{
    if (auto it = m_index.find(key); it != m_index.end())
        erase(it->second);
}

// The list node goes last, because both map lookups read the key stored in it. Dropping an emptied
// bucket keeps m_byContent from growing with content that is gone.
void TextureCache::erase(List::iterator it)
{
    auto& same = m_byContent[contentKey(it->key.kind, it->key.content, it->key.mode)];
    same.erase(std::remove(same.begin(), same.end(), it), same.end());
    if (same.empty())
        m_byContent.erase(contentKey(it->key.kind, it->key.content, it->key.mode));
    m_index.erase(it->key);
    m_bytes -= it->bytes;
    if (it->texture)
        SDL_DestroyTexture(it->texture);
    for (auto& copy : it->copies)
        SDL_DestroyTexture(copy.texture);
    m_entries.erase(it);
}

// Stops at the first recent entry, as those ahead of it are at least as recent. In frame 10 an
// entry last used in frame 8 may go and one from frame 9 stays, even if that leaves the cache over
// budget.
void TextureCache::evict()
{
    while (m_bytes > m_budget && !m_entries.empty() && m_entries.back().usedInFrame + 1 < m_frame)
        erase(std::prev(m_entries.end()));
}

// One frame stricter than evict: in frame 10 an entry last used in frame 9 may go too.
void TextureCache::trim()
{
    while (m_bytes > m_budget && !m_entries.empty() && m_entries.back().usedInFrame < m_frame)
        erase(std::prev(m_entries.end()));
}

}

namespace orv::render {

// The pitch is in bytes. The caller counts the texture's bytes.
SDL_Texture* TextureCache::upload(const std::uint32_t* pixels, int width, int height, int pitch)
{
    // With coloured copies (the software renderer), a compositor may read what it draws:
    // a streaming texture hands out its own pixels.
    const int access = m_modulation == Modulation::Copies ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels, pitch);
    SDL_SetTextureBlendMode(texture, m_alpha == Alpha::Premultiplied ? premultipliedBlend() : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The mode stays on the texture until it is set again, so a later blended draw has to ask for
// Blend.
void TextureCache::setBlending(SDL_Texture* texture, Blending blending) const
{
    if (blending == Blending::Copy)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    else
        SDL_SetTextureBlendMode(texture, m_alpha == Alpha::Premultiplied ? premultipliedBlend() : SDL_BLENDMODE_BLEND);
}

// Colour bytes are scaled by the tint and the alpha byte by the alpha, each on its own. Adding 127
// rounds to nearest: 128 under a tint of 200 gives 25727 / 255 = 100. A factor of 255 returns the
// byte unchanged.
std::uint32_t TextureCache::tinted(std::uint32_t p, engine::Rgb colour, std::uint8_t alpha)
{
    const std::uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF, a = alpha;
    std::uint32_t pa = ((p >> 24) * a + 127) / 255;
    std::uint32_t pr = (((p >> 16) & 0xFF) * r + 127) / 255, pg = (((p >> 8) & 0xFF) * g + 127) / 255, pb = ((p & 0xFF) * b + 127) / 255;
    return pa << 24 | pr << 16 | pg << 8 | pb;
}

// The index is the mask's alpha. With straight alpha, entry 128 for pure red at full alpha is
// 0x80FF0000.
TextureCache::MaskColours TextureCache::maskColours(engine::Rgb colour, std::uint8_t alpha) const
{
    const bool premultiplied = m_alpha == Alpha::Premultiplied;
    MaskColours table {};
    for (std::uint32_t v = 0; v < 256; ++v)
        table[v] = tinted(v << 24 | (premultiplied ? v * 0x010101u : 0xFFFFFFu), colour, alpha);
    return table;
}

// May add to the cache's bytes but does not evict, so the entry stays valid throughout; any excess
// waits for the next add or trim. Null also comes back for an entry that paints nothing.
SDL_Texture* TextureCache::textureFor(Entry& entry, engine::Rgb colour, std::uint8_t alpha)
{
    // Entries kept as they are have no pixels to colour.
    if (m_modulation == Modulation::Renderer || !entry.colourable)
        return entry.texture;
    const std::size_t count = std::size_t(entry.width) * std::size_t(entry.height);
    // A mask's white, straight or premultiplied by its alpha as the cache keeps pixels.
    const bool premultiplied = m_alpha == Alpha::Premultiplied;
    auto pixelAt = [&](std::size_t i) -> std::uint32_t {
        if (!entry.pixels.empty())
            return entry.pixels[i];
        std::uint32_t a = entry.coverage[i], c = premultiplied ? a : 0xFF;
        return a << 24 | c << 16 | c << 8 | c;
    };
    // Clears the top byte, which the copy's key uses for the alpha.
    colour &= 0xFFFFFF;
    // White at full alpha changes no pixel, so the entry's own texture serves and no copy is made.
    if (colour == 0xFFFFFF && alpha == 255) {
        if (!entry.texture) {
            if (!entry.pixels.empty()) {
                entry.texture = upload(entry.pixels.data(), entry.width, entry.height, entry.width * 4);
                // The texture holds them now.
                if (entry.texture) {
                    // Swapping with an empty vector gives the memory back, where clear would keep
                    // the capacity. The bytes taken off here are added again below for the
                    // texture, so the total stays level; a mask keeps its coverage and grows by
                    // the whole texture.
                    std::vector<std::uint32_t>().swap(entry.pixels);
                    m_bytes -= count * 4;
                    entry.bytes -= count * 4;
                }
            } else {
                std::vector<std::uint32_t> white(count);
                for (std::size_t i = 0; i < count; ++i)
                    white[i] = pixelAt(i);
                entry.texture = upload(white.data(), entry.width, entry.height, entry.width * 4);
            }
            if (entry.texture) {
                m_bytes += count * 4;
                entry.bytes += count * 4;
            }
        }
        return entry.texture;
    }
    std::uint32_t key = std::uint32_t(alpha) << 24 | colour;
    auto found = std::find_if(entry.copies.begin(), entry.copies.end(), [key](auto& c) { return c.colour == key; });
    if (found != entry.copies.end()) {
        // Moves the hit to the front, so the copy at the back is the one least recently asked for.
        std::rotate(entry.copies.begin(), found, found + 1);
        return entry.copies.front().texture;
    }
    // Two copies: the colour shown and the one before, so that flipping between two
    // tints (a preview, an undo) does not make copies all the time. The oldest one's
    // texture takes the new colour.
    constexpr std::size_t kCopies = 2;
    SDL_Texture* reused = nullptr;
    // The oldest copy leaves the list and the byte count before its texture is rewritten. If a
    // lock fails below, the texture can then be destroyed with nothing left pointing to it.
    if (entry.copies.size() >= kCopies) {
        reused = entry.copies.back().texture;
        entry.copies.pop_back();
        m_bytes -= count * 4;
        entry.bytes -= count * 4;
    }
    // Written in place: a streaming texture hands out its own pixels.
    SDL_Texture* texture = reused;
    if (!texture) {
        texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, entry.width, entry.height);
        if (!texture)
            return nullptr;
        SDL_SetTextureBlendMode(texture, m_alpha == Alpha::Premultiplied ? premultipliedBlend() : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // The straight pixels to colour: kept apart, or (once drawn uncoloured) the entry's own
    // texture's; a mask has its coverage instead.
    const std::uint32_t* straight = entry.pixels.empty() ? nullptr : entry.pixels.data();
    int straightPitch = entry.width;
    bool ownLocked = false;
    if (!straight && entry.coverage.empty()) {
        void* own = nullptr;
        int ownPitch = 0;
        // SDL locks only streaming textures, which is what upload makes for a cache with coloured
        // copies.
        if (!entry.texture || SDL_LockTexture(entry.texture, nullptr, &own, &ownPitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        straight = static_cast<const std::uint32_t*>(own);
        // This pitch is turned into pixels, while the one for the output stays in bytes; each row
        // below is stepped accordingly.
        straightPitch = ownPitch / 4;
        ownLocked = true;
    }
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &locked, &pitch) != 0) {
        if (ownLocked)
            SDL_UnlockTexture(entry.texture);
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // A mask's pixel follows from its alpha alone: one table of the 256 there can be.
    MaskColours table {};
    if (!straight)
        table = maskColours(colour, alpha);
    for (int y = 0; y < entry.height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) + std::size_t(y) * std::size_t(pitch));
        if (straight) {
            const std::uint32_t* in = straight + std::size_t(y) * std::size_t(straightPitch);
            for (int x = 0; x < entry.width; ++x)
                out[x] = tinted(in[x], colour, alpha);
        } else {
            const std::size_t row = std::size_t(y) * std::size_t(entry.width);
            for (int x = 0; x < entry.width; ++x)
                out[x] = table[entry.coverage[row + std::size_t(x)]];
        }
    }
    // Both locks must end before the textures are drawn, and SDL takes in the written pixels at
    // this point.
    SDL_UnlockTexture(texture);
    if (ownLocked)
        SDL_UnlockTexture(entry.texture);
    // Recorded and counted only once the pixels are written, so a failed attempt leaves no copy
    // behind.
    entry.copies.insert(entry.copies.begin(), { key, texture });
    m_bytes += count * 4;
    entry.bytes += count * 4;
    return texture;
}

}
