#pragma once

#include "engine/Color.h"
#include "engine/Stage.h"
#include "render/DrawList.h"
#include "render/TextureCache.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;

namespace orv::render {

class PangoTextLayout;

// Draws a display tree with an SDL_Renderer. Each leaf is rasterised by cairo at the scale
// it shows at and kept as a texture; a tinted leaf is a white coverage mask coloured by
// the renderer, so a tint change costs no rasterising. While the tree moves, a leaf whose
// scale changes from frame to frame reuses the texture nearest in scale instead of
// rasterising anew; once its scale holds it is rasterised at that exact scale again (a
// few per frame, see refining()), so a zoom ends crisp. App thread only.
class Compositor {
public:
    enum class Motion { Settled, Animating };
    struct FrameStats {
        int leaves { 0 };
        int rasterised { 0 };
        // Leaves drawn from a texture of another scale.
        int stretched { 0 };
    };

    // Colouring follows the renderer unless asked: coloured copies for the software one,
    // modulation by the renderer otherwise.
    explicit Compositor(SDL_Renderer* renderer, std::size_t textureBudgetBytes = 256u << 20,
        std::optional<TextureCache::Modulation> modulation = std::nullopt);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Fills the render target with the margin colour and draws the stage's design area
    // through its fit transform (Stage::setViewport is given the target's pixel size).
    // The stage decides the motion: it animates while it needs frames.
    void render(const engine::Stage& stage);
    // Draws a subtree onto the render target without clearing it; the transform maps the
    // root's coordinates to target pixels and nothing is drawn outside the viewport.
    void render(const engine::Node& root, const engine::Affine& transform, PixelRect viewport, Motion motion);

    // Whether drawing the stage now would give the frame last drawn of it (same leaves,
    // placement, colours and target size): a host woken for nothing can skip the frame.
    bool upToDate(const engine::Stage& stage) const;

    // Whether some leaves were last drawn stretched from another scale and want another
    // settled frame to be drawn crisp: the host should keep rendering while this holds.
    bool refining() const { return m_refining; }
    const FrameStats& lastFrame() const { return m_stats; }
    TextureCache::Alpha alphaMode() const { return m_cache.alpha(); }
    const TextureCache& textures() const { return m_cache; }
    // Drops every texture (for instance when the renderer is lost).
    void clearTextures() { m_cache.clear(); }

    void setMarginColour(engine::Rgba colour) { m_margin = colour; }
    // Settled frames rasterise leaves that need a crisper texture for at most this long
    // (but always at least one); the rest wait for the next frame. Leaves with no texture at all are always drawn.
    void setRefineBudget(double seconds) { m_refineBudget = seconds; }

private:
    struct Shown {
        std::uint64_t picture { 0 };
        // Held, so that a new layout at a freed one's address cannot pass for it.
        std::shared_ptr<const PangoTextLayout> text;
        engine::Affine transform;
        double alpha { 1 };
        std::int64_t tint { -1 };
        PixelRect clip;
        friend bool operator==(const Shown& a, const Shown& b)
        {
            const engine::Affine &s = a.transform, &t = b.transform;
            return a.picture == b.picture && a.text == b.text && s.a == t.a && s.b == t.b && s.c == t.c && s.d == t.d && s.tx == t.tx && s.ty == t.ty && a.alpha == b.alpha
                && a.tint == b.tint && a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.width == b.clip.width && a.clip.height == b.clip.height;
        }
    };
    std::vector<DrawItem> stageItems(const engine::Stage& stage, int& width, int& height) const;
    static std::vector<Shown> summary(const std::vector<DrawItem>& items);
    void draw(const std::vector<DrawItem>& items, Motion motion);
    TextureCache::Entry* textureFor(const DrawItem& item, Motion motion, double& refineSpent);
    TextureCache::Entry* findOrMake(const DrawItem& item, Motion motion, double& refineSpent, TextureCache::Key& exact);
    using Steady = std::pair<std::int32_t, std::int32_t>;
    void draw(const DrawItem& item, TextureCache::Entry& texture);

    SDL_Renderer* m_renderer { nullptr };
    TextureCache m_cache;
    engine::Rgba m_margin { 24, 24, 28, 255 };
    double m_refineBudget { 0.008 };
    bool m_refining { false };
    FrameStats m_stats;
    std::vector<Shown> m_lastStage;
    // Each leaf's scale in the last frame and in this one, to tell which ones move.
    std::unordered_map<std::uint64_t, Steady> m_lastScales;
    std::unordered_map<std::uint64_t, Steady> m_scales;
    int m_lastWidth { 0 };
    int m_lastHeight { 0 };
};

}
