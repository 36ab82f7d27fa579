/*
 * Checks a helper that taps a node only where a finger could reach it, and otherwise says why not.
 * It reports a node that is covered or out of view, scrolls a pane to bring one into sight, and
 * must cope with a tap that removes its own target.
 */
#include "UiFixtures.h"

#include "engine/Shape.h"
#include "engine/VectorPicture.h"
#include "ui/Button.h"
#include "ui/ColorPicker.h"
#include "ui/TextInput.h"
#include "ui/FingerTap.h"
#include "ui/ScrollPane.h"

namespace orv::ui::testing {

namespace {

std::unique_ptr<engine::Shape> square(std::string name, double x, double y, double size = 80)
{
    auto shape = std::make_unique<engine::Shape>(
        engine::PictureBuilder().fillRect(0, 0, size, size, engine::Rgba { 90, 60, 160, 255 }).build(), std::move(name));
    shape->setPosition(x, y);
    return shape;
}

// The callback keeps a pointer to this object, so it must stay where it is for as long as the node
// can be tapped.
struct Counted {
    int taps { 0 };
    void attach(engine::Node& node)
    {
        node.onTap([this](engine::TapEvent&) { ++taps; });
    }
};

}

using FingerTapTest = UiTest;

TEST_F(FingerTapTest, TapsWhatShowsAndRefusesWhatIsCoveredOrOutOfView)
{
    Counted under, cover, away;
    auto& a = stage.addChild(square("under", 100, 100));
    // Spans 90 to 210 both ways and so hides all of the first square, which spans 100 to 180.
    auto& b = stage.addChild(square("cover", 90, 90, 120));
    auto& c = stage.addChild(square("away", 700, 100));
    under.attach(a);
    cover.attach(b);
    away.attach(c);

    auto covered = tapLikeFinger(stage, a);
    EXPECT_EQ(covered.outcome, FingerTap::Outcome::Covered);
    EXPECT_EQ(covered.hit, "cover");
    EXPECT_EQ(covered.describe(a), "under is covered by cover");
    EXPECT_EQ(tapLikeFinger(stage, c).outcome, FingerTap::Outcome::OutOfView);
    b.setVisible(false);
    EXPECT_TRUE(tapLikeFinger(stage, a).tapped());
    EXPECT_EQ(under.taps, 1);
    EXPECT_EQ(cover.taps + away.taps, 0);
    // Half hidden by a neighbour: the finger aims at the half that shows.
    b.setVisible(true);
    // Now starts at x = 140 and hides the right half of the square; only 100 to 140 is left to aim
    // at.
    b.setPosition(140, 60);
    EXPECT_TRUE(tapLikeFinger(stage, a).tapped());
    EXPECT_EQ(under.taps, 2);
}

TEST_F(FingerTapTest, AnElementInAScrollPaneIsScrolledIntoViewFirst)
{
    auto& pane = stage.add<ScrollPane>("pane", 200, 200);
    pane.setPosition(50, 50);
    auto content = std::make_unique<engine::Node>("content");
    content->addChild(square("top", 0, 0));
    // Moving the content into the pane moves only the owning pointer, so this reference stays
    // good.
    auto& low = content->addChild(square("low", 0, 900));
    pane.setContent(std::move(content));
    pane.setHorizontalScroll(ScrollPolicy::Off);
    Counted counted;
    counted.attach(low);
    EXPECT_TRUE(tapLikeFinger(stage, low).tapped());
    EXPECT_EQ(counted.taps, 1);
    // The view is 200 high and the square starts at 900, so nothing of it shows until the scroll
    // passes 700.
    EXPECT_GT(pane.scrollPosition().y, 700);
}

TEST_F(FingerTapTest, ATapThatReleasesItsElementIsStillReported)
{
    // The palette's OK button closes the palette, and with it the button.
    auto& picker = stage.add<ColorPicker>("picker", &clipboard);
    picker.setSize(58, 58);
    picker.setPosition(40, 800);
    picker.setColors({ 0x112233, 0x445566 });
    picker.open();
    ASSERT_NE(picker.hexField(), nullptr);
    picker.hexField()->setText("336699");
    // The tap closes the palette, so the result has to be complete without asking the button
    // anything afterwards.
    auto result = tapLikeFinger(stage, *picker.okButton());
    EXPECT_TRUE(result.tapped());
    EXPECT_EQ(picker.selectedColor(), 0x336699u);
    EXPECT_EQ(picker.palette(), nullptr);
}

}
