/*
 * Checks how a scroll pane shares input with its content: a short press belongs to the button
 * beneath, while a longer slide is taken over and scrolls. The wheel, positions set in code and a
 * coasting fling must all stay within the content's extent. The fixture's pane stands at (50, 100)
 * and shows 200 x 300 of a taller column, so a content y becomes a stage y by adding 100 and
 * taking off the scroll. Time passes only when a test advances the stage.
 */
#include "ui/ScrollPane.h"

#include "UiFixtures.h"
#include "engine/Shape.h"
#include "engine/VectorPicture.h"
#include "ui/Button.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv::ui {
namespace {

std::unique_ptr<engine::Shape> block(double w, double h, std::string name = "block")
{
    return std::make_unique<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, w, h, engine::Rgba { 90, 60, 30, 255 }).build(), std::move(name));
}

// A pane of 200 x 300 over a column of ten buttons, 180 x 60 each: 600 high in all and
// the last one's shadow.
struct ScrollPaneTest : testing::UiTest {
    ScrollPane& pane = stage.add<ScrollPane>("scrollGrupos", 200, 300);
    // Not owned: the column owns the buttons, and they go with it when a test gives the pane other
    // content.
    std::vector<Button*> buttons;
    std::vector<int> taps = std::vector<int>(10, 0);
    double bottom = 0;

    ScrollPaneTest()
    {
        pane.setPosition(50, 100);
        auto column = std::make_unique<engine::Node>("grupos");
        for (int i = 0; i < 10; ++i) {
            auto& b = column->add<Button>("btn" + std::to_string(i), "Group", ButtonStyle { ButtonTone::Secondary, 180, 60, 10, 20 });
            b.setPosition(0, i * 60);
            b.onTap([this, i](engine::TapEvent&) { ++taps[std::size_t(i)]; });
            buttons.push_back(&b);
        }
        pane.setContent(std::move(column));
        // Measured and not taken as 600, because the last button's shadow reaches further down.
        bottom = pane.content()->bounds().bottom();
    }
};

TEST_F(ScrollPaneTest, ADragPastTheThresholdScrollsAndTheContentGetsNoTap)
{
    engine::Point start = centreOf(*buttons[2]);
    stage.pointerDown(start);
    EXPECT_TRUE(buttons[2]->pressed());
    stage.pointerMove({ start.x, start.y - 20 });
    EXPECT_TRUE(pane.dragging());
    EXPECT_FALSE(buttons[2]->pressed()) << "the button heard the gesture was taken over";
    stage.pointerMove({ start.x, start.y - 70 });
    stage.pointerUp({ start.x, start.y - 70 });
    // The move to 20 started the drag and became its origin, so the move to 70 scrolls by 70 - 20
    // = 50.
    EXPECT_EQ(pane.scrollPosition().y, 50) << "moved with the pointer from where the drag began";
    EXPECT_EQ(taps[2], 0);
    EXPECT_EQ(buttons[0]->worldTransform().map({}).y, 100 - 50);
}

TEST_F(ScrollPaneTest, AMoveWithinTheThresholdStillTaps)
{
    engine::Point start = centreOf(*buttons[1]);
    stage.pointerDown(start);
    // About 7 from the press, which is not yet a drag.
    stage.pointerMove({ start.x + 5, start.y + 5 });
    stage.pointerUp({ start.x + 5, start.y + 5 });
    EXPECT_EQ(taps[1], 1);
    EXPECT_EQ(pane.scrollPosition().y, 0);
}

TEST_F(ScrollPaneTest, AnAxisSwitchedOffDoesNotScrollAndLeavesTheGestureToTheContent)
{
    auto& wide = stage.add<ScrollPane>("scrollModelos", 200, 100);
    wide.setPosition(300, 600);
    wide.setVerticalScroll(ScrollPolicy::Off);
    wide.setContent(block(600, 400));
    // 600 - 200 = 400 across. Down the page the content is 300 too tall, but a switched-off axis
    // has no range.
    EXPECT_EQ(wide.maxScroll(), (engine::Size { 400, 0 }));

    engine::Point start = centreOf(wide);
    drag(start, { start.x, start.y - 60 });
    EXPECT_EQ(wide.scrollPosition(), (engine::Point { 0, 0 }));
    // Four steps of 15 each way; the vertical part is ignored.
    drag(start, { start.x - 60, start.y - 60 });
    // The first 15 of the slide take the gesture over; the scroll follows the other 45.
    EXPECT_EQ(wide.scrollPosition(), (engine::Point { 45, 0 }));

    pane.setHorizontalScroll(ScrollPolicy::Off);
    engine::Point on = centreOf(*buttons[0]);
    drag(on, { on.x - 40, on.y });
    EXPECT_EQ(pane.scrollPosition(), (engine::Point { 0, 0 }));
    // The slide ends 40 left of the button's middle, still on its 180 width, so the release is a
    // tap.
    EXPECT_EQ(taps[0], 1) << "a sideways slide on a vertical pane is the button's";
}

TEST_F(ScrollPaneTest, TheWheelScrollsClampedToTheContent)
{
    stage.wheel(centreOf(pane), 0, 120);
    EXPECT_EQ(pane.scrollPosition().y, 120);
    stage.wheel(centreOf(pane), 0, 5000);
    EXPECT_GE(bottom, 600);
    EXPECT_EQ(pane.scrollPosition().y, bottom - 300) << "the content's extent in a 300 view";
    stage.wheel(centreOf(pane), 0, -5000);
    EXPECT_EQ(pane.scrollPosition().y, 0);
    pane.setScrollPosition({ -50, 1000 });
    EXPECT_EQ(pane.scrollPosition(), (engine::Point { 0, bottom - 300 }));

    // A pane that cannot go further leaves the wheel to the pane around it.
    auto& outer = stage.add<ScrollPane>("outer", 300, 300);
    outer.setPosition(300, 100);
    auto inside = std::make_unique<engine::Node>("inside");
    auto& inner = inside->add<ScrollPane>("inner", 200, 100);
    inner.setContent(block(200, 150));
    // Gives the outer pane something to scroll: 900 high in a view of 300.
    inside->addChild(block(10, 900, "tall"));
    outer.setContent(std::move(inside));
    stage.wheel(centreOf(inner), 0, 30);
    EXPECT_EQ(inner.scrollPosition().y, 30);
    EXPECT_EQ(outer.scrollPosition().y, 0);
    stage.wheel(centreOf(inner), 0, 30);
    // The inner pane can go 150 - 100 = 50, so it uses 20 of this 30. The other 10 are dropped,
    // not handed on; only a turn that finds the inner pane already at its end moves the outer one.
    EXPECT_EQ(inner.scrollPosition().y, 50);
    EXPECT_EQ(outer.scrollPosition().y, 0);
    stage.wheel(centreOf(inner), 0, 30);
    EXPECT_EQ(outer.scrollPosition().y, 30);
}

TEST_F(ScrollPaneTest, ContentOutsideTheViewportIsClippedAndTakesNoTaps)
{
    // Button 6 stands at 360..420 in the content, below the 300 high view.
    EXPECT_EQ(stage.nodeAt({ 100, 100 + 390 }), nullptr);
    pane.setScrollPosition({ 0, 200 });
    // 190 down the view plus a scroll of 200 is 390 in the content, the middle of button 6.
    EXPECT_EQ(stage.nodeAt({ 100, 100 + 190 }), buttons[6]);
    EXPECT_EQ(pane.bounds(), (engine::Rect { 50, 100, 200, 300 }));
    // Beside the buttons the pane itself takes the press, so a drag there scrolls too.
    EXPECT_EQ(stage.nodeAt({ 245, 150 }), &pane);
}

TEST_F(ScrollPaneTest, AdoptingALaidOutChildKeepsItsPlaceAndANewContentReplacesTheOld)
{
    auto& laidOut = pane.add<engine::Node>("slots");
    laidOut.setPosition(10, 20);
    laidOut.addChild(block(100, 1000));
    engine::Node* previous = pane.content();
    // Lets the test see that the old content is gone without touching the pointer to it.
    auto life = previous->lifeToken();
    pane.setContent(laidOut);
    EXPECT_EQ(pane.content(), &laidOut);
    EXPECT_TRUE(life.expired()) << "the old content is released";
    // The child's own offset of 20 counts as part of the extent: 20 + 1000 = 1020. Scrolling moves
    // it from that offset, so at 100 it stands at -80.
    EXPECT_EQ(pane.maxScroll().height, 1020 - 300);
    pane.setScrollPosition({ 0, 100 });
    EXPECT_EQ(laidOut.y(), 20 - 100);
    pane.setScrollPosition({ 0, 0 });
    EXPECT_EQ(laidOut.y(), 20);
    // Content smaller than the view does not scroll.
    pane.setContent(block(50, 50));
    EXPECT_EQ(pane.maxScroll(), (engine::Size { 0, 0 }));
}

TEST_F(ScrollPaneTest, AFlingCoastsOnWithTimeAndComesToRest)
{
    engine::Point start = centreOf(pane);
    stage.pointerDown(start);
    for (int i = 1; i <= 6; ++i) {
        // The clock has to move between the moves, as the speed at release comes from distance
        // over time: 15 in each 0.016 s.
        stage.advance(0.016);
        stage.pointerMove({ start.x, start.y - i * 15.0 });
    }
    stage.pointerUp({ start.x, start.y - 90 });
    double released = pane.scrollPosition().y;
    EXPECT_TRUE(pane.coasting());
    EXPECT_TRUE(stage.needsFrame());
    stage.advance(0.1);
    EXPECT_GT(pane.scrollPosition().y, released);
    // Bounded at 200 steps, or 3.2 s, so a pane that never settles fails the test and does not
    // hang it.
    for (int i = 0; i < 200 && pane.coasting(); ++i)
        stage.advance(0.016);
    EXPECT_FALSE(pane.coasting());
    EXPECT_LE(pane.scrollPosition().y, bottom - 300);
    // At rest the stage asks for no more frames, so an idle window need not keep drawing.
    EXPECT_FALSE(stage.needsFrame());

    // Without time between the moves there is no speed to carry on.
    drag(centreOf(pane), { centreOf(pane).x, centreOf(pane).y + 100 });
    EXPECT_FALSE(pane.coasting());
}

}
}
