#pragma once

#include "engine/Geometry.h"
#include "render/DrawList.h"
#include "render/PixelRect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orv::render {

class PangoTextLayout;

// What the last frame showed, leaf by leaf, and the rectangles of the target that a new
// frame changes: a pixel that no changed leaf reaches, before or now, has the same leaves
// over it in the same order, so it keeps its colour.
class DamageTracker {
public:
    // A leaf as the frames compare it.
    struct Shown {
        std::uint64_t picture { 0 };
        // Held, so that a new layout at a freed one's address cannot pass for it.
        std::shared_ptr<const PangoTextLayout> text;
        engine::Affine transform;
        double alpha { 1 };
        std::int64_t tint { -1 };
        PixelRect clip;
        // Where it may paint on the target (its bounds with the paint margin, in its clip);
        // follows from the rest, so equality leaves it out.
        PixelRect paints;
        friend bool operator==(const Shown& a, const Shown& b)
        {
            const engine::Affine &s = a.transform, &t = b.transform;
            return a.picture == b.picture && a.text == b.text && s.a == t.a && s.b == t.b && s.c == t.c && s.d == t.d && s.tx == t.tx && s.ty == t.ty && a.alpha == b.alpha
                && a.tint == b.tint && a.clip == b.clip;
        }
    };

    // The leaves of a frame's items that show; each may paint paintMargin pixels around its bounds.
    static std::vector<Shown> summary(const std::vector<DrawItem>& items, double paintMargin);
    // The rectangles of the target that differ between two frames of the same size, merged
    // where they overlap; they may reach past the target.
    static std::vector<PixelRect> between(const std::vector<Shown>& before, const std::vector<Shown>& now);

    // Whether a frame of these leaves on a target of that size shows what the last one did.
    bool sameAsLast(const std::vector<Shown>& now, int width, int height) const
    {
        return width == m_width && height == m_height && now == m_last;
    }
    // Whether the last frame was a settled one on a target of that size.
    bool lastSettledAt(int width, int height) const { return m_settled && width == m_width && height == m_height; }
    // The rectangles of a width x height target to draw anew for these leaves, cut to the
    // target; nothing when they cover wholeShare of it or more, where one pass over all of
    // it costs less.
    std::optional<std::vector<PixelRect>> damage(const std::vector<Shown>& now, int width, int height, double wholeShare) const;
    // The frame just drawn.
    void drawn(std::vector<Shown> now, int width, int height, bool settled);

private:
    std::vector<Shown> m_last;
    int m_width { 0 };
    int m_height { 0 };
    bool m_settled { false };
};

}
