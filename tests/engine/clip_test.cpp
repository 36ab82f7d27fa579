/*
 * Drives a Clip by hand, with jumps, labels and elapsed seconds, and checks which frame it ends on
 * and whether it still plays. Time moves only when a test calls advance(), so no real clock
 * affects the results. Jumps come first, then playing, then a fixture whose children are tied to
 * frames, where the current frame decides what is drawn, measured and hit.
 */
#include "engine/Clip.h"

#include "EngineFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv::engine {
namespace {

using testing::box;
using testing::dumpTree;

// Seconds one clip frame lasts, so steps written as multiples of it hold at any frame rate.
constexpr double kFrame = 1.0 / Clip::kFrameRate;

TEST(ClipFrames, CountFromOneAndStopOnFramesOrLabels)
{
    Clip clip { "menu", 5 };
    clip.addLabel("aparece", 1);
    clip.addLabel("some", 3);
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(clip.totalFrames(), 5);
    EXPECT_EQ(clip.currentLabel(), "aparece");

    EXPECT_TRUE(clip.gotoAndStop("some"));
    EXPECT_EQ(clip.currentFrame(), 3);
    EXPECT_EQ(clip.currentLabel(), "some");

    clip.gotoAndStop(5);
    EXPECT_EQ(clip.currentLabel(), "some") << "the closest label at or before the frame";

    // Frame 2 and playing both differ from a fresh clip, so a failed goto that reset either would
    // show.
    clip.gotoAndStop(2);
    clip.play();
    EXPECT_FALSE(clip.gotoAndStop("missing"));
    EXPECT_FALSE(clip.gotoAndPlay("missing"));
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_TRUE(clip.playing()) << "an unknown label changes nothing, not even playing";
    EXPECT_EQ(clip.frameOfLabel("missing"), 0);
}

TEST(ClipFrames, LabelsAddedBeforeTheFramesExistKeepTheirFrames)
{
    Clip clip { "screen" };
    clip.addLabel("aparece", 1);
    clip.addLabel("some", 2);
    // The count is set after the labels, so the label on frame 2 must be kept as given, not cut to
    // the frames the clip had at the time.
    clip.setFrameCount(2);
    EXPECT_TRUE(clip.gotoAndStop("some"));
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_TRUE(clip.gotoAndStop("aparece"));
    EXPECT_EQ(clip.currentFrame(), 1);
}

TEST(ClipFrames, OutOfRangeFramesAreClamped)
{
    struct Case {
        int asked;
        int shown;
    } cases[] = { { 3, 3 }, { 0, 1 }, { -7, 1 }, { 5, 5 }, { 6, 5 }, { 1000, 5 } };
    for (auto& c : cases) {
        Clip clip { "c", 5 };
        // No case expects frame 2, so a goto that did nothing could not pass.
        clip.gotoAndStop(2);
        clip.gotoAndStop(c.asked);
        EXPECT_EQ(clip.currentFrame(), c.shown) << c.asked;
    }
}

TEST(ClipPlay, AdvancesAtTheFrameRateFromElapsedTime)
{
    Clip clip { "c", 100 };
    std::vector<int> entered;
    clip.onFrameChanged = [&](int f) { entered.push_back(f); };
    clip.gotoAndPlay(1);

    // Two steps of 0.6 make 1.2 frames: frame 2 is entered with 0.2 left over. Three more make
    // 3.2, which enters 3, 4 and 5 in one call, and the listener still hears of them one by one.
    clip.advance(kFrame * 0.6);
    EXPECT_EQ(clip.currentFrame(), 1) << "less than one frame's time shows no new frame";
    clip.advance(kFrame * 0.6);
    EXPECT_EQ(clip.currentFrame(), 2) << "the remainder carries over";
    clip.advance(kFrame * 3);
    EXPECT_EQ(clip.currentFrame(), 5);
    EXPECT_EQ(entered, (std::vector<int> { 2, 3, 4, 5 }));

    // One second in display frames of 60 Hz is one second of clip frames.
    clip.gotoAndPlay(1);
    for (int i = 0; i < 60; ++i)
        clip.advance(1.0 / 60);
    EXPECT_EQ(clip.currentFrame(), 1 + int(Clip::kFrameRate));
}

TEST(ClipPlay, PlayOnAPlayingClipKeepsItsTimeIntoTheFrame)
{
    Clip clip { "c", 10 };
    clip.gotoAndPlay(1);
    clip.advance(kFrame * 0.6);
    // If play() restarted the frame's time, the next 0.6 would fall short and leave the clip on
    // frame 1.
    clip.play();
    clip.advance(kFrame * 0.6);
    EXPECT_EQ(clip.currentFrame(), 2);

    clip.gotoAndPlay(5);
    clip.advance(kFrame * 0.6);
    EXPECT_EQ(clip.currentFrame(), 5) << "going to a frame starts its time afresh";
}

TEST(ClipPlay, LoopsStopsAtTheEndOrOnStopFrames)
{
    struct Case {
        const char* what;
        int frames;
        Clip::AtEnd atEnd;
        std::vector<int> stopFrames;
        int startFrame;
        int steps;
        int frameAfter;
        bool playingAfter;
    } cases[] = {
        { "loop wraps to frame 1", 3, Clip::AtEnd::Loop, {}, 1, 4, 2, true },
        { "stop at the end", 3, Clip::AtEnd::Stop, {}, 1, 4, 3, false },
        { "halts on a stop frame", 6, Clip::AtEnd::Loop, { 4 }, 1, 10, 4, false },
        { "starting on a stop frame plays past it", 6, Clip::AtEnd::Loop, { 4 }, 4, 1, 5, true },
        { "a one-frame clip does not play", 1, Clip::AtEnd::Loop, {}, 1, 3, 1, false },
    };
    // Four steps through three frames go 2, 3, 1, 2 when looping and stay on 3 when stopping. With
    // a stop frame on 4, three steps reach it and the other seven change nothing.
    for (auto& c : cases) {
        Clip clip { "c", c.frames };
        clip.setAtEnd(c.atEnd);
        for (int f : c.stopFrames)
            clip.addStopFrame(f);
        clip.gotoAndPlay(c.startFrame);
        for (int i = 0; i < c.steps; ++i)
            clip.advance(kFrame);
        EXPECT_EQ(clip.currentFrame(), c.frameAfter) << c.what;
        EXPECT_EQ(clip.playing(), c.playingAfter) << c.what;
        EXPECT_EQ(clip.animating(), c.playingAfter) << c.what;
    }
}

TEST(ClipPlay, StopsAndReplaysFromWhereItStands)
{
    Clip clip { "c", 6 };
    clip.addStopFrame(3);
    clip.play();
    // One call worth five frames must still halt on the stop frame it meets. Reaching 3 uses two
    // of them and the rest are dropped; if they were kept, the next single step would run past 4.
    clip.advance(kFrame * 5);
    ASSERT_EQ(clip.currentFrame(), 3);
    clip.play();
    clip.advance(kFrame);
    EXPECT_EQ(clip.currentFrame(), 4);
    clip.stop();
    clip.advance(kFrame * 5);
    EXPECT_EQ(clip.currentFrame(), 4);
}

// The clip is declared first because the references are initialised from it and point at nodes it
// owns.
struct FrameChildren : ::testing::Test {
    Clip clip { "clip", 4 };
    Node& always = clip.addChild(box("always", 0, 0, 10, 10));
    Node& early = clip.addFrameChild(box("early", 0, 0, 50, 10), 1, 2);
    Node& third = clip.addFrameChild(box("third", 0, 0, 10, 80), 3);
};

TEST_F(FrameChildren, ShowAndMeasureOnlyOnTheirFrames)
{
    const char* expected[] = {
        "clip [0,0 50x10] frame=1\n  always [0,0 10x10]\n  early [0,0 50x10]\n",
        "clip [0,0 50x10] frame=2\n  always [0,0 10x10]\n  early [0,0 50x10]\n",
        "clip [0,0 10x80] frame=3\n  always [0,0 10x10]\n  third [0,0 10x80]\n",
        "clip [0,0 10x10] frame=4\n  always [0,0 10x10]\n",
    };
    for (int f = 1; f <= 4; ++f) {
        clip.gotoAndStop(f);
        EXPECT_EQ(dumpTree(clip), expected[f - 1]);
    }
    auto hitName = [&](Point p) {
        Node* n = clip.hitTest(p);
        return n ? n->name() : "-";
    };
    clip.gotoAndStop(1);
    EXPECT_EQ(hitName({ 40, 5 }), "early");
    EXPECT_EQ(hitName({ 5, 50 }), "-") << "a child off its frames takes no taps";
    clip.gotoAndStop(3);
    EXPECT_EQ(hitName({ 40, 5 }), "-");
    EXPECT_EQ(hitName({ 5, 50 }), "third");

    third.setVisible(false);
    EXPECT_EQ(dumpTree(clip), "clip [0,0 10x10] frame=3\n  always [0,0 10x10]\n");
}

TEST_F(FrameChildren, ARemovedChildLeavesItsFramesBehind)
{
    // Frame 4 is outside both ranges, 1 to 2 and 3 alone, so a child shows here only if its range
    // was forgotten on removal.
    clip.gotoAndStop(4);
    clip.addChild(clip.removeChild(early));
    EXPECT_TRUE(clip.showsChild(early)) << "re-added as a plain child, it shows on every frame";

    Node other;
    other.addChild(clip.removeChild(third));
    clip.addChild(other.removeChild(third));
    EXPECT_TRUE(clip.showsChild(third));
}

}
}
