#pragma once

#include "engine/Backend.h"

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace orv::render {

// The alpha test of taps: each picture is rasterised once at a modest resolution (one
// pixel per unit, two for small pictures) into an 8-bit coverage mask, kept in a cache
// bounded in bytes (least recently used masks go first). A point is covered when its
// pixel's alpha passes a small threshold, so antialiasing fringes and near-invisible
// paint do not take taps. App thread only.
class CoverageCache final : public engine::CoverageTester {
public:
    static constexpr std::uint8_t kAlphaThreshold = 12;

    explicit CoverageCache(std::size_t maxBytes = 32u << 20);

    bool covers(const engine::Picture& picture, engine::Point local) override;

    std::size_t bytes() const { return m_bytes; }

private:
    struct Mask {
        std::uint64_t id { 0 };
        int x { 0 };
        int y { 0 };
        int width { 0 };
        int height { 0 };
        double scaleX { 1 };
        double scaleY { 1 };
        std::vector<std::uint8_t> alpha;
    };

    const Mask& maskOf(const engine::Picture& picture);

    std::size_t m_maxBytes { 0 };
    std::size_t m_bytes { 0 };
    std::list<Mask> m_masks;
    std::unordered_map<std::uint64_t, std::list<Mask>::iterator> m_index;
};

}
