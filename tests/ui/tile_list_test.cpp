/*
 * Drives a real tile list on a test stage and checks where its tiles lie, what a tap does and how
 * long the tiles live. The fixture places the list at 200, 300, and its listener writes the
 * selected index to log at the moment of the tap, so the log also shows whether selection came
 * before notice. Expected places are worked out by hand from 30 by 30 cells and the centring
 * margin. Points go to indexAt in the list's own coordinates, and to the stage through at().
 */
#include "ui/TileList.h"

#include "UiFixtures.h"
#include "engine/Clip.h"
#include "engine/Shape.h"
#include "engine/VectorPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

std::unique_ptr<engine::Shape> thumb(double w, double h)
{
    return std::make_unique<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, w, h, engine::Rgba { 40, 120, 200, 255 }).build(), "thumb");
}

// 100 wide with 30 x 30 cells: three columns, centred with 5 to spare on each side.
struct TileListTest : testing::UiTest {
    TileList& list = stage.add<TileList>("tileItens", 100, 90);
    std::vector<std::string> log;

    TileListTest()
    {
        list.setPosition(200, 300);
        list.onTap([this](engine::TapEvent&) { log.push_back("tap " + std::to_string(list.selectedIndex())); });
    }
    // Appends to what is already there, so two calls of fill(2) make tiles 0 to 3.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            list.addItem(thumb(20, 20));
    }
};

TEST_F(TileListTest, ColumnsComeFromTheWidthAndPointsFindTheirTiles)
{
    EXPECT_EQ(list.columnWidth(), 30);
    EXPECT_EQ(list.rowHeight(), 30);
    fill(7);
    EXPECT_EQ(list.columnCount(), 3);
    struct Case {
        engine::Point at;
        int index;
    };
    // Column 0 spans x 5 to 35, so 34.9 is still tile 0 and 35 is tile 1. Of seven tiles the third
    // row holds just tile 6, so x 50 there finds none; x 2 and 97 fall in the side margins, and y
    // 95 is below the three rows.
    for (auto [point, index] : std::vector<Case> { { { 5, 0 }, 0 }, { { 34.9, 29.9 }, 0 }, { { 35, 0 }, 1 }, { { 94.9, 10 }, 2 },
             { { 10, 30 }, 3 }, { { 20, 65 }, 6 }, { { 50, 65 }, -1 }, { { 2, 10 }, -1 }, { { 97, 10 }, -1 }, { { 50, 95 }, -1 } }) {
        EXPECT_EQ(list.indexAt(point), index) << point.x << "," << point.y;
        if (index >= 0) {
            EXPECT_EQ(stage.nodeAt(at(list, point.x, point.y))->parent()->name(), "tiles");
        }
    }
    // 130 holds four columns of 30 with 10 to spare, so column 3 runs from 95 to 125 and takes in
    // x 110.
    list.setSize(130, 90);
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.indexAt({ 110, 10 }), 3);
    list.setColumnWidth(60);
    EXPECT_EQ(list.columnCount(), 2);
}

TEST_F(TileListTest, AnEnlargedGridKeepsItsCellsAndFindsTilesWhereTheyAreShown)
{
    // Cells of 30 shown at 60: one column in 100, centred 20 from the left.
    list.setTileScale(2);
    fill(3);
    EXPECT_EQ(list.columnWidth(), 30);
    EXPECT_EQ(list.columnCount(), 1);
    struct Case {
        engine::Point at;
        int index;
    };
    for (auto [point, index] : std::vector<Case> { { { 20, 0 }, 0 }, { { 79.9, 59.9 }, 0 }, { { 50, 60 }, 1 }, { { 10, 10 }, -1 }, { { 85, 10 }, -1 } })
        EXPECT_EQ(list.indexAt(point), index) << point.x << "," << point.y;
    // Row 1 runs from y 60 to 120 at this scale, so 75 lands in it.
    stage.tap(at(list, 50, 75));
    EXPECT_EQ(list.selectedIndex(), 1);
    // The tile is drawn where its index is found: at 60 by 60.
    engine::Rect shown = list.itemAt(1)->parent()->parent()->worldTransform().mapRect({ 0, 0, 30, 30 });
    EXPECT_EQ(shown.width, 60);
    EXPECT_EQ(shown.y, 300 + 60);
    // Three rows of 60 scroll in a view 90 high.
    EXPECT_EQ(list.pane().maxScroll().height, 180 - 90);
}

TEST_F(TileListTest, TheBadgeMarksOneTileApartFromTheSelectionAndWaitsForItsTile)
{
    auto& badge = *list.find("badge");
    // Set before the tile exists: the index is kept, and the badge shows once the fourth tile is
    // there.
    list.setBadgedIndex(3);
    fill(2);
    EXPECT_FALSE(badge.visible()) << "tile 3 has not arrived";
    fill(2);
    EXPECT_TRUE(badge.visible());
    engine::Rect tile = list.itemAt(3)->parent()->parent()->bounds();
    engine::Rect mark = badge.bounds();
    // The far corner is taken 0.01 inward, so a badge flush with the tile's edge passes whether or
    // not contains counts that edge.
    EXPECT_TRUE(tile.contains({ mark.x, mark.y }) && tile.contains({ mark.right() - 0.01, mark.bottom() - 0.01 })) << "inside its tile";
    EXPECT_GT(mark.x, tile.x + tile.width / 2) << "in the upper right corner";
    EXPECT_LT(mark.bottom(), tile.y + tile.height / 2);
    stage.tap(at(list, 50, 15));
    EXPECT_EQ(list.selectedIndex(), 1);
    EXPECT_EQ(list.badgedIndex(), 3) << "a selection leaves the badge";
    list.clearItems();
    EXPECT_FALSE(badge.visible());
    EXPECT_EQ(list.badgedIndex(), -1);
}

TEST_F(TileListTest, ATapSelectsTheTileBeforeTheListHearsItAndATapBesideKeepsTheSelection)
{
    fill(5);
    EXPECT_EQ(list.selectedIndex(), -1);
    stage.tap(at(list, 50, 15));
    EXPECT_EQ(list.selectedIndex(), 1);
    // Row 1, column 0 is tile 3. The next tap is at column 2 of the same row, which would be tile
    // 5, and five tiles end at 4.
    stage.tap(at(list, 20, 45));
    stage.tap(at(list, 80, 45));
    EXPECT_EQ(log, (std::vector<std::string> { "tap 1", "tap 3", "tap 3" })) << "beside the tiles: still a tap, same selection";
    stage.tap(at(list, 20, 45));
    EXPECT_EQ(log.back(), "tap 3");
    EXPECT_EQ(list.find("ring")->visible(), true);
    EXPECT_EQ(list.find("ring")->bounds().x, 5);
    EXPECT_EQ(list.find("ring")->bounds().y, 30);

    // 7 is past the last tile: the selection is dropped, not clamped to 4.
    list.setSelectedIndex(7);
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_FALSE(list.find("ring")->visible());
    EXPECT_EQ(log.size(), 4u) << "a programmatic selection tells no listener";
}

TEST_F(TileListTest, AnEmptyListShowsNothingAndTapsWithNoSelection)
{
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(list.itemAt(0), nullptr);
    EXPECT_EQ(list.indexAt({ 20, 10 }), -1);
    stage.tap(at(list, 20, 10));
    EXPECT_EQ(log, (std::vector<std::string> { "tap -1" }));
    EXPECT_FALSE(list.find("highlight")->visible());
    EXPECT_EQ(list.pane().maxScroll().height, 0);
}

TEST_F(TileListTest, ClearingInsideItsOwnTapReleasesTheTilesAfterwards)
{
    fill(4);
    // Weak tokens watch the tiles without keeping them alive, so expiry shows when the list really
    // lets go.
    std::vector<std::weak_ptr<void>> lives;
    for (int i = 0; i < 4; ++i)
        lives.push_back(list.itemAt(i)->lifeToken());
    bool aliveDuringTap = false;
    // The fixture's listener was added first and still logs 3, so the clearing here happens after
    // it has read the selection.
    list.onTap([&](engine::TapEvent&) {
        list.clearItems();
        aliveDuringTap = !lives[2].expired();
    });
    stage.tap(at(list, 20, 45));
    EXPECT_TRUE(aliveDuringTap);
    for (auto& life : lives)
        EXPECT_TRUE(life.expired());
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(log, (std::vector<std::string> { "tap 3" }));
}

TEST_F(TileListTest, SourcesAreFittedIntoTheirCellsAndFittedAgainWhenTheyChange)
{
    // The smaller ratio wins: 24 / 60 is 0.4 and 24 / 30 is 0.8.
    list.addItem(thumb(60, 30));
    engine::Node& source = *list.itemAt(0);
    // 24 x 24 inside the cell's inset: a 60 x 30 picture scales by 0.4 to 24 x 12.
    engine::Rect shown = source.worldTransform().mapRect(source.localBounds());
    EXPECT_NEAR(shown.width, 24, 1e-9);
    EXPECT_NEAR(shown.height, 12, 1e-9);
    EXPECT_NEAR(shown.x + shown.width / 2, 200 + 5 + 15, 1e-9);
    EXPECT_NEAR(shown.y + shown.height / 2, 300 + 15, 1e-9);
    EXPECT_EQ(source.x(), 0) << "the source keeps its own position and scale";
    EXPECT_EQ(source.scaleX(), 1);

    // A clip stopped at another frame after it was added shows that frame fitted.
    auto clip = std::make_unique<engine::Clip>("thumbnail", 2);
    clip->addFrameChild(thumb(30, 30), 1);
    clip->addFrameChild(thumb(10, 40), 2);
    auto& added = static_cast<engine::Clip&>(*list.itemAt(list.addItem(std::move(clip))));
    // Frame 2 is 10 x 40, so the scale becomes 24 / 40 = 0.6 and the picture 6 x 24. The one frame
    // advanced below is all the time the list gets to refit.
    added.gotoAndStop(2);
    stage.advance(0.016);
    engine::Rect frame = added.worldTransform().mapRect(added.localBounds());
    EXPECT_NEAR(frame.height, 24, 1e-9);
    EXPECT_NEAR(frame.width, 6, 1e-9);
}

TEST_F(TileListTest, TilesThatOverflowScrollVerticallyAndADragTapsNothing)
{
    fill(30);
    EXPECT_EQ(list.pane().maxScroll(), (engine::Size { 0, 10 * 30 - 90 }));
    drag(at(list, 50, 80), at(list, 50, 10));
    EXPECT_GT(list.pane().scrollPosition().y, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(list.selectedIndex(), -1);
    double scroll = list.pane().scrollPosition().y;
    // x 20 is in column 0, so the index is the row times three. With a scroll of 60, y 10 is at 70
    // in the content: row 2, tile 6.
    EXPECT_EQ(list.indexAt({ 20, 10 }), int((10 + scroll) / 30) * 3);
    stage.tap(at(list, 20, 10));
    EXPECT_EQ(list.selectedIndex(), int((10 + scroll) / 30) * 3);
}

}
}
