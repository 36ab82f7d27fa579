#pragma once

#include "render/DrawList.h"
#include "render/RasterRequests.h"
#include "render/TextureCache.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace orv::render {

// Which texture draws a leaf in a frame: the one of its exact scale when the frame is
// settled, one of a near scale while it moves, one made on the raster worker while the
// nearest stands in, and how much rasterising a frame may spend on making leaves crisp.
// App thread only; one frame at a time, between beginFrame() and endFrame().
class TextureChoice {
public:
    // What a leaf's texture must be. Exact: a settled frame's, at this very scale (made
    // within the refine budget). Steady: for a leaf standing still while others move, the
    // one of its scale step. Moving: one of a near scale, else one made at a coarse step.
    // Composite: drawn into a group's picture while it moves, one of any scale there is.
    // Warm: for a covered leaf, the exact one if the refine budget has room to make it
    // (null otherwise), so that it is ready when what covers it moves away.
    enum class Need { Exact, Steady, Moving, Composite, Warm };
    // What the frame did so far.
    struct Counts {
        int rasterised { 0 };
        // Leaves drawn from a texture of another scale.
        int stretched { 0 };
        // Rasters handed to the worker.
        int requested { 0 };
    };

    TextureChoice(TextureCache& cache, RasterRequests& rasters)
        : m_cache(cache)
        , m_rasters(rasters)
    {
    }

    // How long a settled frame may spend rasterising leaves at their exact scale.
    void setRefineBudget(double seconds) { m_refineBudget = seconds; }
    void beginFrame();
    // The scales this frame showed are the next one's to compare with.
    void endFrame();

    // The texture of a leaf as the frame's motion asks: a leaf whose scale is the one of
    // the frame before stands still, even while other things move.
    TextureCache::Entry* forLeaf(const DrawItem& item, bool animating);
    // The texture of a leaf as need asks, made when there is none to use (null when there
    // is none for a covered leaf); exact is the key of its exact texture.
    TextureCache::Entry* find(const DrawItem& item, Need need, TextureCache::Key& exact);

    // Whether the frame may still rasterise a leaf to make it crisp.
    bool roomToRefine() const { return m_spent < m_refineBudget; }
    // Whether the frame left a leaf to make crisp later (its raster on the worker, or
    // drawn from another scale), and whether it drew one not as a settled frame would.
    bool refining() const { return m_refining; }
    bool inexact() const { return m_inexact; }
    const Counts& counts() const { return m_counts; }

private:
    // Hands the raster of a key to the worker, unless it is there already; false when the
    // worker cannot draw the item's picture or failed to make that key before.
    bool request(const DrawItem& item, const TextureCache::Key& key, const engine::Rect& area, double sx, double sy, Need need);

    TextureCache& m_cache;
    RasterRequests& m_rasters;
    double m_refineBudget { 0.008 };
    double m_spent { 0 };
    bool m_refining { false };
    bool m_inexact { false };
    Counts m_counts;
    // Each leaf's scale steps in the frame before and in this one, by content.
    using Steady = std::pair<std::int32_t, std::int32_t>;
    std::unordered_map<std::uint64_t, Steady> m_lastScales;
    std::unordered_map<std::uint64_t, Steady> m_scales;
};

}
