/*
 * Checks the reading of hex colours, then drives a colour picker through the stage: a tap on its
 * well opens a palette in the overlay, and a swatch, a typed value or a recent colour chosen there
 * closes it and reports the colour. The fixture records each report in changes, so a test can tell
 * a choice from a mere preview, a refusal or a close. Positions inside the palette go through its
 * world transform, because the palette is scaled to fit the stage. Swatch and field positions can
 * only be asked for while the palette is open.
 */
#include "ui/ColorPicker.h"

#include "UiFixtures.h"
#include "engine/VectorPicture.h"
#include "ui/Button.h"
#include "ui/HexColour.h"
#include "ui/TextInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

using engine::Key;

// The text must hold exactly six hex digits after at most one prefix, "#" or "0x" in either case.
// Blanks around it are dropped, but a blank inside refuses it. "-12345" has the right length, so
// it has to fail on its sign and not on a count of characters.
TEST(HexColour, ReadsSixDigitsWithOrWithoutAPrefix)
{
    struct Case {
        const char* text;
        // Optional, so that black (0x000000) is told apart from text that was refused.
        std::optional<engine::Rgb> colour;
    };
    const std::vector<Case> cases = {
        { "E7E7E7", 0xE7E7E7 },
        { "#ff6600", 0xFF6600 },
        { "0x00DE58", 0x00DE58 },
        { "0XabCdEf", 0xABCDEF },
        { "  #123456\t", 0x123456 },
        { "000000", 0x000000 },
        { "", std::nullopt },
        { "#", std::nullopt },
        { "12345", std::nullopt },
        { "1234567", std::nullopt },
        { "#12G456", std::nullopt },
        { "##123456", std::nullopt },
        { "0x#123456", std::nullopt },
        { "#0x123456", std::nullopt },
        { "12 3456", std::nullopt },
        { "x123456", std::nullopt },
        { "-12345", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseHexColour(c.text), c.colour) << "'" << c.text << "'";
    // Written in capitals and padded to six digits: without the padding the leading zero of 0A
    // would be lost.
    EXPECT_EQ(formatHexColour(0x0A0B0C), "#0A0B0C");
}

// The pickers sit near the bottom of the editor, with the app's styles.
struct ColorPickerTest : testing::UiTest {
    ColorPicker& picker = stage.add<ColorPicker>("colorPicker1", &clipboard);
    std::vector<engine::Rgb> changes;
    std::vector<engine::Rgb> colours;

    ColorPickerTest()
    {
        // Steps of 0x010203 make 170 different colours that stay within 24 bits: the last is 169 *
        // 66051 = 11162619, below 16777215. A test can therefore tell by the colour alone which
        // swatch was picked.
        for (engine::Rgb i = 0; i < 170; ++i)
            colours.push_back(i * 0x010203);
        picker.setPosition(560, 880);
        picker.setColors(colours);
        picker.setSelectedColor(colours[1]);
        // setStyle answers whether it knows the name, so a renamed style fails here and not later
        // as a puzzling layout.
        for (auto [name, value] : { std::pair { "columnCount", 10.0 }, { "swatchWidth", 50.0 }, { "swatchHeight", 50.0 }, { "swatchPadding", 0.0 },
                 { "backgroundPadding", 5.0 }, { "textPadding", 7.0 } })
            EXPECT_TRUE(picker.setStyle(name, value)) << name;
        picker.onChange = [this](engine::Rgb c) { changes.push_back(c); };
    }
    // Opens only a closed picker: with the palette open, the same tap closes it. A test that opens
    // twice has to see the palette closed in between.
    void openByTap() { stage.tap(centreOf(picker)); }
    // Needs an open palette, since palette() is null while the picker is closed. The swatch's
    // centre is in the palette's own units, and the transform brings it to where the scaled
    // palette shows it on the stage.
    engine::Point swatch(int index) { return picker.palette()->worldTransform().map(picker.swatchCentre(index)); }
    // The tap gives the field the keyboard and Ctrl+A selects what it holds, so the typed text
    // replaces the old value and is not added to it.
    void typeHex(const std::string& text)
    {
        stage.tap(centreOf(*picker.hexField()));
        press(Key::A, engine::ModCtrl);
        type(text);
    }
};

TEST_F(ColorPickerTest, ATapOpensAPaletteLaidOutFromTheStylesInsideTheDesignArea)
{
    EXPECT_FALSE(picker.isOpen());
    openByTap();
    ASSERT_TRUE(picker.isOpen());
    engine::Node* palette = picker.palette();
    EXPECT_EQ(palette->parent(), &stage.overlay());
    EXPECT_EQ(stage.popup(), palette);
    engine::Size size = picker.paletteSize();
    // Ten columns of 50 and a background padding of 5 on both sides: 10 * 50 + 2 * 5 = 510.
    EXPECT_EQ(size.width, 510);
    // The 17 rows take 17 * 50 = 850 and the padding 10; what is beyond that is the header.
    EXPECT_GT(size.height, 850 + 10);
    engine::Rect placed = palette->worldTransform().mapRect({ 0, 0, size.width, size.height });
    EXPECT_GE(placed.x, 0);
    EXPECT_GE(placed.y, 0);
    EXPECT_LE(placed.right(), 640);
    EXPECT_LE(placed.bottom(), 960);
    // Shrunk to fit, the controls of the header still take a fingertip, and so do the
    // swatches.
    for (engine::Node* target : { static_cast<engine::Node*>(picker.hexField()), static_cast<engine::Node*>(picker.okButton()),
             static_cast<engine::Node*>(picker.closeButton()) }) {
        engine::Rect shown = target->worldTransform().mapRect(target->localBounds());
        EXPECT_GE(shown.height, 44) << target->name();
        EXPECT_GE(shown.width, 44) << target->name();
    }
    // A swatch is 50 wide before scaling, so the palette may shrink to 0.88 at the least.
    EXPECT_GE(palette->scaleX() * 50, 44);
    // 17 rows of 10: the last swatch is the 170th colour.
    EXPECT_EQ(picker.swatchAt(picker.swatchCentre(169)), 169);
    // Swatch 169 is in the last column, so 50 to the right of its centre is 25 past the edge of
    // the grid. The answer there must be -1, not the first swatch of a next row.
    EXPECT_EQ(picker.swatchAt({ picker.swatchCentre(169).x + 50, picker.swatchCentre(169).y }), -1);
    EXPECT_EQ(picker.hexField()->text(), formatHexColour(colours[1]));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ColorPickerTest, ChoosingASwatchClosesSelectsAndReportsTheColour)
{
    openByTap();
    stage.tap(swatch(47));
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(stage.overlay().childCount(), 0u);
    EXPECT_EQ(picker.selectedColor(), colours[47]);
    EXPECT_EQ(changes, (std::vector<engine::Rgb> { colours[47] }));
    // Choosing the colour it shows is a choice too.
    openByTap();
    stage.tap(swatch(47));
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ColorPickerTest, ATypedValueIsTakenWhenValidAndRefusedVisiblyWhenNot)
{
    struct Case {
        const char* typed;
        std::optional<engine::Rgb> colour;
    };
    for (const auto& c : std::vector<Case> { { "#FF6600", 0xFF6600 }, { " 0x00de58 ", 0x00DE58 }, { "abcdef", 0xABCDEF }, { "#12345", std::nullopt },
             { "#FFFFFFF", std::nullopt }, { "0x", std::nullopt }, { "", std::nullopt } }) {
        SCOPED_TRACE(c.typed);
        // An accepted case changes the selection, so each round starts again from colours[1]; the
        // refused cases compare against it.
        picker.setSelectedColor(colours[1]);
        changes.clear();
        openByTap();
        typeHex(c.typed);
        press(Key::Enter);
        if (c.colour) {
            EXPECT_FALSE(picker.isOpen());
            EXPECT_EQ(picker.selectedColor(), *c.colour);
            EXPECT_EQ(changes, (std::vector<engine::Rgb> { *c.colour }));
            EXPECT_EQ(stage.focus(), nullptr) << "the closed field gives up the keyboard";
            continue;
        }
        ASSERT_TRUE(picker.isOpen());
        EXPECT_EQ(picker.selectedColor(), colours[1]);
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(picker.hexField()->validity(), Validity::Invalid);
        EXPECT_TRUE(picker.palette()->find("hint")->visible());
        // Editing the text takes the warning away; the OK button submits like Enter.
        typeHex("#00FF00");
        EXPECT_EQ(picker.hexField()->validity(), Validity::Valid);
        EXPECT_FALSE(picker.palette()->find("hint")->visible());
        stage.tap(centreOf(*picker.okButton()));
        // The correction also leaves the palette closed for the next round, whose opening tap
        // would otherwise close it.
        EXPECT_FALSE(picker.isOpen());
        EXPECT_EQ(changes, (std::vector<engine::Rgb> { 0x00FF00 }));
    }
}

TEST_F(ColorPickerTest, APressOutsideClosesWithoutAChangeAndGoesNoFurther)
{
    // Covers the whole 640 x 960 stage, so a press that got past the palette would be counted
    // wherever it landed. Being added last it would cover the picker too, which is why the picker
    // is moved to the top again.
    auto& beneath = stage.add<Button>("beneath", "x", ButtonStyle { ButtonTone::Secondary, 640, 960, 0, 10 });
    stage.moveChildToTop(picker);
    int beneathTaps = 0;
    beneath.onTap([&](engine::TapEvent&) { ++beneathTaps; });
    openByTap();
    engine::Rect placed = picker.palette()->worldTransform().mapRect({ 0, 0, picker.paletteSize().width, picker.paletteSize().height });
    // Left of the palette and 20 below it, and so outside it in both directions.
    stage.tap({ placed.x / 2, placed.bottom() + 20 });
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(picker.selectedColor(), colours[1]);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(beneathTaps, 0);
    // A press and drag across the swatches previews without choosing until the release.
    openByTap();
    stage.pointerDown(swatch(3));
    stage.pointerMove(swatch(4));
    EXPECT_TRUE(picker.palette()->find("hover")->visible());
    EXPECT_TRUE(changes.empty());
    stage.pointerUp(swatch(4));
    // The release decides: the press began on swatch 3, but the finger was lifted on 4.
    EXPECT_EQ(changes, (std::vector<engine::Rgb> { colours[4] }));
}

TEST_F(ColorPickerTest, TheCloseButtonAndATapAtThePickersOwnWellCloseWithoutAChange)
{
    openByTap();
    ASSERT_NE(picker.closeButton(), nullptr);
    stage.tap(centreOf(*picker.closeButton()));
    EXPECT_FALSE(picker.isOpen());
    // Above the picker, shrunk to stay clear of it: the tap on the well closes and goes
    // no further, so the palette does not open again.
    openByTap();
    engine::Rect placed = picker.palette()->worldTransform().mapRect({ 0, 0, picker.paletteSize().width, picker.paletteSize().height });
    // 880 is the top edge of the picker, so the palette ends above the well and the next tap
    // reaches the well's place uncovered.
    EXPECT_LE(placed.bottom(), 880);
    openByTap();
    EXPECT_FALSE(picker.isOpen());
    // Half way down there is room neither above nor below: the palette lies over the well,
    // whose place still closes it instead of choosing the swatch there.
    picker.setPosition(40, 400);
    openByTap();
    ASSERT_TRUE(picker.isOpen());
    engine::Point well = centreOf(picker);
    // Without a swatch at this place the checks below would pass even if the well had no
    // precedence over the swatches.
    ASSERT_GE(picker.swatchAt(picker.palette()->toLocal(well)), 0) << "a swatch lies over the well";
    stage.pointerDown(well);
    EXPECT_FALSE(picker.palette()->find("hover")->visible()) << "no swatch is previewed there";
    stage.pointerUp(well);
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(picker.selectedColor(), colours[1]);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ColorPickerTest, TheSubjectIsShownInTheHeaderAndTintedWithTheColourUnderTheFinger)
{
    std::vector<std::optional<engine::Rgb>> tints;
    // Works as a factory: each call builds a new shape and gives it away by move, with a tint
    // callback to go with it. An empty optional means there is no subject to show.
    picker.subject = [&tints] {
        ColorPicker::Subject made;
        made.picture = std::make_unique<engine::Shape>(engine::PictureBuilder().fillRect(100, 200, 300, 600, engine::Rgba { 90, 60, 30, 255 }).build());
        made.tint = [&tints](std::optional<engine::Rgb> c) { tints.push_back(c); };
        return std::optional<ColorPicker::Subject>(std::move(made));
    };
    openByTap();
    ASSERT_NE(picker.subjectPicture(), nullptr);
    engine::Rect shown = picker.subjectPicture()->worldTransform().mapRect(picker.subjectPicture()->localBounds());
    engine::Rect chip = picker.palette()->find("preview")->worldTransform().mapRect(picker.palette()->find("preview")->localBounds());
    // The strip above the swatches: half a swatch, 25, is taken from the centre of the first one
    // to get the top of the first row. Only the bottom edge is used, so a width of 1 will do.
    engine::Rect grid = picker.palette()->worldTransform().mapRect({ 0, 0, 1, picker.swatchCentre(0).y - 25 });
    EXPECT_LT(shown.bottom(), grid.bottom() + 0.01) << "in the header, above the swatches";
    EXPECT_LT(shown.right(), chip.x) << "beside the chip";
    // The picture is 300 x 600 and does not start at the origin, so its shape must survive both
    // the scaling and the move into the header.
    EXPECT_NEAR(shown.height / shown.width, 2, 1e-9) << "scaled as a whole";
    EXPECT_GT(shown.height, 50);
    stage.pointerDown(swatch(5));
    stage.pointerMove(swatch(6));
    EXPECT_EQ(tints, (std::vector<std::optional<engine::Rgb>> { colours[5], colours[6] }));
    stage.pointerMove(engine::Point { swatch(6).x, 2 });
    EXPECT_EQ(tints.back(), std::nullopt) << "off the swatches the subject shows its own colours";
    stage.pointerUp(engine::Point { swatch(6).x, 2 });
    EXPECT_TRUE(changes.empty());
    picker.subject = [] { return std::optional<ColorPicker::Subject> {}; };
    // The palette is still open after a release off the swatches; closing and opening it again
    // lets the new, empty subject take effect.
    picker.close();
    openByTap();
    EXPECT_EQ(picker.subjectPicture(), nullptr);
    EXPECT_NE(picker.palette()->find("preview"), nullptr) << "the chip alone";
}

TEST_F(ColorPickerTest, APressedSwatchIsPreviewedWithThePaletteSeeThroughAndEscapeCloses)
{
    std::vector<std::optional<engine::Rgb>> previews;
    picker.onPreview = [&](std::optional<engine::Rgb> c) { previews.push_back(c); };
    openByTap();
    engine::Node* palette = picker.palette();
    engine::Node* veil = stage.overlay().find("veil");
    ASSERT_NE(veil, nullptr);
    stage.pointerDown(swatch(5));
    EXPECT_LT(palette->find("panel")->alpha(), 0.5) << "the figure beneath shows through";
    EXPECT_LT(palette->find("swatches")->alpha(), 0.5);
    EXPECT_EQ(palette->find("hover")->alpha(), 1) << "the mark on the swatch under the finger stays whole";
    EXPECT_FALSE(veil->visible()) << "and is not dimmed";
    stage.pointerMove(swatch(5));
    stage.pointerMove(swatch(6));
    stage.pointerMove(engine::Point { swatch(6).x, 2 });
    EXPECT_EQ(palette->find("panel")->alpha(), 1) << "off the swatches the palette is whole again";
    EXPECT_TRUE(veil->visible());
    stage.pointerUp(engine::Point { swatch(6).x, 2 });
    // Told once per change: the figure is tinted again only when the colour changes.
    EXPECT_EQ(previews, (std::vector<std::optional<engine::Rgb>> { colours[5], colours[6], std::nullopt }));

    // The mouse hovering a swatch previews it as well; leaving the palette ends it.
    previews.clear();
    stage.hover(swatch(7));
    EXPECT_LT(palette->find("panel")->alpha(), 1);
    stage.hover(swatch(8));
    stage.hover({ 630, 950 });
    EXPECT_EQ(previews, (std::vector<std::optional<engine::Rgb>> { colours[7], colours[8], std::nullopt }));

    // Escape closes with no change, and a preview still shown ends with it.
    previews.clear();
    // The cancelled press must not choose a colour, nor keep the hover that follows from
    // previewing.
    stage.pointerDown(swatch(9));
    stage.pointerCancel();
    stage.hover(swatch(9));
    press(Key::Escape);
    EXPECT_FALSE(picker.isOpen());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(previews.back(), std::nullopt);
    // Lifting on a swatch ends the preview before the change is told.
    openByTap();
    previews.clear();
    // Takes the place of the fixture's handler, so it has to record the change itself. The
    // previews were cleared just before, so the last entry can only come from this press.
    picker.onChange = [&](engine::Rgb c) {
        EXPECT_EQ(previews.back(), std::nullopt);
        changes.push_back(c);
    };
    stage.pointerDown(swatch(10));
    stage.pointerUp(swatch(10));
    EXPECT_EQ(changes, (std::vector<engine::Rgb> { colours[10] }));
}

TEST_F(ColorPickerTest, TheColoursPickedLastArePickedAgainFromTheHeader)
{
    picker.setRecentColors({ 0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203, 0x040506 });
    // Seven are given and five kept; cell 1 shows the second of them, 0x445566, so the order given
    // is the order shown.
    EXPECT_EQ(picker.recentColors().size(), 5u) << "a short row";
    openByTap();
    engine::Point second = picker.palette()->worldTransform().map(picker.recentCentre(1));
    engine::Rect grid = picker.palette()->worldTransform().mapRect({ 0, 0, 640, picker.swatchCentre(0).y - 25 });
    EXPECT_LT(second.y, grid.bottom()) << "above the swatches";
    std::vector<std::optional<engine::Rgb>> previews;
    picker.onPreview = [&](std::optional<engine::Rgb> c) { previews.push_back(c); };
    stage.pointerDown(second);
    EXPECT_EQ(previews, (std::vector<std::optional<engine::Rgb>> { 0x445566 }));
    stage.pointerUp(second);
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(changes, (std::vector<engine::Rgb> { 0x445566 }));
    // An empty cell picks nothing.
    picker.setRecentColors({ 0x112233 });
    openByTap();
    // A cell has its place even when no colour fills it: with one recent colour, cell 3 is empty
    // and the tap leaves the palette open.
    stage.tap(picker.palette()->worldTransform().map(picker.recentCentre(3)));
    EXPECT_TRUE(picker.isOpen());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ColorPickerTest, ADimmedPickerOpensNothingAndSaysSo)
{
    int refused = 0;
    picker.onRefused = [&] { ++refused; };
    openByTap();
    picker.setEnabled(false);
    EXPECT_FALSE(picker.isOpen()) << "dimmed while open closes it";
    EXPECT_LT(picker.alpha(), 1);
    openByTap();
    EXPECT_FALSE(picker.isOpen());
    // The one refusal is the tap on the dimmed well; closing the palette by dimming the picker is
    // not counted as one.
    EXPECT_EQ(refused, 1);
    picker.setEnabled(true);
    openByTap();
    EXPECT_TRUE(picker.isOpen());
    EXPECT_EQ(refused, 1);
}

TEST_F(ColorPickerTest, SettingTheColourOrAStyleInCodeTellsNoOne)
{
    picker.setSelectedColor(0x123456);
    EXPECT_EQ(picker.selectedColor(), 0x123456u);
    EXPECT_TRUE(changes.empty());
    // An unknown name is refused by setStyle and read back as nullopt, which keeps it apart from a
    // style whose value is 0.
    EXPECT_FALSE(picker.setStyle("swatchColour", 3));
    EXPECT_EQ(picker.style("swatchWidth"), 50);
    EXPECT_EQ(picker.style("columnCount"), 10);
    EXPECT_EQ(picker.style("nothing"), std::nullopt);
    picker.setColumnCount(0);
    EXPECT_EQ(picker.styles().columnCount, 1) << "at least one column";
}

}
}
