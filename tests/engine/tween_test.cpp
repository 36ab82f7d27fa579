/*
 * Checks that tweens move a node's property along the expected curve as a timeline is advanced by
 * hand, so no real clock is involved. A tween is bound to a timeline, a node and a property, does
 * nothing until started, and then changes the property as the timeline advances. The cases cover
 * restarts, stops, competing tweens on one property, step size, zero duration and a node that goes
 * away first.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace orv::engine {
namespace {

constexpr double kSlide = 0.75;

// The slides' curve written out independently of the engine: A + (B - A)(1 - (1 - t/0.75)^5).
double slideValue(double a, double b, double t)
{
    // Past the end the base of the odd power turns negative, which would carry the curve beyond b,
    // so the end value is returned directly.
    if (t >= kSlide)
        return b;
    return a + (b - a) * (1 - std::pow(1 - t / kSlide, 5));
}

TEST(Easing, AreClampedCurvesFromZeroToOne)
{
    struct Case {
        double t, quint, lin;
    } cases[] = {
        { -0.5, 0, 0 },
        { 0, 0, 0 },
        { 0.1, 1 - std::pow(0.9, 5), 0.1 },
        { 0.5, 1 - std::pow(0.5, 5), 0.5 },
        { 0.9, 1 - std::pow(0.1, 5), 0.9 },
        { 1, 1, 1 },
        { 1.5, 1, 1 },
    };
    // Inputs outside 0 to 1 give the nearest end of the curve: -0.5 gives 0 and 1.5 gives 1.
    for (auto& c : cases) {
        EXPECT_NEAR(easeOutQuint(c.t), c.quint, 1e-12) << c.t;
        EXPECT_NEAR(linear(c.t), c.lin, 1e-12) << c.t;
    }
}

struct TweenTest : ::testing::Test {
    Timeline timeline;
    Node screen { "screen" };
};

TEST_F(TweenTest, FollowsTheQuinticEaseOutAndEndsExactlyAtTheEnd)
{
    struct Case {
        double a, b, t;
    } cases[] = {
        { 0, -640, 0.05 },
        { 0, -640, 0.2 },
        { 0, -640, 0.375 },
        { 0, -640, 0.6 },
        { 0, -640, 0.74 },
        { -640, 0, 0.1 },
        { 1, 0.5, 0.3 },
        { 0, -640, 0.75 },
        { 0, -640, 2 },
    };
    // The tween lives for one pass, and its start puts X back to a, so a case doesn't depend on
    // where the last one left the node.
    for (auto& c : cases) {
        Tween slide { timeline, screen, Property::X, c.a, c.b, kSlide };
        slide.start();
        timeline.advance(c.t);
        if (c.t >= kSlide) {
            // At or past the end the value must be b exactly, not just within rounding; the case
            // at 2 overshoots the duration in one step.
            EXPECT_EQ(screen.x(), c.b) << "t=" << c.t;
            EXPECT_FALSE(slide.running());
        } else {
            EXPECT_NEAR(screen.x(), slideValue(c.a, c.b, c.t), 1e-9) << c.a << "->" << c.b << " t=" << c.t;
            EXPECT_TRUE(slide.running());
        }
    }
    EXPECT_FALSE(timeline.busy());
}

TEST_F(TweenTest, StartPutsThePropertyAtTheStartAndARestartBeginsAgain)
{
    screen.setY(123);
    Tween slide { timeline, screen, Property::Y, -960, 0, kSlide };
    EXPECT_EQ(screen.y(), 123) << "a tween that was only created leaves the property alone";
    slide.start();
    EXPECT_EQ(screen.y(), -960);

    timeline.advance(0.5);
    slide.start();
    EXPECT_EQ(screen.y(), -960);
    // Counted from the first start this would be 0.5 + 0.3 = 0.8, past the 0.75 duration, and the
    // tween would have ended.
    timeline.advance(0.3);
    EXPECT_NEAR(screen.y(), slideValue(-960, 0, 0.3), 1e-9) << "time counts from the restart";
    EXPECT_TRUE(slide.running());

    slide.stop();
    double stoppedAt = screen.y();
    timeline.advance(1);
    EXPECT_EQ(screen.y(), stoppedAt);
}

TEST_F(TweenTest, OfTwoTweensOnOnePropertyTheOneStartedLastDecides)
{
    Tween out { timeline, screen, Property::X, 0, -640, kSlide };
    Tween in { timeline, screen, Property::X, -640, 0, kSlide };

    // Both tweens are running once the second starts, so the value shows which one has the last
    // word.
    out.start();
    timeline.advance(0.2);
    in.start();
    EXPECT_EQ(screen.x(), -640);
    timeline.advance(0.1);
    EXPECT_NEAR(screen.x(), slideValue(-640, 0, 0.1), 1e-9);

    // The earlier one restarted is now the later one.
    out.start();
    EXPECT_EQ(screen.x(), 0);
    timeline.advance(0.1);
    EXPECT_NEAR(screen.x(), slideValue(0, -640, 0.1), 1e-9);

    timeline.advance(kSlide);
    EXPECT_EQ(screen.x(), -640);
    EXPECT_FALSE(timeline.busy());
}

TEST_F(TweenTest, TheRestingValueIsWhereThePropertyEndsUp)
{
    Tween out { timeline, screen, Property::X, 0, -640, kSlide };
    Tween in { timeline, screen, Property::X, -640, 0, kSlide };
    Tween nudge { timeline, screen, Property::X, 10, 20, 0.1 };
    Tween fade { timeline, screen, Property::Alpha, 1, 0, kSlide };
    // 33 is no tween's start or end, so it can only come from the node itself. The running fade is
    // on the same node but another property and must not count.
    screen.setX(33);
    fade.start();
    EXPECT_EQ(timeline.restingValue(screen, Property::X), 33) << "no tween on the property: where it stands";

    // At every frame the resting value is where the property is once nothing runs.
    auto checkEveryFrame = [&] {
        // The prediction is taken before each step. If the step ends the last tween, the property
        // must have landed on it; otherwise the prediction must not have changed.
        while (timeline.busy()) {
            double resting = timeline.restingValue(screen, Property::X);
            timeline.advance(1.0 / 60);
            if (!timeline.busy())
                EXPECT_EQ(screen.x(), resting);
            else
                EXPECT_EQ(timeline.restingValue(screen, Property::X), resting);
        }
    };
    out.start();
    timeline.advance(0.2);
    in.start();
    EXPECT_EQ(timeline.restingValue(screen, Property::X), 0) << "the one started last";
    checkEveryFrame();

    // A later, shorter tween decides only while it runs: the longer one writes after it ends.
    out.start();
    // The nudge runs from 0.1 to 0.2 while the slide runs on to 0.75, so X rests at -640 and not
    // at the nudge's 20.
    timeline.advance(0.1);
    nudge.start();
    EXPECT_EQ(timeline.restingValue(screen, Property::X), -640);
    checkEveryFrame();
    EXPECT_EQ(screen.x(), -640);
}

TEST_F(TweenTest, ManySmallStepsLandWhereOneBigStepDoes)
{
    Timeline frames;
    Node stepped { "stepped" };
    Tween fine { frames, stepped, Property::X, 0, -640, kSlide };
    Tween coarse { timeline, screen, Property::X, 0, -640, kSlide };
    fine.start();
    coarse.start();

    // Thirty steps of 1/60 add up to the single step of 0.5 on the other timeline.
    for (int i = 0; i < 30; ++i)
        frames.advance(1.0 / 60);
    timeline.advance(0.5);
    EXPECT_NEAR(stepped.x(), screen.x(), 1e-9);

    // About 15 frames remain; the cap of 60 keeps a tween that fails to end from hanging the run.
    for (int i = 0; i < 60 && fine.running(); ++i)
        frames.advance(1.0 / 60);
    EXPECT_FALSE(fine.running());
    EXPECT_EQ(stepped.x(), -640);
}

TEST_F(TweenTest, AZeroDurationTweenJumpsToTheEnd)
{
    Tween jump { timeline, screen, Property::Alpha, 0, 0.5, 0 };
    jump.start();
    // No advance has been made: the start alone has to apply the end value.
    EXPECT_EQ(screen.alpha(), 0.5);
    EXPECT_FALSE(jump.running());
    EXPECT_FALSE(timeline.busy());
}

TEST_F(TweenTest, ATweenWhoseNodeIsReleasedStopsQuietly)
{
    // Held by pointer so that the node can be destroyed while the tween bound to it still exists.
    auto panel = std::make_unique<Node>("panel");
    Tween slide { timeline, *panel, Property::X, 0, 100, kSlide };
    slide.start();
    panel.reset();
    timeline.advance(0.1);
    EXPECT_FALSE(timeline.busy());
    // Starting again with the node gone must do nothing and leave the tween idle.
    slide.start();
    EXPECT_FALSE(slide.running());
}

}
}
