/*
 * Sends pointer events through the stage to check a button's two looks and when a press counts as
 * a tap. The fixture's 200 x 60 button stands at (100, 200), so it covers 100 to 300 across and
 * 200 to 260 down, and its taps go to one counter.
 */
#include "ui/Button.h"

#include "UiFixtures.h"
#include "engine/VectorPicture.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

struct ButtonTest : testing::UiTest {
    Button& button = stage.add<Button>("btnUsarCodigo", "Use Code", ButtonStyle { ButtonTone::Primary, 200, 60, 16, 24 });
    int taps = 0;

    ButtonTest()
    {
        button.setPosition(100, 200);
        button.onTap([this](engine::TapEvent&) { ++taps; });
    }
};

TEST_F(ButtonTest, ShowsItsPressedLookWhilePressedAndTapsOnRelease)
{
    EXPECT_EQ(button.currentLabel(), "up");
    EXPECT_EQ(button.label().name(), "label");
    EXPECT_EQ(button.label().text(), "Use Code");
    EXPECT_EQ(button.size(), (engine::Size { 200, 60 }));
    EXPECT_EQ(button.bounds().width, 200) << "its shadow only falls below it";

    stage.pointerDown({ 110, 205 });
    EXPECT_EQ(button.currentLabel(), "down");
    EXPECT_TRUE(button.pressed());
    EXPECT_GT(button.label().y(), 0) << "the label sinks with the face";
    EXPECT_EQ(taps, 0);
    // Released at another point than the press, yet still inside 100..300 by 200..260, so it is a
    // tap.
    stage.pointerUp({ 290, 255 });
    EXPECT_EQ(button.currentLabel(), "up");
    EXPECT_EQ(button.label().y(), 0);
    EXPECT_EQ(taps, 1);
}

TEST_F(ButtonTest, SlidingOffReleasesTheLookAndLettingGoThereMakesNoTap)
{
    stage.pointerDown({ 150, 230 });
    stage.pointerMove({ 150, 300 });
    EXPECT_EQ(button.currentLabel(), "up");
    stage.pointerMove({ 160, 230 });
    EXPECT_EQ(button.currentLabel(), "down") << "back over the button, pressed again";
    stage.pointerMove({ 400, 230 });
    stage.pointerUp({ 400, 230 });
    EXPECT_EQ(button.currentLabel(), "up");
    EXPECT_EQ(taps, 0);

    stage.pointerDown({ 150, 230 });
    stage.pointerCancel();
    EXPECT_EQ(button.currentLabel(), "up");
    EXPECT_EQ(taps, 0);
}

TEST_F(ButtonTest, APictureButtonTakesItsSizeFromItsFacesAndCentresItsContent)
{
    auto up = engine::PictureBuilder().fillEllipse(40, 40, 40, 40, engine::Rgba { 200, 0, 0, 255 }).build();
    // Drawn 2 lower than the up face, from 2 to 82; the size checked below stays 80 x 80, so the
    // shift does not stretch the button.
    auto down = engine::PictureBuilder().fillEllipse(40, 42, 40, 40, engine::Rgba { 120, 0, 0, 255 }).build();
    auto& round = stage.add<Button>("btnRound", up, down);
    round.setPosition(300, 400);
    round.setHitsBounds(false);
    auto& icon = round.setContent(std::make_unique<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, 20, 10, engine::Rgba {}).build()));
    EXPECT_EQ(round.size(), (engine::Size { 80, 80 }));
    // (80 - 20) / 2 = 30 and (80 - 10) / 2 = 35.
    EXPECT_EQ(icon.bounds(), (engine::Rect { 30, 35, 20, 10 }));

    int roundTaps = 0;
    round.onTap([&](engine::TapEvent&) { ++roundTaps; });
    // Drawn pixels decide: the circle's corner box is outside it.
    stage.tap({ 302, 402 });
    // At (2, 2) in the button, about 54 from the centre at (40, 40) and so beyond the radius of
    // 40.
    EXPECT_EQ(roundTaps, 0);
    stage.tap({ 340, 440 });
    // The middle of the button lies on the icon, so a tap on the content is the button's.
    EXPECT_EQ(roundTaps, 1);
}

}
}
