// The rectangles a new frame changes, from what the last one showed.
#include "render/DamageTracker.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orv;
using render::DamageTracker;
using render::PixelRect;

namespace {

// A leaf painting `paints`; where it paints follows from its transform, which x stands for.
DamageTracker::Shown leaf(std::uint64_t picture, PixelRect paints, std::int64_t tint = -1)
{
    DamageTracker::Shown s;
    s.picture = picture;
    s.tint = tint;
    s.transform.tx = paints.x;
    s.transform.ty = paints.y;
    s.clip = { 0, 0, 400, 400 };
    s.paints = paints;
    return s;
}

}

TEST(DamageTracker, OnlyTheLeavesThatChangedAreDamaged)
{
    const PixelRect a { 0, 0, 10, 10 }, b { 100, 100, 20, 20 }, e { 300, 0, 30, 30 }, d { 200, 300, 10, 10 };
    const std::vector<DamageTracker::Shown> before { leaf(1, a), leaf(2, b), leaf(3, e) };
    struct Case {
        const char* what;
        std::vector<DamageTracker::Shown> now;
        std::vector<PixelRect> damaged;
    };
    const Case cases[] = {
        { "nothing changed", before, {} },
        { "a tint", { leaf(1, a), leaf(2, b, 0xFF0000), leaf(3, e) }, { b } },
        { "a leaf moved", { leaf(1, a), leaf(2, d), leaf(3, e) }, { b, d } },
        // Lists of other lengths: what lies between their common start and end.
        { "a leaf added in the middle", { leaf(1, a), leaf(4, d), leaf(2, b), leaf(3, e) }, { d } },
        { "a leaf gone", { leaf(1, a), leaf(3, e) }, { b } },
        // Rectangles that nearly fill their union are one.
        { "neighbours merged", { leaf(1, { 0, 0, 10, 10 }, 1), leaf(2, { 10, 0, 10, 10 }, 1), leaf(3, e) }, { { 0, 0, 20, 10 }, b } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DamageTracker::between(before, c.now), c.damaged);
    }
}

TEST(DamageTracker, ATargetOfAnotherSizeOrADamageOverTheShareIsAWholeFrame)
{
    DamageTracker tracker;
    const std::vector<DamageTracker::Shown> frame { leaf(1, { 0, 0, 10, 10 }), leaf(2, { 0, 0, 100, 100 }) };
    tracker.drawn(frame, 100, 100, true);
    EXPECT_TRUE(tracker.sameAsLast(frame, 100, 100));
    EXPECT_FALSE(tracker.sameAsLast(frame, 100, 99));
    EXPECT_TRUE(tracker.lastSettledAt(100, 100));
    EXPECT_FALSE(tracker.lastSettledAt(200, 100));
    // The small leaf tinted: a tenth of a hundredth of the target.
    auto small = tracker.damage({ leaf(1, { 0, 0, 10, 10 }, 5), frame[1] }, 100, 100, 0.6);
    ASSERT_TRUE(small);
    EXPECT_EQ(*small, (std::vector<PixelRect> { { 0, 0, 10, 10 } }));
    // The large one: all of it, drawn whole.
    EXPECT_FALSE(tracker.damage({ frame[0], leaf(2, { 0, 0, 100, 100 }, 5) }, 100, 100, 0.6));
}
