/*
 * Drives a Stage with taps, raw pointer events, keys, window sizes and elapsed time, and checks
 * who hears what and in which order. A press starts at the node under the point, and what happens
 * until the release decides between a tap, a long press, a captured drag and nothing. The
 * StageTest fixture keeps one log that tap listeners and Watcher nodes share, so a single list
 * shows the order of calls across nodes. The last tests cover fitting the design area into a
 * window and when the stage needs another frame.
 */
#include "engine/Stage.h"

#include "EngineFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv::engine {
namespace {

using testing::box;
using testing::FakeCoverage;
using testing::ScopedBackend;

// Records the raw pointer events it sees; optionally takes over the gesture on the first
// move, the way a scroll pane does with a drag that starts on its content.
class Watcher : public Node {
public:
    enum class OnMove { Watch, Capture };
    Watcher(std::string name, std::vector<std::string>& log, OnMove onMove = OnMove::Watch)
        : Node(std::move(name))
        , m_log(log)
        , m_onMove(onMove)
    {
    }
    void handlePointer(PointerEvent& e) override
    {
        // Indexed by the value of the phase, so the names must stay in the order of PointerPhase.
        static const char* phases[] = { "down", "move", "up", "cancel" };
        m_log.push_back(name() + ":" + phases[int(e.phase)]);
        if (e.phase == PointerPhase::Move) {
            lastMoveTarget = e.target;
            // The request travels on the event. Nodes below this one have already seen the move;
            // they then hear a cancel, and the later events of the gesture come here.
            if (m_onMove == OnMove::Capture)
                e.captureRequest = this;
        }
    }
    Node* lastMoveTarget { nullptr };

private:
    std::vector<std::string>& m_log;
    OnMove m_onMove;
};

// Accepts focus and records focus changes and keys in order, so a test can show both that a key
// arrived and that a later one did not.
class Focusable : public Node {
public:
    using Node::Node;
    bool acceptsFocus() const override { return true; }
    void focusChanged(bool focused) override { changes.push_back(focused); }
    void handleKey(KeyEvent& e) override { keys.push_back(e.key); }
    std::vector<bool> changes;
    std::vector<Key> keys;
};

struct StageTest : ::testing::Test {
    Stage stage { 640, 960 };
    std::vector<std::string> log;

    // Each tap listener writes "<listener>@<current target> for <target>".
    void logTaps(Node& n, const std::string& listener)
    {
        // The name is captured by value because the listener outlives this call. The target is
        // null when an earlier listener deleted the tapped node, which is logged as "(released)"
        // instead of being followed.
        n.onTap([this, listener](TapEvent& e) {
            log.push_back(listener + "@" + e.currentTarget->name() + " for " + (e.target ? e.target->name() : "(released)"));
        });
    }
    std::string hitName(Point p)
    {
        Node* n = stage.nodeAt(p);
        return n ? n->name() : "-";
    }
};

TEST_F(StageTest, TheTopmostDrawnPixelTakesTheTap)
{
    FakeCoverage coverage;
    // Declared after the fake, so it is destroyed first and the previous backend is back before
    // the fake goes away.
    ScopedBackend installed { { nullptr, &coverage } };

    auto solid = [](Point) { return true; };
    auto& under = stage.add<Shape>(testing::rectPicture(400, 400), "under");
    coverage.paint(*under.picture(), solid);
    // A ring of outer radius 100 and inner radius 40; its hole has no ink.
    auto ringPicture = PictureBuilder().fill(Path().ellipse(100, 100, 100, 100).ellipse(100, 100, 40, 40), Rgba {}, true).build();
    // The test gets points in the picture's own coordinates. The stage point (130, 200) becomes
    // (30, 100), 70 from the centre and so on the ring; (200, 200) becomes the centre itself,
    // which is the hole; (110, 110) becomes (10, 10), about 127 away and outside.
    coverage.paint(*ringPicture, [](Point p) {
        double d = std::hypot(p.x - 100, p.y - 100);
        return d <= 100 && d >= 40;
    });
    auto& ring = stage.add<Shape>(ringPicture, "ring");
    ring.setPosition(100, 100);
    auto& scaled = stage.add<Shape>(testing::rectPicture(10, 10), "scaled");
    scaled.setPosition(500, 0);
    // Ten units scaled by 4 reach from 500 to 540, so 535 hits and 545 misses.
    scaled.setScale(4);
    coverage.paint(*scaled.picture(), solid);

    struct Case {
        Point p;
        const char* hit;
    } cases[] = {
        { { 130, 200 }, "ring" },
        { { 200, 200 }, "under" }, // the hole
        { { 110, 110 }, "under" }, // inside the ring's box, outside its ink
        { { 350, 350 }, "under" },
        { { 450, 50 }, "-" },
        { { 535, 35 }, "scaled" },
        { { 545, 35 }, "-" },
    };
    for (auto& c : cases)
        EXPECT_EQ(hitName(c.p), c.hit) << c.p.x << "," << c.p.y;

    stage.moveChildToTop(under);
    EXPECT_EQ(hitName({ 130, 200 }), "under");
}

TEST_F(StageTest, TappableSwitchesDecideWhoTakesTheTap)
{
    stage.addChild(box("floor", 0, 0, 640, 960));
    auto& button = stage.add<Node>("button");
    auto& face = button.addChild(box("face", 0, 0, 100, 50));
    auto& label = button.addChild(box("label", 10, 10, 20, 20));

    EXPECT_EQ(hitName({ 15, 15 }), "label");
    button.setChildrenTappable(false);
    EXPECT_EQ(hitName({ 15, 15 }), "button") << "the container takes the taps of its subtree";
    button.setChildrenTappable(true);
    label.setTappable(false);
    EXPECT_EQ(hitName({ 15, 15 }), "face");
    // With both children switched off, the button has nothing of its own under the point, so the
    // tap falls through to the floor.
    face.setTappable(false);
    EXPECT_EQ(hitName({ 15, 15 }), "floor");
    // The label is switched on again so that only the button's own switch can be what blocks the
    // tap.
    label.setTappable(true);
    button.setTappable(false);
    EXPECT_EQ(hitName({ 15, 15 }), "floor") << "an untappable node hides its whole subtree";
    button.setTappable(true);
    button.setVisible(false);
    EXPECT_EQ(hitName({ 15, 15 }), "floor");
}

TEST_F(StageTest, NothingOutsideTheDesignAreaCanBeTapped)
{
    auto& across = stage.addChild(box("across", -100, 100, 200, 100));
    stage.addChild(box("beyond", 700, 100, 100, 100));
    int taps = 0;
    across.onTap([&](TapEvent&) { ++taps; });

    EXPECT_EQ(hitName({ 50, 150 }), "across");
    EXPECT_EQ(hitName({ -50, 150 }), "-");
    EXPECT_EQ(hitName({ 750, 150 }), "-");
    stage.tap({ -50, 150 });
    EXPECT_EQ(taps, 0);
    stage.tap({ 50, 150 });
    EXPECT_EQ(taps, 1);
}

TEST_F(StageTest, AClipRectBlocksTapsOutsideIt)
{
    stage.addChild(box("floor", 0, 0, 640, 960));
    auto& pane = stage.add<Node>("pane");
    pane.setPosition(100, 100);
    // The clip rect is in the pane's coordinates, so it covers 100 to 200 on the stage, while the
    // content reaches 400. A tap on the cut-off part goes to the floor below, not to nothing.
    pane.setClipRect(Rect { 0, 0, 100, 100 });
    pane.addChild(box("content", 0, 0, 300, 300));

    EXPECT_EQ(hitName({ 150, 150 }), "content");
    EXPECT_EQ(hitName({ 250, 150 }), "floor");
    EXPECT_EQ(hitName({ 150, 250 }), "floor");
}

TEST_F(StageTest, PressAndReleaseOnOneNodeMakeATapThatBubblesToTheRoot)
{
    auto& screen = stage.add<Node>("screen");
    auto& button = screen.addChild(box("button", 0, 0, 100, 100));
    auto& other = screen.addChild(box("other", 200, 0, 100, 100));
    logTaps(button, "button");
    logTaps(screen, "screen");
    logTaps(stage, "root");

    stage.tap({ 50, 50 });
    EXPECT_EQ(log, (std::vector<std::string> { "button@button for button", "screen@screen for button", "root@root for button" }));

    log.clear();
    // Both nodes sit in the screen, yet neither the screen nor the root hears a tap when press and
    // release are on different children.
    stage.pointerDown({ 50, 50 });
    stage.pointerMove({ 250, 50 });
    stage.pointerUp({ 250, 50 });
    EXPECT_TRUE(log.empty()) << "released on another node";

    stage.pointerDown({ 50, 50 });
    stage.pointerMove({ 250, 50 });
    // Only where the release lands counts; having left the button in between does not spoil the
    // tap.
    stage.pointerUp({ 60, 60 });
    EXPECT_EQ(log.size(), 3u) << "back on the pressed node before release";

    log.clear();
    logTaps(other, "other");
    stage.tapNode(other);
    EXPECT_EQ(log.front(), "other@other for other");
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(StageTest, StopPropagationKeepsTheTapFromTheAncestorsOnly)
{
    auto& screen = stage.add<Node>("screen");
    auto& button = screen.addChild(box("button", 0, 0, 100, 100));
    logTaps(button, "first");
    // Placed between two logging listeners to show that those on the same node run whether they
    // were added before or after it.
    button.onTap([](TapEvent& e) { e.stopPropagation(); });
    logTaps(button, "second");
    logTaps(screen, "screen");

    stage.tap({ 50, 50 });
    EXPECT_EQ(log, (std::vector<std::string> { "first@button for button", "second@button for button" }));
}

TEST_F(StageTest, AListenerMayReleaseItsOwnNodeDuringTheTap)
{
    struct Case {
        const char* how;
        std::function<void(Node& parent, Node& self)> release;
        const char* parentHears;
    } cases[] = {
        { "removeChild, dropped at once", [](Node& parent, Node& self) { parent.removeChild(self); }, "screen@screen for (released)" },
        { "removeAllChildren, released after dispatch", [](Node& parent, Node&) { parent.removeAllChildren(); },
            "screen@screen for button" },
    };
    // Dropping the result of removeChild deletes the button while its own listener is running, so
    // the dispatch must go on to the screen without touching it, and the screen sees a null
    // target. removeAllChildren keeps the button alive until the dispatch ends, so the screen can
    // still name it.
    for (auto& c : cases) {
        log.clear();
        auto& screen = stage.add<Node>("screen");
        auto& button = screen.addChild(box("button", 0, 0, 100, 100));
        auto life = button.lifeToken();
        button.onTap([&, c](TapEvent&) { c.release(screen, button); });
        logTaps(screen, "screen");

        stage.tap({ 50, 50 });
        EXPECT_TRUE(life.expired()) << c.how;
        EXPECT_EQ(screen.childCount(), 0u) << c.how;
        EXPECT_EQ(log, (std::vector<std::string> { c.parentHears })) << c.how;
        // Clears the screen away so that the next case taps only its own nodes.
        stage.removeChild(screen);
    }
}

TEST_F(StageTest, AnAncestorThatCapturesADragGetsTheLaterMovesAndNoTapHappens)
{
    auto& pane = stage.add<Watcher>("pane", log, Watcher::OnMove::Capture);
    auto& item = pane.add<Watcher>("item", log);
    item.addChild(box("face", 0, 0, 100, 100));
    int taps = 0;
    item.onTap([&](TapEvent&) { ++taps; });

    // The face logs nothing, so the down shows up at the item and then the pane. The first move
    // takes the same way, and there the pane captures: the item gets a cancel, and the second move
    // and the release reach the pane alone.
    stage.pointerDown({ 50, 50 });
    stage.pointerMove({ 50, 60 });
    stage.pointerMove({ 50, 70 });
    stage.pointerUp({ 50, 70 });
    // The item under the pane hears that the gesture is no longer its own.
    EXPECT_EQ(log, (std::vector<std::string> { "item:down", "pane:down", "item:move", "pane:move", "item:cancel", "pane:move", "pane:up" }));
    EXPECT_EQ(taps, 0);

    log.clear();
    stage.tap({ 50, 50 });
    EXPECT_EQ(taps, 1) << "the capture ends with the gesture";
}

TEST_F(StageTest, APressHeldStillBecomesALongPressThatMakesNoTap)
{
    // What a gesture on an item that hears long presses, inside a pane that scrolls on a
    // drag, comes to: the long press, the tap, or neither.
    struct Case {
        const char* gesture;
        std::vector<Point> moves;
        double held;
        Watcher::OnMove pane;
        bool secondaryButton;
        int longPresses;
        int taps;
    };
    using enum Watcher::OnMove;
    // The trembling moves are about 7 and 8 units from the press and stay inside the slop; the one
    // to (50, 80) is 30 away and ends the long press, but the release is still on the item, so a
    // tap follows. The captured drag moves only 8 units, so it is the capture, not the distance,
    // that rules out both results.
    const Case cases[] = {
        { "held still", {}, 0.6, Watch, false, 1, 0 },
        { "held still, trembling inside the slop", { { 55, 55 }, { 50, 58 } }, 0.6, Watch, false, 1, 0 },
        { "released early", {}, 0.3, Watch, false, 0, 1 },
        { "moved past the slop first", { { 50, 80 } }, 0.6, Watch, false, 0, 1 },
        { "dragged, the pane taking the gesture over", { { 50, 58 } }, 0.6, Capture, false, 0, 0 },
        { "the mouse's secondary button", {}, 0, Watch, true, 1, 0 },
    };
    for (const auto& c : cases) {
        // A new stage for each row, so no press, clock or listener carries over from the row
        // before.
        Stage held { 640, 960 };
        std::vector<std::string> events;
        auto& pane = held.add<Watcher>("pane", events, c.pane);
        auto& item = pane.add<Watcher>("item", events);
        item.addChild(box("face", 0, 0, 100, 100));
        int longPresses = 0, taps = 0, paneLongPresses = 0;
        item.onLongPress([&](TapEvent& e) {
            ++longPresses;
            EXPECT_EQ(e.target, item.childAt(0)) << c.gesture;
        });
        pane.onLongPress([&](TapEvent&) { ++paneLongPresses; });
        item.onTap([&](TapEvent&) { ++taps; });
        // The secondary button makes its long press at once, so the moves and the holding time of
        // that row are not used.
        if (c.secondaryButton) {
            held.longPress({ 50, 50 });
        } else {
            held.pointerDown({ 50, 50 });
            EXPECT_TRUE(held.needsFrame()) << c.gesture << ": the press's clock must run";
            for (Point p : c.moves)
                held.pointerMove(p);
            // Time is fed in small steps, as display frames would do: six of them for 0.6 and
            // three for 0.3.
            for (double t = 0; t < c.held; t += 0.1)
                held.advance(0.1);
            held.pointerUp(c.moves.empty() ? Point { 50, 50 } : c.moves.back());
        }
        EXPECT_EQ(longPresses, c.longPresses) << c.gesture;
        EXPECT_EQ(paneLongPresses, c.longPresses) << c.gesture << ": it bubbles";
        EXPECT_EQ(taps, c.taps) << c.gesture;
        if (c.longPresses && !c.secondaryButton) {
            EXPECT_NE(std::find(events.begin(), events.end(), "item:cancel"), events.end()) << c.gesture << ": the press is called off";
        }
        EXPECT_FALSE(held.needsFrame()) << c.gesture;
    }

    // Where nothing hears long presses, a held press keeps no clock running.
    auto& plain = stage.add<Node>("plain");
    plain.addChild(box("face", 0, 0, 100, 100));
    stage.pointerDown({ 50, 50 });
    EXPECT_FALSE(stage.needsFrame());
    stage.pointerUp({ 50, 50 });
}

TEST_F(StageTest, APressedNodeReleasedMidGestureIsNoLongerTheTarget)
{
    auto& pane = stage.add<Watcher>("pane", log);
    auto& item = pane.addChild(box("item", 0, 0, 100, 100));
    int taps = 0;
    pane.onTap([&](TapEvent&) { ++taps; });

    stage.pointerDown({ 50, 50 });
    stage.pointerMove({ 50, 55 });
    EXPECT_EQ(pane.lastMoveTarget, &item);
    // The returned owner is dropped, so the item is deleted in the middle of the gesture. The pane
    // keeps getting the events, now with a null target, and hears no tap although it is an
    // ancestor of the node first pressed.
    pane.removeChild(item);
    stage.pointerMove({ 50, 60 });
    EXPECT_EQ(pane.lastMoveTarget, nullptr);
    stage.pointerUp({ 50, 60 });
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(log.back(), "pane:up");
}

TEST_F(StageTest, APressFocusesTheNearestFocusableNodeOrClearsFocus)
{
    std::vector<Node*> heard;
    stage.focusListener = [&](Node* n) { heard.push_back(n); };
    auto& field = stage.add<Focusable>("field");
    field.addChild(box("text", 0, 0, 200, 40));
    stage.addChild(box("elsewhere", 0, 100, 200, 40));

    // The text does not accept focus, so the search climbs from it to the field.
    stage.tap({ 10, 10 });
    EXPECT_EQ(stage.focus(), &field) << "pressed on a child of the field";
    stage.key(KeyEvent { Key::A });
    EXPECT_EQ(field.keys, (std::vector<Key> { Key::A }));

    stage.tap({ 10, 20 });
    EXPECT_EQ(heard.size(), 1u) << "pressing the focused node again changes nothing";

    stage.tap({ 10, 110 });
    EXPECT_EQ(stage.focus(), nullptr);
    stage.key(KeyEvent { Key::Z });
    EXPECT_EQ(field.keys.size(), 1u);

    EXPECT_EQ(field.changes, (std::vector<bool> { true, false }));
    EXPECT_EQ(heard, (std::vector<Node*> { &field, nullptr }));
}

TEST_F(StageTest, APressOutsideThePopupDismissesItAndGoesNoFurther)
{
    auto& under = stage.addChild(box("under", 0, 0, 640, 960));
    auto& popup = stage.overlay().add<Node>("popup");
    auto& swatch = popup.addChild(box("swatch", 100, 100, 50, 50));
    logTaps(under, "under");
    logTaps(swatch, "swatch");
    int dismissed = 0;
    // The callback only counts. Clearing popup() is left to the stage, which is why the second tap
    // at the same place reaches the node below and does not dismiss again.
    stage.setPopup(&popup, [&] { ++dismissed; });

    stage.tap({ 120, 120 });
    EXPECT_EQ(log, (std::vector<std::string> { "swatch@swatch for swatch" }));
    EXPECT_EQ(dismissed, 0);

    log.clear();
    stage.tap({ 400, 400 });
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(log.empty()) << "the dismissing press makes no tap";
    EXPECT_EQ(stage.popup(), nullptr);

    stage.tap({ 400, 400 });
    EXPECT_EQ(log, (std::vector<std::string> { "under@under for under" }));
    EXPECT_EQ(dismissed, 1);
}

TEST_F(StageTest, TheOverlayStaysAboveEverythingAdded)
{
    stage.add<Node>("a");
    auto& b = stage.add<Node>("b");
    // Even a move to the top puts b below the overlay.
    stage.moveChildToTop(b);
    EXPECT_EQ(testing::childNames(stage), "a b overlay");
}

TEST(StageFit, TheDesignAreaIsScaledUniformlyAndCentred)
{
    // The scale is the smaller of width / 640 and height / 960, and the space left over is split
    // in two. For 320 by 1000 that is 0.5, so the area is 480 high and (1000 - 480) / 2 = 260
    // remains above and below.
    struct Case {
        Size window;
        double scale, marginX, marginY;
    } cases[] = {
        { { 640, 960 }, 1, 0, 0 },
        { { 1000, 1000 }, 1000.0 / 960, (1000 - 640 * 1000.0 / 960) / 2, 0 },
        { { 320, 1000 }, 0.5, 0, 260 },
        { { 1920, 960 }, 1, 640, 0 },
    };
    for (auto& c : cases) {
        Stage stage { 640, 960 };
        stage.setViewport(c.window.width, c.window.height);
        Affine fit = stage.fitTransform();
        EXPECT_DOUBLE_EQ(fit.a, c.scale) << c.window.width << "x" << c.window.height;
        EXPECT_DOUBLE_EQ(fit.d, c.scale);
        EXPECT_NEAR(fit.tx, c.marginX, 1e-9);
        EXPECT_NEAR(fit.ty, c.marginY, 1e-9);

        // Mapping to the window and back must give the same point, for two corners and for one
        // point inside.
        for (Point design : { Point { 0, 0 }, Point { 640, 960 }, Point { 123, 456 } }) {
            Point back = stage.windowToDesign(fit.map(design));
            EXPECT_NEAR(back.x, design.x, 1e-9);
            EXPECT_NEAR(back.y, design.y, 1e-9);
        }
    }
}

TEST(StageFit, AClickInTheMarginReachesNothing)
{
    Stage stage { 640, 960 };
    stage.setViewport(1000, 1000);
    stage.addChild(box("full", 0, 0, 640, 960));
    // The side margin is about 167 wide here, so a click at x = 10 maps to a negative design x,
    // outside the area.
    EXPECT_EQ(stage.nodeAt(stage.windowToDesign({ 10, 500 })), nullptr);
    EXPECT_NE(stage.nodeAt(stage.windowToDesign({ 500, 500 })), nullptr);
}

TEST(StageTime, AdvancesWhatIsOnTheStageAndWakesOnlyForIt)
{
    Stage stage { 640, 960 };
    EXPECT_FALSE(stage.needsFrame());

    Clip offStage { "offStage", 10 };
    offStage.play();
    EXPECT_FALSE(stage.needsFrame()) << "a clip the stage never advances must not keep it awake";

    // The clip sits two levels down, so the stage has to look through the whole subtree both to
    // advance it and to know that it is awake.
    auto& clip = stage.add<Node>("screen").add<Clip>("clip", 10);
    clip.play();
    EXPECT_TRUE(stage.needsFrame());
    stage.advance(2 / Clip::kFrameRate);
    EXPECT_EQ(clip.currentFrame(), 3);
    clip.stop();
    EXPECT_FALSE(stage.needsFrame());

    // The clip is stopped by now, so only the tween can keep the stage awake. One second is more
    // than its 0.75, and x must end on exactly 100, not beyond.
    Tween slide { stage.timeline(), clip, Property::X, 0, 100, 0.75 };
    slide.start();
    EXPECT_TRUE(stage.needsFrame());
    stage.advance(1);
    EXPECT_EQ(clip.x(), 100);
    EXPECT_FALSE(stage.needsFrame());
}

}
}
