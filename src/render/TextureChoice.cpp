#include "render/TextureChoice.h"

#include "render/LeafScales.h"
#include "render/PicturePainter.h"
#include "render/Raster.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace orv::render {

using namespace scales;

void TextureChoice::beginFrame()
{
    m_spent = 0;
    m_refining = false;
    m_inexact = false;
    m_counts = {};
}

void TextureChoice::endFrame()
{
    m_lastScales.swap(m_scales);
    m_scales.clear();
}

bool TextureChoice::request(const DrawItem& item, const TextureCache::Key& key, const engine::Rect& area, double sx, double sy, Need need)
{
    if (m_rasters.askAgain(key))
        return true;
    if (!item.picture || m_rasters.failed(key))
        return false;
    auto paint = painterForAnyThread(*item.picture);
    if (!paint)
        return false;
    // Made as find() makes it on this thread, and prepared as insert would.
    const TextureCache::Alpha alpha = m_cache.alpha();
    const TextureCache::Modulation modulation = m_cache.modulation();
    const RasterMode mode = key.mode;
    auto make = [paint = std::move(paint), area, sx, sy, mode, alpha, modulation] {
        return TextureCache::prepare(rasterise(area, sx, sy, mode, paint), alpha, modulation, mode, TextureCache::Use::AnyColour);
    };
    m_rasters.submit(key, std::move(make), need == Need::Warm ? RasterWorker::Priority::Ahead : RasterWorker::Priority::Shown);
    ++m_counts.requested;
    return true;
}

TextureCache::Entry* TextureChoice::find(const DrawItem& item, Need need, TextureCache::Key& exact)
{
    const engine::Affine& t = item.transform;
    double sx = axisScale(t.a, t.b), sy = axisScale(t.c, t.d);
    RasterMode mode = item.tint ? RasterMode::Mask : RasterMode::Colour;
    TextureCache::ContentKind kind = item.picture ? TextureCache::ContentKind::Picture : TextureCache::ContentKind::Text;
    std::uint64_t content = contentId(item);

    // Content too large for one texture is rasterised in the part that shows (with a
    // margin, on a grid, so that small scrolls reuse it).
    engine::Rect whole = contentBounds(item);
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
    // A key holds scales a step wide: one made in the slow end of a motion may be a hair
    // off the scale a settled frame shows, and is made again.
    if (auto* e = m_cache.find(exact); e && ((need != Need::Exact && need != Need::Warm) || fits(*e, sx, sy)))
        return e;
    const double wanted = std::max(sx, sy);
    // With a worker, the exact texture is made there while the leaf shows the nearest
    // one (a covered leaf shows nothing meanwhile).
    if (m_rasters.hasWorker() && (need == Need::Exact || need == Need::Steady || need == Need::Warm)) {
        TextureCache::Entry* meanwhile = nullptr;
        if (need != Need::Warm) {
            meanwhile = m_cache.nearest(kind, content, mode, wanted);
            if (meanwhile) {
                double have = std::max(meanwhile->scaleX, meanwhile->scaleY);
                if (wanted / have > kSettleStretch || have / wanted > kMaxShrink)
                    meanwhile = nullptr;
            }
        }
        if ((meanwhile || need == Need::Warm) && request(item, exact, exact.isPart() ? part : whole, sx, sy, need)) {
            if (meanwhile)
                ++m_counts.stretched;
            m_refining = true;
            return meanwhile;
        }
    }
    if (need == Need::Warm && m_spent >= m_refineBudget)
        return nullptr;
    // While moving, scales are rounded to coarse steps that the frames of an animation
    // share; a scale that rounds to zero still needs a texture of some size.
    const bool moving = need == Need::Moving || need == Need::Composite;
    double rx = sx, ry = sy;
    if (moving) {
        rx = std::max(kMotionStep, std::round(sx / kMotionStep) * kMotionStep);
        ry = std::max(kMotionStep, std::round(sy / kMotionStep) * kMotionStep);
        if (auto* e = m_cache.find(keyAt(rx, ry)))
            return e;
    }

    // Each settled frame makes at least one leaf crisp, so that refining always ends.
    bool overBudget = (need == Need::Exact || need == Need::Steady) && m_spent > 0 && m_spent >= m_refineBudget;
    if (moving || overBudget) {
        if (auto* e = m_cache.nearest(kind, content, mode, wanted)) {
            double have = std::max(e->scaleX, e->scaleY);
            double stretch = need == Need::Composite ? HUGE_VAL : overBudget ? kSettleStretch : kMaxStretch;
            if (wanted / have <= stretch && have / wanted <= kMaxShrink) {
                if (need != Need::Composite)
                    ++m_counts.stretched;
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
    ++m_counts.rasterised;
    auto* entry = m_cache.insert(key, std::move(raster), item.text);
    if (!moving)
        m_spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return entry;
}

TextureCache::Entry* TextureChoice::forLeaf(const DrawItem& item, bool animating)
{
    // A leaf standing still is drawn crisp at once.
    const engine::Affine& t = item.transform;
    double sx = axisScale(t.a, t.b), sy = axisScale(t.c, t.d);
    Steady now { TextureCache::quantise(sx, TextureCache::kExactStep), TextureCache::quantise(sy, TextureCache::kExactStep) };
    std::uint64_t who = contentId(item);
    auto before = m_lastScales.find(who);
    Need need = Need::Exact;
    if (animating)
        need = before != m_lastScales.end() && before->second == now ? Need::Steady : Need::Moving;
    m_scales[who] = now;

    TextureCache::Key exact;
    TextureCache::Entry* entry = find(item, need, exact);
    // Drawn from a texture of another scale: a later frame should make it crisp.
    if (entry && !(need == Need::Exact ? entry->key == exact && fits(*entry, sx, sy) : entry->key == exact))
        m_refining = m_inexact = true;
    return entry;
}

}
