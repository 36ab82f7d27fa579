#include "render/Compositor.h"

#include "render/PangoTextLayout.h"
#include "render/PicturePainter.h"

#include <SDL.h>

#include <chrono>
#include <string_view>
#include <cmath>

namespace orv::render {

namespace {

// While moving, a leaf is rasterised only at scales in these steps, so that the frames of
// an animation share textures.
constexpr double kMotionStep = 1.0 / 8;
// How far a texture may be stretched up while moving before a larger one is made.
constexpr double kMaxStretch = 2.0;
constexpr double kMaxShrink = 4.0;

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

double axisScale(double a, double b) { return std::hypot(a, b); }

std::uint8_t channel(double v) { return std::uint8_t(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

}

Compositor::Compositor(SDL_Renderer* renderer, std::size_t textureBudgetBytes, std::optional<TextureCache::Modulation> modulation)
    : m_renderer(renderer)
    , m_cache(renderer, probeAlpha(renderer), modulation.value_or(probeModulation(renderer)), textureBudgetBytes)
{
}

Compositor::~Compositor() = default;

std::vector<DrawItem> Compositor::stageItems(const engine::Stage& stage, int& width, int& height) const
{
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    engine::Affine fit = stage.fitTransform();
    PixelRect design = PixelRect::around(fit.mapRect(stage.designArea())).intersected({ 0, 0, width, height });
    return collectDrawItems(stage, fit, design);
}

std::vector<Compositor::Shown> Compositor::summary(const std::vector<DrawItem>& items)
{
    std::vector<Shown> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        out.push_back({ item.picture ? item.picture->id() : 0, item.text, item.transform, item.alpha, item.tint ? std::int64_t(*item.tint) : -1, item.clip });
    }
    return out;
}

bool Compositor::upToDate(const engine::Stage& stage) const
{
    int w = 0, h = 0;
    auto items = stageItems(stage, w, h);
    return w == m_lastWidth && h == m_lastHeight && !m_refining && summary(items) == m_lastStage;
}

void Compositor::render(const engine::Stage& stage)
{
    int w = 0, h = 0;
    auto items = stageItems(stage, w, h);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, m_margin.r, m_margin.g, m_margin.b, m_margin.a);
    SDL_RenderClear(m_renderer);
    draw(items, stage.needsFrame() ? Motion::Animating : Motion::Settled);
    m_lastStage = summary(items);
    m_lastWidth = w, m_lastHeight = h;
}

void Compositor::render(const engine::Node& root, const engine::Affine& transform, PixelRect viewport, Motion motion)
{
    draw(collectDrawItems(root, transform, viewport), motion);
}

void Compositor::draw(const std::vector<DrawItem>& items, Motion motion)
{
    m_cache.beginFrame();
    m_stats = {};
    m_refining = false;
    double refineSpent = 0;
    PixelRect currentClip { 0, 0, -1, -1 };
    for (const DrawItem& item : items) {
        ++m_stats.leaves;
        TextureCache::Entry* texture = textureFor(item, motion, refineSpent);
        if (!texture)
            continue;
        if (item.clip.x != currentClip.x || item.clip.y != currentClip.y || item.clip.width != currentClip.width
            || item.clip.height != currentClip.height) {
            SDL_Rect r { item.clip.x, item.clip.y, item.clip.width, item.clip.height };
            SDL_RenderSetClipRect(m_renderer, &r);
            currentClip = item.clip;
        }
        draw(item, *texture);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_lastScales.swap(m_scales);
    m_scales.clear();
}

TextureCache::Entry* Compositor::findOrMake(const DrawItem& item, Motion motion, double& refineSpent, TextureCache::Key& exact)
{
    const engine::Affine& t = item.transform;
    double sx = axisScale(t.a, t.b), sy = axisScale(t.c, t.d);
    RasterMode mode = item.tint ? RasterMode::Mask : RasterMode::Colour;
    TextureCache::ContentKind kind = item.picture ? TextureCache::ContentKind::Picture : TextureCache::ContentKind::Text;
    std::uint64_t content = item.picture ? item.picture->id() : std::uint64_t(reinterpret_cast<std::uintptr_t>(item.text.get()));

    // Content too large for one texture is rasterised in the part that shows (with a
    // margin, on a grid, so that small scrolls reuse it).
    engine::Rect whole = item.picture ? item.picture->bounds() : item.text->paintBounds();
    engine::Rect part;
    auto partAt = [&](double x, double y, std::int32_t grid[4]) {
        grid[0] = grid[1] = grid[2] = grid[3] = 0;
        if (whole.width * x + 2 <= Raster::kMaxSide && whole.height * y + 2 <= Raster::kMaxSide)
            return false;
        engine::Rect shown = t.inverted().mapRect(item.deviceBounds);
        const double tile = TextureCache::kTile;
        grid[0] = std::int32_t(std::floor((std::max(shown.x, whole.x) * x - tile / 2) / tile));
        grid[1] = std::int32_t(std::floor((std::max(shown.y, whole.y) * y - tile / 2) / tile));
        grid[2] = std::int32_t(std::ceil((std::min(shown.right(), whole.right()) * x + tile / 2) / tile));
        grid[3] = std::int32_t(std::ceil((std::min(shown.bottom(), whole.bottom()) * y + tile / 2) / tile));
        double l = std::max(whole.x, grid[0] * tile / x), tp = std::max(whole.y, grid[1] * tile / y);
        double r = std::min(whole.right(), grid[2] * tile / x), bt = std::min(whole.bottom(), grid[3] * tile / y);
        part = { l, tp, std::max(0.0, r - l), std::max(0.0, bt - tp) };
        return true;
    };
    auto keyAt = [&](double x, double y) {
        TextureCache::Key key { kind, content, TextureCache::quantise(x, TextureCache::kExactStep), TextureCache::quantise(y, TextureCache::kExactStep), mode };
        std::int32_t grid[4];
        partAt(x, y, grid);
        key.partLeft = grid[0], key.partTop = grid[1], key.partRight = grid[2], key.partBottom = grid[3];
        return key;
    };
    exact = keyAt(sx, sy);
    if (auto* e = m_cache.find(exact))
        return e;
    // While moving, scales are rounded to coarse steps that the frames of an animation
    // share; a scale that rounds to zero still needs a texture of some size.
    double rx = sx, ry = sy;
    if (motion == Motion::Animating) {
        rx = std::max(kMotionStep, std::round(sx / kMotionStep) * kMotionStep);
        ry = std::max(kMotionStep, std::round(sy / kMotionStep) * kMotionStep);
        if (auto* e = m_cache.find(keyAt(rx, ry)))
            return e;
    }

    double wanted = std::max(sx, sy);
    // Each settled frame makes at least one leaf crisp, so that refining always ends.
    bool overBudget = motion == Motion::Settled && refineSpent > 0 && refineSpent >= m_refineBudget;
    if (motion == Motion::Animating || overBudget) {
        if (auto* e = m_cache.nearest(kind, content, mode, wanted)) {
            double have = std::max(e->scaleX, e->scaleY);
            if (wanted / have <= kMaxStretch && have / wanted <= kMaxShrink) {
                ++m_stats.stretched;
                return e;
            }
        }
    }

    auto started = std::chrono::steady_clock::now();
    TextureCache::Key key = keyAt(rx, ry);
    engine::Rect area = key.isPart() ? part : whole;
    Raster raster = rasterise(area, rx, ry, mode, [&](cairo_t* cr) {
        if (item.picture) {
            paintPicture(cr, *item.picture);
        } else {
            engine::Rgba c = item.text->colour();
            cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
            item.text->paint(cr);
        }
    });
    ++m_stats.rasterised;
    auto* entry = m_cache.insert(key, std::move(raster), item.text);
    if (motion == Motion::Settled)
        refineSpent += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return entry;
}

TextureCache::Entry* Compositor::textureFor(const DrawItem& item, Motion motion, double& refineSpent)
{
    // A leaf whose scale is the one of the frame before stands still, even while other
    // things move: it is drawn crisp at once.
    const engine::Affine& t = item.transform;
    Steady now { TextureCache::quantise(axisScale(t.a, t.b), TextureCache::kExactStep), TextureCache::quantise(axisScale(t.c, t.d), TextureCache::kExactStep) };
    std::uint64_t who = item.picture ? item.picture->id() : std::uint64_t(reinterpret_cast<std::uintptr_t>(item.text.get()));
    auto before = m_lastScales.find(who);
    if (motion == Motion::Animating && before != m_lastScales.end() && before->second == now)
        motion = Motion::Settled;
    m_scales[who] = now;

    TextureCache::Key exact;
    TextureCache::Entry* entry = findOrMake(item, motion, refineSpent, exact);
    // Drawn from a texture of another scale: a later frame should make it crisp.
    if (entry && !(entry->key == exact))
        m_refining = true;
    return entry;
}

void Compositor::draw(const DrawItem& item, TextureCache::Entry& texture)
{
    const engine::Affine& t = item.transform;
    // Nodes carry no rotation, so a leaf maps to an axis-aligned rectangle, mirrored when
    // a scale is negative.
    double left = t.tx + t.a * (texture.x / texture.scaleX);
    double top = t.ty + t.d * (texture.y / texture.scaleY);
    double width = t.a * (texture.width / texture.scaleX);
    double height = t.d * (texture.height / texture.scaleY);
    int flip = SDL_FLIP_NONE;
    if (width < 0)
        left += width, width = -width, flip |= SDL_FLIP_HORIZONTAL;
    if (height < 0)
        top += height, height = -height, flip |= SDL_FLIP_VERTICAL;
    // Drawn at the scale it was made for, a texture lands on whole pixels and stays sharp.
    if (std::abs(width - texture.width) < 0.01 && std::abs(height - texture.height) < 0.01) {
        left = std::round(left), top = std::round(top);
        width = texture.width, height = texture.height;
    }

    engine::Rgb colour = item.tint ? *item.tint : 0xFFFFFF;
    std::uint8_t alpha = channel(item.alpha);
    SDL_Texture* drawn = m_cache.textureFor(texture, colour, alpha);
    if (!drawn)
        return;
    if (m_cache.modulation() == TextureCache::Modulation::Renderer) {
        engine::Rgba c = engine::Rgba::fromRgb(colour);
        double colourScale = m_cache.alpha() == TextureCache::Alpha::Premultiplied ? item.alpha : 1.0;
        SDL_SetTextureColorMod(drawn, channel(c.r / 255.0 * colourScale), channel(c.g / 255.0 * colourScale), channel(c.b / 255.0 * colourScale));
        SDL_SetTextureAlphaMod(drawn, alpha);
    }
    SDL_FRect dst { float(left), float(top), float(width), float(height) };
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(m_renderer, drawn, nullptr, &dst);
    else
        SDL_RenderCopyExF(m_renderer, drawn, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

}
