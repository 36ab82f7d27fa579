#include "render/Compositor.h"

#include "render/LeafScales.h"
#include "render/PangoTextLayout.h"
#include "render/PicturePainter.h"
#include "render/RasterWorker.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <string_view>

namespace orv::render {

using namespace scales;

namespace {

// A group's picture shrunk further costs more to copy than a new picture costs to make.
constexpr double kGroupMaxShrink = 2.0;
// A group's picture is made anew when its leaves can give it this much more detail.
constexpr double kSharperBy = 1.25;
// How much more than shows a group's picture holds on each side, as a share of the view:
// zooming in, what shows later lies within what shows now; other motions are not known.
constexpr double kZoomInMargin = 1.0 / 8;
constexpr double kStandingMargin = 1.0 / 2;
// How far past its bounds a leaf may paint: its texture's antialiasing margin, stretched.
constexpr double kPaintMargin = 1 + kSettleStretch;

TextureCache::Alpha probeAlpha(SDL_Renderer* renderer)
{
    // Renderers that cannot blend premultiplied colour (the software one) refuse the mode.
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe)
        return TextureCache::Alpha::Straight;
    SDL_BlendMode mode = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    bool ok = SDL_SetTextureBlendMode(probe, mode) == 0;
    SDL_DestroyTexture(probe);
    return ok ? TextureCache::Alpha::Premultiplied : TextureCache::Alpha::Straight;
}

TextureCache::Modulation probeModulation(SDL_Renderer* renderer)
{
    SDL_RendererInfo info {};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string_view(info.name) == "software")
        return TextureCache::Modulation::Copies;
    return TextureCache::Modulation::Renderer;
}


std::uint8_t channel(double v) { return std::uint8_t(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

engine::Rect toRect(const PixelRect& p) { return { double(p.x), double(p.y), double(p.width), double(p.height) }; }

engine::Rect intersect(const engine::Rect& a, const engine::Rect& b)
{
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), bb = std::min(a.bottom(), b.bottom());
    if (r <= l || bb <= t)
        return {};
    return { l, t, r - l, bb - t };
}

engine::Rect inflate(const engine::Rect& r, double dx, double dy)
{
    if (r.isEmpty() || r.width + 2 * dx <= 0 || r.height + 2 * dy <= 0)
        return {};
    return { r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy };
}

bool inside(const engine::Rect& inner, const engine::Rect& outer)
{
    constexpr double kSlack = 1e-6;
    return inner.isEmpty()
        || (inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack);
}

bool same(const engine::Affine& s, const engine::Affine& t)
{
    return s.a == t.a && s.b == t.b && s.c == t.c && s.d == t.d && s.tx == t.tx && s.ty == t.ty;
}


double area(const engine::Rect& r) { return r.isEmpty() ? 0 : r.width * r.height; }

// How sharp, as texture scale over shown scale (1 at most), all but a quarter of the
// shown area is: a few small or hidden leaves with poorer textures neither spoil nor hold
// back a group's picture. Pairs are (shown area, sharpness); when nothing shows, none.
double typical(std::vector<std::pair<double, double>> sharpness, double none)
{
    double total = 0;
    for (auto& [weight, sharp] : sharpness)
        total += weight;
    if (total <= 0)
        return none;
    std::sort(sharpness.begin(), sharpness.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    double below = 0;
    for (auto& [weight, sharp] : sharpness) {
        below += weight;
        if (below > total / 4)
            return std::min(1.0, sharp);
    }
    return std::min(1.0, sharpness.back().second);
}

// Where a texture lands on the target: its pixel column px covers device x from
// left + px * kx, or mirrored from left + (width - px - 1) * kx; rows alike.
struct Placement {
    double left { 0 };
    double top { 0 };
    double kx { 1 };
    double ky { 1 };
    int width { 0 };
    int height { 0 };
    bool flipX { false };
    bool flipY { false };
    // Drawn at the scale it was made for, on whole pixels.
    bool exact { false };

    engine::Rect toDevice(const PixelRect& r) const
    {
        double x = flipX ? width - r.right() : r.x, y = flipY ? height - r.bottom() : r.y;
        return { left + x * kx, top + y * ky, r.width * kx, r.height * ky };
    }
    // The texture pixels that show anything of a device rectangle.
    PixelRect toTexture(const engine::Rect& device) const
    {
        engine::Rect r { (device.x - left) / kx, (device.y - top) / ky, device.width / kx, device.height / ky };
        if (flipX)
            r.x = width - r.right();
        if (flipY)
            r.y = height - r.bottom();
        return PixelRect::touched(r).intersected({ 0, 0, width, height });
    }
};

Placement place(const engine::Affine& t, const TextureCache::Entry& texture)
{
    // Nodes carry no rotation, so a leaf maps to an axis-aligned rectangle, mirrored when
    // a scale is negative.
    Placement p;
    p.width = texture.width, p.height = texture.height;
    p.left = t.tx + t.a * (texture.x / texture.scaleX);
    p.top = t.ty + t.d * (texture.y / texture.scaleY);
    double width = t.a * (texture.width / texture.scaleX);
    double height = t.d * (texture.height / texture.scaleY);
    if (width < 0)
        p.left += width, width = -width, p.flipX = true;
    if (height < 0)
        p.top += height, height = -height, p.flipY = true;
    // Drawn at the scale it was made for, a texture lands on whole pixels and stays sharp.
    if (std::abs(width - texture.width) < 0.01 && std::abs(height - texture.height) < 0.01) {
        p.left = std::round(p.left), p.top = std::round(p.top);
        p.exact = true;
        return p;
    }
    p.kx = width / texture.width, p.ky = height / texture.height;
    return p;
}


// The device pixels that a texture drawn for an item makes opaque (empty unless drawn at
// full alpha). Stretching blurs the opaque part's edge by about a texture pixel.
PixelRect opaqueOnTarget(const DrawItem& item, const TextureCache::Entry& texture)
{
    if (channel(item.alpha) != 255 || texture.opaque.isEmpty())
        return {};
    Placement p = place(item.transform, texture);
    engine::Rect r = p.toDevice(texture.opaque);
    if (!p.exact)
        r = inflate(r, -(p.kx + 1), -(p.ky + 1));
    return PixelRect::covered(r).intersected(item.clip);
}

}

Compositor::Compositor(SDL_Renderer* renderer, std::size_t textureBaseBudgetBytes, std::optional<TextureCache::Modulation> modulation)
    : m_renderer(renderer)
    , m_cache(renderer, probeAlpha(renderer), modulation.value_or(probeModulation(renderer)), textureBaseBudgetBytes)
    , m_baseBudget(textureBaseBudgetBytes)
    , m_targets(SDL_RenderTargetSupported(renderer) == SDL_TRUE)
{
    SDL_RendererInfo info {};
    m_wholePixels = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string_view(info.name) == "software";
    m_retained = m_wholePixels;
}

Compositor::~Compositor() = default;

void Compositor::setRasterWorker(std::shared_ptr<RasterWorker> worker) { m_rasters.setWorker(std::move(worker)); }

bool Compositor::awaitRasters(std::chrono::milliseconds timeout) { return m_rasters.awaitAll(timeout); }

DrawList Compositor::stageList(const engine::Stage& stage, int& width, int& height) const
{
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    engine::Affine fit = stage.fitTransform();
    PixelRect design = PixelRect::around(fit.mapRect(stage.designArea())).intersected({ 0, 0, width, height });
    return collectDrawList(stage, fit, design);
}

void Compositor::fitBudget(int width, int height)
{
    const double targetBytes = double(std::max(width, 0)) * double(std::max(height, 0)) * 4;
    m_cache.setBudget(m_baseBudget + std::size_t(kBudgetPerTargetByte * targetBytes));
}

bool Compositor::upToDate(const engine::Stage& stage) const
{
    int w = 0, h = 0;
    auto list = stageList(stage, w, h);
    return !m_refining && m_shown.sameAsLast(DamageTracker::summary(list.items, kPaintMargin), w, h);
}

void Compositor::render(const engine::Stage& stage)
{
    int w = 0, h = 0;
    auto list = stageList(stage, w, h);
    fitBudget(w, h);
    const Motion motion = stage.needsFrame() ? Motion::Animating : Motion::Settled;
    std::vector<Shown> shown = DamageTracker::summary(list.items, kPaintMargin);
    // A finished settled frame on a target that kept it: only what changed is drawn.
    const bool partial = m_retained && !m_wholeNext && motion == Motion::Settled && m_shown.lastSettledAt(w, h) && !m_inexact;
    // Past this share of the target, one pass over all of it costs less than the rectangles.
    constexpr double kWholeShare = 0.6;
    m_damage.reset();
    if (partial)
        m_damage = m_shown.damage(shown, w, h, kWholeShare);
    if (!m_damage) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, m_margin.r, m_margin.g, m_margin.b, m_margin.a);
        SDL_RenderClear(m_renderer);
    }
    draw(list, motion);
    m_lastDamage = std::move(m_damage);
    m_damage.reset();
    m_shown.drawn(std::move(shown), w, h, motion == Motion::Settled);
    m_wholeNext = false;
}

void Compositor::render(const engine::Node& root, const engine::Affine& transform, PixelRect viewport, Motion motion)
{
    // It draws over what the stage's last frame left, which is then no longer known.
    m_wholeNext = true;
    m_lastDamage.reset();
    fitBudget(viewport.width, viewport.height);
    draw(collectDrawList(root, transform, viewport), motion);
}

void Compositor::draw(const DrawList& list, Motion motion)
{
    m_cache.beginFrame();
    ++m_frame;
    m_stats = {};
    landRasters();
    m_refining = false;
    m_inexact = false;
    m_choice.beginFrame();
    const auto& items = list.items;

    // What there is to draw, bottom up: groups that move as one as a picture each, the
    // other leaves one by one.
    std::vector<Layer> layers;
    layers.reserve(items.size());
    std::vector<bool> prepare(list.groups.size(), false);
    std::size_t nextGroup = 0;
    int group = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (group >= 0 && i >= list.groups[std::size_t(group)].end)
            group = -1;
        if (nextGroup < list.groups.size() && list.groups[nextGroup].first == i) {
            group = int(nextGroup++);
            const DrawGroup& g = list.groups[std::size_t(group)];
            bool wanted = false;
            TextureCache::Entry* picture = flatten(g, items, motion, wanted);
            prepare[std::size_t(group)] = wanted;
            if (picture) {
                Layer layer { {}, picture, group, true, 0 };
                layer.item.transform = g.transform;
                layer.item.clip = g.clip;
                for (std::size_t k = g.first; k < g.end; ++k)
                    layer.leaves += !items[k].deviceBounds.isEmpty();
                m_stats.flattened += layer.leaves;
                layers.push_back(std::move(layer));
                i = g.end - 1;
                continue;
            }
        }
        if (!items[i].deviceBounds.isEmpty())
            layers.push_back({ items[i], nullptr, group, false, 1, false, i });
    }
    for (const Layer& layer : layers)
        m_stats.leaves += layer.leaves;

    m_direct = softwareTarget();
    // The target's clearing may still be queued.
    m_queued = true;
    drawLayers(layers, motion, m_damage ? &*m_damage : nullptr);
    m_refining = m_refining || m_choice.refining();
    m_inexact = m_inexact || m_choice.inexact();
    m_direct = {};
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (m_damage) {
        m_stats.damageRects = int(m_damage->size());
        for (const PixelRect& r : *m_damage)
            m_stats.redrawnPixels += r.area();
    } else {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        m_stats.redrawnPixels = (long long)w * h;
    }

    // Once its leaves are crisp, a group standing in view gets the picture that its next
    // motion starts from, so that the motion's first frame costs nothing more; not in a
    // frame that took rasters in from the worker, whose first drawing costs already.
    if (!m_refining && m_stats.landed > 0 && std::find(prepare.begin(), prepare.end(), true) != prepare.end())
        m_refining = true;
    else if (!m_refining) {
        std::vector<bool> shown(list.groups.size(), false);
        for (const Layer& layer : layers) {
            if (layer.group >= 0 && !layer.covered && layer.texture)
                shown[std::size_t(layer.group)] = true;
        }
        for (std::size_t k = 0; k < list.groups.size(); ++k) {
            if (!prepare[k] || !shown[k])
                continue;
            const DrawGroup& g = list.groups[k];
            Group& state = m_groups[g.node];
            const engine::Affine& t = g.transform;
            if (compose(g, items, state, axisScale(t.a, t.b), axisScale(t.c, t.d), kStandingMargin)) {
                state.standing = true;
                state.madeFor = t;
            }
        }
    }
    m_choice.endFrame();
    m_stats.rasterised += m_choice.counts().rasterised;
    m_stats.stretched += m_choice.counts().stretched;
    m_stats.requested += m_choice.counts().requested;
    forgetGroups();
    // What is still being made, or made and not yet taken in, is for a later frame.
    if (m_rasters.dropUnasked())
        m_refining = true;
}

void Compositor::landRasters()
{
    // A texture taken in is drawn in the same frame for the first time, a pass over its
    // pixels (the software renderer's coloured copy, a GPU's upload): a frame takes in
    // this many pixels (at least one raster), the next frames the rest.
    constexpr double kLandPixels = 1.5e6;
    m_stats.landed += m_rasters.land(m_cache, kLandPixels);
}

void Compositor::drawLayers(std::vector<Layer>& layers, std::optional<Motion> motion, const std::vector<PixelRect>* damage)
{
    // Top down: a layer wholly under an opaque part of one drawn later is left out, and
    // needs no texture either.
    std::vector<PixelRect> opaque;
    std::vector<const Layer*> covered;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Layer& layer = *it;
        PixelRect paints = layer.whole
            ? PixelRect::touched(place(layer.item.transform, *layer.texture).toDevice(layer.texture->ink)).intersected(layer.item.clip)
            : PixelRect::touched(inflate(layer.item.deviceBounds, kPaintMargin, kPaintMargin)).intersected(layer.item.clip);
        if (std::any_of(opaque.begin(), opaque.end(), [&](const PixelRect& o) { return o.contains(paints); })) {
            layer.covered = true;
            if (motion)
                m_stats.covered += layer.leaves;
            if (motion == Motion::Settled && !layer.whole)
                covered.push_back(&layer);
            continue;
        }
        if (!layer.whole) {
            TextureCache::Key exact;
            layer.texture = motion ? m_choice.forLeaf(layer.item, *motion == Motion::Animating)
                                   : m_choice.find(layer.item, TextureChoice::Need::Composite, exact);
        }
        if (layer.texture) {
            layer.opaque = opaqueOnTarget(layer.item, *layer.texture);
            if (!layer.opaque.isEmpty())
                opaque.push_back(layer.opaque);
        }
    }

    // Settled frames spend what is left of the refine budget on textures for covered
    // leaves, nearest the top first: a screen sliding away then reveals leaves ready to draw.
    for (const Layer* layer : covered) {
        // Without room a missing texture waits for the next frame; with room, it failed.
        bool room = m_choice.roomToRefine();
        TextureCache::Key exact;
        if (!m_choice.find(layer->item, TextureChoice::Need::Warm, exact) && !room) {
            m_refining = true;
            break;
        }
    }

    m_clip = { 0, 0, -1, -1 };
    if (!damage) {
        for (const Layer& layer : layers) {
            if (!layer.covered && layer.texture)
                draw(layer.item, *layer.texture, layer.item.clip);
        }
        return;
    }
    // Each rectangle cleared to the margin, as a whole frame starts, then every leaf that
    // reaches into it drawn there. The leaf is placed as in a whole frame (the rectangle
    // only clips), so the pixels come out the same. A rectangle that the first leaf drawn
    // there makes opaque all over needs no clearing.
    auto clear = [&](const PixelRect& rect) {
        setClip(rect);
        SDL_Rect r { rect.x, rect.y, rect.width, rect.height };
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, m_margin.r, m_margin.g, m_margin.b, m_margin.a);
        SDL_RenderFillRect(m_renderer, &r);
        m_queued = true;
    };
    for (const PixelRect& rect : *damage) {
        bool started = false;
        for (const Layer& layer : layers) {
            if (layer.covered || !layer.texture)
                continue;
            PixelRect paints = PixelRect::touched(inflate(layer.item.deviceBounds, kPaintMargin, kPaintMargin)).intersected(layer.item.clip);
            PixelRect clip = layer.item.clip.intersected(rect);
            if (paints.intersected(rect).isEmpty() || clip.isEmpty())
                continue;
            // Should that leaf not draw after all, the rectangle is cleared then.
            const bool covers = !started && layer.opaque.contains(rect);
            if (!started && !covers)
                clear(rect);
            started = true;
            if (!draw(layer.item, *layer.texture, clip) && covers)
                clear(rect);
        }
        if (!started)
            clear(rect);
    }
}

const TextureCache::MaskColours& Compositor::maskColours(engine::Rgb colour, std::uint8_t alpha)
{
    const std::uint32_t key = std::uint32_t(alpha) << 24 | colour;
    if (auto found = m_maskColours.find(key); found != m_maskColours.end())
        return found->second;
    // A figure shows a few dozen colours; more are from picks long gone.
    if (m_maskColours.size() >= 256)
        m_maskColours.clear();
    return m_maskColours.emplace(key, m_cache.maskColours(colour, alpha)).first->second;
}

void Compositor::setClip(const PixelRect& clip)
{
    if (clip == m_clip)
        return;
    SDL_Rect r { clip.x, clip.y, clip.width, clip.height };
    SDL_RenderSetClipRect(m_renderer, &r);
    m_clip = clip;
}

BlitTarget Compositor::softwareTarget() const
{
    if (!m_wholePixels || m_cache.modulation() != TextureCache::Modulation::Copies || m_cache.alpha() != TextureCache::Alpha::Straight
        || SDL_GetRenderTarget(m_renderer))
        return {};
    float sx = 0, sy = 0;
    SDL_RenderGetScale(m_renderer, &sx, &sy);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    SDL_Rect viewport {};
    SDL_RenderGetViewport(m_renderer, &viewport);
    if (sx != 1 || sy != 1 || viewport.x != 0 || viewport.y != 0 || viewport.w != w || viewport.h != h)
        return {};
    SDL_Surface* surface = m_softwareSurface;
    if (SDL_Window* window = surface ? nullptr : SDL_RenderGetWindow(m_renderer))
        surface = SDL_GetWindowSurface(window);
    BlitTarget target = blitTarget(surface);
    if (target.width != w || target.height != h)
        return {};
    return target;
}

TextureCache::Entry* Compositor::flatten(const DrawGroup& group, const std::vector<DrawItem>& items, Motion motion, bool& prepare)
{
    Group& state = m_groups[group.node];
    // New, or a new node where a released one was.
    if (state.life.expired()) {
        state = {};
        state.life = group.node->lifeToken();
        state.serial = ++m_groupSerial;
    }
    const bool seenBefore = state.seenInFrame + 1 == m_frame;
    state.seenInFrame = m_frame;

    std::vector<Shown> content;
    content.reserve(group.end - group.first);
    engine::Rect bounds;
    for (std::size_t i = group.first; i < group.end; ++i) {
        const DrawItem& item = items[i];
        content.push_back({ item.picture ? item.picture->id() : 0, item.text, item.local, item.alpha, item.tint ? std::int64_t(*item.tint) : -1, {}, {} });
        bounds = bounds.united(item.local.mapRect(contentBounds(item)));
    }
    const bool unchanged = seenBefore && content == state.content;
    const bool moved = seenBefore && !same(state.lastTransform, group.transform);
    const engine::Affine previous = state.lastTransform;
    const bool drewFlat = state.drewFlat;
    state.lastTransform = group.transform;
    state.drewFlat = false;
    TextureCache::Key key { TextureCache::ContentKind::Group, state.serial };
    if (!unchanged) {
        state.content = std::move(content);
        state.bounds = bounds;
        if (state.hasPicture)
            m_cache.remove(key);
        state.hasPicture = false;
    }
    if (!group.sharedClip || !m_targets)
        return nullptr;
    if (motion != Motion::Animating || !moved) {
        // Settled, it gets a picture of where it stands once what it holds has held for a
        // frame; until then it asks for that frame.
        if (motion == Motion::Settled && !(state.hasPicture && state.standing && same(state.madeFor, group.transform))) {
            prepare = unchanged;
            m_refining = m_refining || !unchanged;
        }
        return nullptr;
    }

    const engine::Affine& t = group.transform;
    const double sx = axisScale(t.a, t.b), sy = axisScale(t.c, t.d);
    const engine::Rect visible = intersect(t.inverted().mapRect(toRect(group.clip)), state.bounds);
    if (visible.isEmpty())
        return nullptr;
    TextureCache::Entry* picture = nullptr;
    if (state.hasPicture && (picture = m_cache.find(key))) {
        const double up = std::max(sx, sy) / state.detail;
        const double down = std::max(state.scaleX / sx, state.scaleY / sy);
        // A motion starts from a picture of where the group stood, or from none.
        bool usable = (drewFlat || (state.standing && same(state.madeFor, previous))) && inside(visible, state.region) && down <= kGroupMaxShrink;
        // Stretched, the picture is made anew once its leaves have textures that much
        // sharper to give; without them it stretches on.
        if (usable && up >= kSharperBy)
            usable = sharpestAt(group, items, std::max(sx, sy)) < state.detail * kSharperBy;
        if (!usable)
            picture = nullptr;
    }
    if (!picture) {
        // When the motion starts, the leaves have textures of the scale it starts from:
        // the picture made at that scale costs no rasterising.
        double cx = sx, cy = sy;
        if (unchanged && !drewFlat) {
            double px = axisScale(previous.a, previous.b), py = axisScale(previous.c, previous.d);
            double ratio = std::max(std::max(sx / px, px / sx), std::max(sy / py, py / sy));
            if (px > 0 && py > 0 && ratio <= std::min(kMaxStretch, kGroupMaxShrink))
                cx = px, cy = py;
        }
        bool growing = axisScale(previous.a, previous.b) < sx || axisScale(previous.c, previous.d) < sy;
        picture = compose(group, items, state, cx, cy, growing ? kZoomInMargin : kStandingMargin);
        state.standing = false;
    }
    state.drewFlat = picture != nullptr;
    // Drawn from a picture, the group wants another frame once it settles, drawn leaf by leaf.
    if (picture)
        m_refining = m_inexact = true;
    return picture;
}

TextureCache::Entry* Compositor::compose(const DrawGroup& group, const std::vector<DrawItem>& items, Group& state, double scaleX, double scaleY, double margin)
{
    const PixelRect& c = group.clip;
    engine::Rect around { c.x - c.width * margin, c.y - c.height * margin, c.width * (1 + 2 * margin), c.height * (1 + 2 * margin) };
    engine::Rect region = intersect(group.transform.inverted().mapRect(around), state.bounds);
    if (region.isEmpty())
        return nullptr;
    // A pixel of margin on each side, as rasters have; no larger than a texture may be.
    double w = region.width * scaleX + 2, h = region.height * scaleY + 2;
    if (w > Raster::kMaxSide || h > Raster::kMaxSide) {
        double shrink = std::min(Raster::kMaxSide / w, Raster::kMaxSide / h);
        scaleX *= shrink, scaleY *= shrink;
    }
    const int x0 = int(std::floor(region.x * scaleX)) - 1, y0 = int(std::floor(region.y * scaleY)) - 1;
    const int width = std::min(int(std::ceil(region.right() * scaleX)) + 1 - x0, Raster::kMaxSide);
    const int height = std::min(int(std::ceil(region.bottom() * scaleY)) + 1 - y0, Raster::kMaxSide);
    SDL_Texture* target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    if (SDL_SetRenderTarget(m_renderer, target) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    const PixelRect whole { 0, 0, width, height };

    // Drawn over transparent pixels, leaves leave premultiplied colour behind whichever
    // way the renderer blends.
    const engine::Affine toPicture { scaleX, 0, 0, scaleY, -double(x0), -double(y0) };
    std::vector<Layer> layers;
    layers.reserve(group.end - group.first);
    for (std::size_t i = group.first; i < group.end; ++i) {
        Layer layer { items[i], nullptr, -1, false, 1, false, i };
        DrawItem& item = layer.item;
        item.transform = toPicture * item.local;
        item.clip = whole;
        item.deviceBounds = intersect(item.transform.mapRect(contentBounds(item)), toRect(whole));
        if (!item.deviceBounds.isEmpty())
            layers.push_back(std::move(layer));
    }
    drawLayers(layers, std::nullopt);
    std::vector<std::pair<double, double>> sharpness;
    for (const Layer& layer : layers) {
        if (!layer.covered && layer.texture)
            sharpness.push_back({ area(items[layer.index].deviceBounds), std::max(layer.texture->scaleX, layer.texture->scaleY) / layer.item.transform.maxScale() });
    }

    const PixelRect placed { x0, y0, width, height };
    TextureCache::Key key { TextureCache::ContentKind::Group, state.serial };
    TextureCache::Entry* picture = nullptr;
    if (m_cache.alpha() == TextureCache::Alpha::Premultiplied) {
        picture = m_cache.adopt(key, target, placed, scaleX, scaleY);
    } else {
        Raster raster;
        raster.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        cairo_surface_t* s = raster.surface.get();
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS
            && SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s)) == 0) {
            cairo_surface_mark_dirty(s);
            raster.x = x0, raster.y = y0, raster.width = width, raster.height = height;
            raster.scaleX = scaleX, raster.scaleY = scaleY;
            picture = m_cache.insert(key, std::move(raster), nullptr, TextureCache::Use::AsIs);
        }
        SDL_DestroyTexture(target);
    }
    SDL_SetRenderTarget(m_renderer, previous);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (!picture)
        return nullptr;
    ++m_stats.composed;
    state.hasPicture = true;
    state.region = { x0 / scaleX, y0 / scaleY, width / scaleX, height / scaleY };
    state.scaleX = scaleX, state.scaleY = scaleY;
    state.detail = std::max(scaleX, scaleY) * typical(std::move(sharpness), 1);
    return picture;
}

double Compositor::sharpestAt(const DrawGroup& group, const std::vector<DrawItem>& items, double scale) const
{
    std::vector<std::pair<double, double>> sharpness;
    for (std::size_t i = group.first; i < group.end; ++i) {
        const DrawItem& item = items[i];
        double wanted = scale * item.local.maxScale();
        RasterMode mode = item.tint ? RasterMode::Mask : RasterMode::Colour;
        auto kind = item.picture ? TextureCache::ContentKind::Picture : TextureCache::ContentKind::Text;
        if (double have = m_cache.nearestScale(kind, contentId(item), mode, wanted); have > 0)
            sharpness.push_back({ area(item.deviceBounds), have / wanted });
    }
    return scale * typical(std::move(sharpness), 0);
}

void Compositor::forgetGroups()
{
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        if (it->second.seenInFrame == m_frame) {
            ++it;
            continue;
        }
        m_cache.remove({ TextureCache::ContentKind::Group, it->second.serial });
        it = m_groups.erase(it);
    }
}

bool Compositor::draw(const DrawItem& item, TextureCache::Entry& texture, const PixelRect& clip)
{
    if (texture.ink.isEmpty())
        return false;
    Placement p = place(item.transform, texture);
    // Only the texture pixels inside the leaf's clip and the ink are copied; stretched,
    // their filter reaches a pixel further.
    PixelRect source = p.toTexture(toRect(item.clip));
    if (!p.exact)
        source = { source.x - 1, source.y - 1, source.width + 2, source.height + 2 };
    source = source.intersected(texture.ink);
    if (source.isEmpty())
        return false;
    engine::Rect target = p.toDevice(source);
    if (m_wholePixels && !p.exact) {
        // Cut to whole pixels edge by edge, as the renderer would by truncating, but to the
        // nearest: leaves drawn stretched then sit within half a pixel of their place.
        double l = std::round(target.x), t = std::round(target.y);
        target = { l, t, std::round(target.right()) - l, std::round(target.bottom()) - t };
        if (target.isEmpty())
            return false;
    }

    const engine::Rgb colour = item.tint ? *item.tint & 0xFFFFFF : 0xFFFFFF;
    const std::uint8_t alpha = channel(item.alpha);
    const bool opaque = alpha == 255 && texture.opaque.contains(source);
    const BlitMode mode = opaque ? BlitMode::Copy : BlitMode::Blend;
    const PixelRect at { int(std::lround(target.x)), int(std::lround(target.y)), source.width, source.height };
    if (m_direct && p.exact) {
        // What the renderer has queued lands first.
        if (m_queued)
            SDL_RenderFlush(m_renderer);
        m_queued = false;
        // A mask is coloured as it is copied: no coloured copy is made.
        if (!texture.coverage.empty()) {
            const auto& colours = maskColours(colour, alpha);
            blit(m_direct, { nullptr, texture.coverage.data(), colours.data(), texture.width }, source, at, clip, p.flipX, p.flipY, mode);
            ++m_stats.ownCopies;
            return true;
        }
    }
    SDL_Texture* drawn = m_cache.textureFor(texture, colour, alpha);
    if (!drawn)
        return false;
    if (m_direct && p.exact) {
        // A streaming texture hands out its own pixels.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(drawn, nullptr, &pixels, &pitch) == 0) {
            blit(m_direct, { static_cast<const std::uint32_t*>(pixels), nullptr, nullptr, pitch / 4 }, source, at, clip, p.flipX, p.flipY, mode);
            SDL_UnlockTexture(drawn);
            ++m_stats.ownCopies;
            return true;
        }
    }
    if (m_cache.modulation() == TextureCache::Modulation::Renderer) {
        engine::Rgba c = engine::Rgba::fromRgb(colour);
        double colourScale = m_cache.alpha() == TextureCache::Alpha::Premultiplied ? item.alpha : 1.0;
        SDL_SetTextureColorMod(drawn, channel(c.r / 255.0 * colourScale), channel(c.g / 255.0 * colourScale), channel(c.b / 255.0 * colourScale));
        SDL_SetTextureAlphaMod(drawn, alpha);
    }
    m_cache.setBlending(drawn, opaque ? TextureCache::Blending::Copy : TextureCache::Blending::Blend);
    setClip(clip);
    SDL_Rect src { source.x, source.y, source.width, source.height };
    SDL_FRect dst { float(target.x), float(target.y), float(target.width), float(target.height) };
    int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
    const int copied = flip == SDL_FLIP_NONE ? SDL_RenderCopyF(m_renderer, drawn, &src, &dst)
                                             : SDL_RenderCopyExF(m_renderer, drawn, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    m_queued = true;
    return copied == 0;
}

}
