#pragma once

#include "engine/Color.h"
#include "engine/Stage.h"
#include "render/DamageTracker.h"
#include "render/DrawList.h"
#include "render/RasterRequests.h"
#include "render/RasterWorker.h"
#include "render/SoftwareBlit.h"
#include "render/TextureCache.h"
#include "render/TextureChoice.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace orv::render {

class PangoTextLayout;

// Draws a display tree with an SDL_Renderer. Each leaf is rasterised by cairo at the scale
// it shows at and kept as a texture; a tinted leaf is a white coverage mask coloured by
// the renderer, so a tint change costs no rasterising. While the tree moves, a leaf whose
// scale changes from frame to frame reuses the texture nearest in scale instead of
// rasterising anew; once its scale holds it is rasterised at that exact scale again (a
// few per frame, see refining()), so a zoom ends crisp.
//
// What a frame costs is kept to what shows: a leaf wholly under an opaque part of a leaf
// drawn later is not drawn (settled frames make its texture in spare time, ready for when
// it shows), only the part of a texture inside the clip and its ink is copied, and opaque
// texture parts are copied without blending. A group that moves as one
// (Node::movesAsOne) is drawn while it moves from one picture of its leaves: made while it
// stands settled, and made anew when what it holds changes, when it would show too shrunk
// or its leaves could make it much sharper, or when it no longer holds what shows. Once
// the motion ends it is drawn leaf by leaf again, crisp. App thread only.
class Compositor {
public:
    enum class Motion { Settled, Animating };
    struct FrameStats {
        // Leaves in view, drawn or not.
        int leaves { 0 };
        int rasterised { 0 };
        // Leaves drawn from a texture of another scale.
        int stretched { 0 };
        // Leaves not drawn because an opaque leaf drawn later covers them.
        int covered { 0 };
        // Leaves drawn within the picture of a group that moves as one, and such pictures made.
        int flattened { 0 };
        int composed { 0 };
        // The target's pixels drawn anew, and in how many rectangles: 0 when the frame drew
        // the whole target, else the rectangles that changed since the last frame.
        long long redrawnPixels { 0 };
        int damageRects { 0 };
        // Leaf copies the compositor made onto the software renderer's surface itself.
        int ownCopies { 0 };
        // Rasters handed to the worker in this frame, and finished ones taken in from it.
        int requested { 0 };
        int landed { 0 };
    };

    // Colouring follows the renderer unless asked: coloured copies for the software one,
    // modulation by the renderer otherwise. The texture budget follows the target: a base
    // that holds what a head zoom and back shows at 480 x 720 (about 60 MiB of textures
    // with the software renderer's copies), and kBudgetPerTargetByte times the target's
    // bytes above it, so that a larger window keeps more of what left its view, within
    // what the app may hold resident. Whatever a frame or the one before it draws is kept
    // whatever the budget, so a view that alone needs more settles all the same.
    static constexpr double kBudgetPerTargetByte = 2.5;
    explicit Compositor(SDL_Renderer* renderer, std::size_t textureBaseBudgetBytes = 64u << 20,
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

    // Whether the last frame leaves work for another settled frame (leaves drawn stretched
    // from another scale, or from a moving group's picture, to be drawn crisp; textures of
    // covered leaves or a group's picture still to make): the host should keep rendering
    // while this holds.
    bool refining() const { return m_refining; }
    const FrameStats& lastFrame() const { return m_stats; }
    // The rectangles of the target that the last frame of the stage drew anew (within
    // the target), or none when it drew the whole target or something else drew last.
    const std::optional<std::vector<PixelRect>>& lastDamage() const { return m_lastDamage; }
    TextureCache::Alpha alphaMode() const { return m_cache.alpha(); }
    const TextureCache& textures() const { return m_cache; }
    // Drops every texture (for instance when the renderer is lost).
    void clearTextures()
    {
        m_cache.clear();
        m_rasters.forgetFailures();
        invalidate();
    }
    // The next frame of the stage draws the whole target: its pixels were lost, or
    // something else drew on it.
    void invalidate() { m_wholeNext = true; }
    // For a host going idle: the textures that the last frame did not draw go, down to the
    // budget (the frame's own stay, for the next change to draw from).
    void trim() { m_cache.trim(); }

    void setMarginColour(engine::Rgba colour)
    {
        m_margin = colour;
        invalidate();
    }
    // Settled frames rasterise leaves that need a crisper texture for at most this long
    // (but always at least one), and covered leaves with the time left; the rest wait for
    // the next frame. Leaves with no texture at all are always drawn.
    void setRefineBudget(double seconds) { m_choice.setRefineBudget(seconds); }

    // Gives settled frames a worker to rasterise on. A leaf that needs a sharper texture
    // (its scale settled after a zoom, say) and has one of another scale to show meanwhile
    // is then drawn from that one, stretched, while the worker makes the sharp one, which
    // a later frame takes in and draws; so is a covered leaf's texture made ahead. Frames
    // still rasterise what has nothing to show meanwhile, text, and pictures that only the
    // app thread may draw. The pixels once every raster is in are the same as without a
    // worker. Null: everything is rasterised on the app thread.
    void setRasterWorker(std::shared_ptr<RasterWorker> worker);
    // Waits until the worker has finished a raster for the next frame to take in, or has
    // none of this compositor's left to make; true at once without a worker. For hosts
    // that want the finished picture now, not in a few frames (a screenshot, a test).
    bool awaitRasters(std::chrono::milliseconds timeout);

    // With SDL's software renderer, the surface it draws into, for renderers made on a
    // surface (a window's renderer draws into the window's surface, found without this).
    // Textures drawn at the scale they were made for are then copied onto it by the
    // compositor's own pixel loops, which give the bytes SDL's would, several pixels at a
    // time; everything else is still drawn by SDL.
    void setSoftwareSurface(SDL_Surface* surface) { m_softwareSurface = surface; }

private:
    using Shown = DamageTracker::Shown;
    // A group that moves as one, as last seen, with its picture while what it holds is
    // unchanged.
    struct Group {
        std::weak_ptr<void> life;
        std::uint64_t serial { 0 };
        std::uint64_t seenInFrame { 0 };
        // Its leaves in its own coordinates, and their bounds there.
        std::vector<Shown> content;
        engine::Rect bounds;
        engine::Affine lastTransform;
        bool drewFlat { false };
        bool hasPicture { false };
        // Whether the picture was made of the group standing at madeFor, ready for a motion
        // to start from there.
        bool standing { false };
        engine::Affine madeFor;
        // The part of the group the picture holds, in the group's coordinates.
        engine::Rect region;
        double scaleX { 1 };
        double scaleY { 1 };
        // The scale that the picture's leaves are sharp to (less than its own scale when
        // they were stretched into it).
        double detail { 0 };
    };
    // One thing to draw: a leaf, or a whole group from its picture.
    struct Layer {
        DrawItem item;
        TextureCache::Entry* texture { nullptr };
        // The group (its place in the draw list) that the leaf belongs to or that the
        // picture shows whole; -1 for none.
        int group { -1 };
        bool whole { false };
        int leaves { 1 };
        bool covered { false };
        // The leaf's place in the frame's items.
        std::size_t index { 0 };
        // The target pixels its texture makes opaque.
        PixelRect opaque {};
    };
    DrawList stageList(const engine::Stage& stage, int& width, int& height) const;
    void fitBudget(int width, int height);
    void draw(const DrawList& list, Motion motion);
    // Draws layers bottom up, leaving out those under an opaque part of a later one; leaf
    // layers get their textures as the frame's motion asks, or without one as parts of a
    // group's picture.
    // With damage, only the parts of the target in its rectangles are drawn (each cleared first).
    void drawLayers(std::vector<Layer>& layers, std::optional<Motion> motion, const std::vector<PixelRect>* damage = nullptr);
    // The group's picture for this frame, or null when it is to be drawn leaf by leaf;
    // prepare says whether a picture of it as it stands should be made after the frame.
    TextureCache::Entry* flatten(const DrawGroup& group, const std::vector<DrawItem>& items, Motion motion, bool& prepare);
    TextureCache::Entry* compose(const DrawGroup& group, const std::vector<DrawItem>& items, Group& state, double scaleX, double scaleY, double margin);
    // The scale up to which the textures there are would draw the group sharp at a scale.
    double sharpestAt(const DrawGroup& group, const std::vector<DrawItem>& items, double scale) const;
    void forgetGroups();
    // Draws a leaf within a clip (its own, or less of it); false when nothing of it was drawn.
    bool draw(const DrawItem& item, TextureCache::Entry& texture, const PixelRect& clip);
    // What this frame may copy onto itself: the software renderer's surface while it
    // draws there, at the renderer's own size, with no viewport or scale; else nothing.
    BlitTarget softwareTarget() const;
    void setClip(const PixelRect& clip);
    // A mask's pixels in a colour and alpha, made once.
    const TextureCache::MaskColours& maskColours(engine::Rgb colour, std::uint8_t alpha);
    // Takes the worker's finished rasters into the cache (at a frame's start, when no
    // layer holds an entry yet).
    void landRasters();

    SDL_Renderer* m_renderer { nullptr };
    SDL_Surface* m_softwareSurface { nullptr };
    // While layers are drawn onto the renderer's own target: its pixels, when the frame
    // copies onto them itself.
    BlitTarget m_direct;
    // Whether the renderer may hold drawing not yet done, which must land before the
    // compositor's own copies do.
    bool m_queued { false };
    PixelRect m_clip { 0, 0, -1, -1 };
    std::unordered_map<std::uint32_t, TextureCache::MaskColours> m_maskColours;
    TextureCache m_cache;
    std::size_t m_baseBudget { 0 };
    engine::Rgba m_margin { 24, 24, 28, 255 };
    bool m_refining { false };
    FrameStats m_stats;
    // What the last frame showed, for the damage of the next.
    DamageTracker m_shown;
    std::unordered_map<const engine::Node*, Group> m_groups;
    // What the raster worker is making for this compositor.
    RasterRequests m_rasters;
    // Which texture draws each leaf in a frame.
    TextureChoice m_choice { m_cache, m_rasters };
    std::uint64_t m_frame { 0 };
    std::uint64_t m_groupSerial { 0 };
    // Whether the renderer draws textures on whole pixels only (the software one).
    bool m_wholePixels { false };
    bool m_targets { false };
    // Whether the target keeps its pixels after a present (the software renderer's do).
    bool m_retained { false };
    bool m_wholeNext { true };
    // Whether the last frame drew something not as a settled frame would (stretched from
    // another scale, or from a group's picture): the next one must draw it again.
    bool m_inexact { false };
    // The rectangles this frame of the stage draws; none while it draws the whole target.
    std::optional<std::vector<PixelRect>> m_damage;
    std::optional<std::vector<PixelRect>> m_lastDamage;
};

}
