/*
 * Drives the whole app through a test harness and checks the small character pictures shown in the
 * save and load lists, pixel by pixel. A test dresses the figure on the stage, saves it in a slot,
 * lets loads and drawing settle, then takes the picture out of the slot's button. The expected
 * image is drawn from the stored code on a separate figure, so it does not depend on what the
 * stage shows by then. Portraits come after the save and need their own assets, so a test settles
 * first unless the gap between the two is what it looks at.
 */
#include "../app/AppHarness.h"
#include "../render/PixelDifference.h"

#include "engine/BitmapPicture.h"
#include "persistence/CharacterCode.h"
#include "persistence/SlotPortraits.h"
#include "persistence/SlotsLayout.h"

#include <cstdlib>

using namespace orv;
using catalogue::LayerId;
using catalogue::ModelId;
using catalogue::SubLayer;

using render::testing::largestDifference;

namespace {

// Side in pixels of the square picture: the portrait's side in stage units times the pixels drawn
// for each unit, cut to a whole number.
constexpr int kPixels = int(persistence::kSlotPortraitSide * persistence::SlotPortraits::kPixelsPerUnit);

// What one slot button shows. The picture is borrowed from the shape, so it must not be used after
// the app may have replaced it, and it is null when the shape holds no bitmap.
struct Shown {
    bool visible;
    const engine::BitmapPicture* picture;
};

// The two casts fail differently: a node that is no Shape throws, while a picture that is missing
// or of another kind gives null. Callers check the pointer before they read pixels.
Shown shown(test::AppHarness& h, const std::string& button)
{
    auto& frame = h.node(button + ".retrato");
    auto& shape = dynamic_cast<engine::Shape&>(h.node(button + ".retrato.imagem"));
    return { frame.visible(), dynamic_cast<const engine::BitmapPicture*>(shape.picture().get()) };
}

std::string loadButton(int n) { return "telaCarregar.btnCarregar" + std::to_string(n); }
std::string saveButton(int n) { return "telaSalvar.btnSalvar" + std::to_string(n); }

// An unfilled slot gives an empty string instead of an error, so a test that goes on to use the
// code checks it first.
std::string storedCode(test::AppHarness& h, ModelId model, int n)
{
    return h.stores.store(catalogue::storeName(model, n)).get(std::string(persistence::kSlotKey)).value_or("");
}

// The figure a code describes, built apart from the app on the same assets, drawn offscreen
// at the portrait's frame.
render::Image offscreenPortrait(test::AppHarness& h, const std::string& code)
{
    // A root of its own keeps this figure out of the app's scene; only the asset loader is shared
    // with the app.
    engine::Node stage("apart");
    auto model = persistence::modelOfCode(code);
    EXPECT_TRUE(model);
    catalogue::Figure figure(h.assets);
    figure.assemble(*model, stage);
    // The frame counts that readCode checks variants against, and the drawing itself, both come
    // from this figure, so its pending loads are delivered before either is used.
    h.assets.completeAll();
    auto reading = persistence::readCode(code, catalogue::frameCounts(figure));
    EXPECT_EQ(reading.outcome, persistence::CodeOutcome::Read);
    catalogue::apply(reading.figure, figure, stage);
    // The frame is worked out from the figure just read, as body and look may change it; a fixed
    // frame could shift the image against the portrait and fail the comparison.
    return render::renderToImage(stage, kPixels, kPixels,
        platform::pictureTransform(persistence::SlotPortraits::frameOf(reading.figure), kPixels, kPixels));
}

// A look of its own on the stage's figure: variants, tints and the body preset differ.
void dress(test::AppHarness& h, engine::Rgb colour, int variant, int preset)
{
    // The preset goes through its button, while variants and tints are set straight on the layers.
    // That reaches each layer and sublayer without opening the editor's groups one after another.
    h.tap("controles.btnFisico" + std::to_string(preset));
    for (auto& info : catalogue::layers()) {
        h.layer(info.layer).setVariant(variant);
        for (auto s : catalogue::kSubLayers)
            h.layer(info.layer).setTint(s, colour);
    }
}

// How many pixels of the picture carry the colour.
int pixelsOf(const engine::BitmapPicture& p, engine::Rgb colour)
{
    int n = 0;
    // Four bytes make a pixel, red first: C0 20 20 FF packs to 0xC02020 and counts for that
    // colour. Only fully opaque, exact matches count, so shaded or blended pixels are left out,
    // and the bound i + 3 never reads past an incomplete last group.
    for (std::size_t i = 0; i + 3 < p.rgba().size(); i += 4)
        n += p.rgba()[i + 3] == 255 && engine::Rgb(p.rgba()[i] << 16 | p.rgba()[i + 1] << 8 | p.rgba()[i + 2]) == colour;
    return n;
}

}

TEST(SlotPortraits, AFilledSlotShowsItsCodesFigureOnBothListsAndAnEmptyOneNone)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    dress(h, 0xC02020, 3, 2);
    h.saveIn(3);
    h.settle();
    const std::string code = storedCode(h, ModelId::MagoF, 3);
    // The stage moves on; the portrait stays the stored character's.
    dress(h, 0x2040E0, 2, 4);
    // Settling again gives a portrait wrongly tied to the stage the chance to redraw itself, so
    // the checks below would catch it.
    h.settle();

    auto onLoad = shown(h, loadButton(3)), onSave = shown(h, saveButton(3));
    // An assertion, not an expectation, because the lines below dereference the picture.
    ASSERT_TRUE(onLoad.visible && onLoad.picture);
    EXPECT_TRUE(onSave.visible);
    EXPECT_EQ(onLoad.picture, onSave.picture) << "one picture serves both lists";
    EXPECT_EQ(onLoad.picture->width(), kPixels);
    // The two images come from different figures, so a largest difference of up to 2 still passes
    // as the same picture.
    EXPECT_LE(largestDifference(offscreenPortrait(h, code), *onLoad.picture), 2);
    EXPECT_GT(pixelsOf(*onLoad.picture, 0xC02020), 50) << "the stored colour shows";
    EXPECT_EQ(pixelsOf(*onLoad.picture, 0x2040E0), 0) << "the stage's later colour does not";
    // The width on the stage is in units and stays the portrait's side, however many pixels the
    // bitmap has for each unit.
    EXPECT_DOUBLE_EQ(h.node(loadButton(3) + ".retrato.imagem").width(), persistence::kSlotPortraitSide);

    // The first and last slots of the list and the direct neighbour of the filled slot 3.
    for (int n : { 1, 4, 20 }) {
        EXPECT_FALSE(shown(h, loadButton(n)).visible) << n;
        EXPECT_FALSE(shown(h, saveButton(n)).visible) << n;
    }
    // The portrait takes nothing from the slot: its tap still loads the character.
    h.menuEntry("btnAviso");
    h.tap("telaAviso.btnSim");
    h.advance(1);
    h.tap(loadButton(3));
    h.advance(1);
    // Minus its own width means the load screen has slid fully out, which happens only when the
    // slot was loaded.
    EXPECT_EQ(h.node("telaCarregar").x(), -h.node("telaCarregar").width());
}

TEST(SlotPortraits, ASaveOverASlotReplacesItsPortraitAtOnce)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    dress(h, 0x20A040, 2, 1);
    h.saveIn(5);
    h.settle();
    const engine::BitmapPicture* before = shown(h, loadButton(5)).picture;
    ASSERT_TRUE(before);
    // A copy, because the old picture may be freed or drawn over once the slot gets its new one.
    std::vector<std::uint8_t> oldPixels = before->rgba();

    dress(h, 0xE0A000, 4, 3);
    engine::TapEvent tap;
    // The handler is called directly, without the harness's save steps, so the test can look at
    // the moment between the save and the next delivery.
    h.app->slotFlows().btnSalvarClick(5, tap);
    EXPECT_FALSE(shown(h, loadButton(5)).visible) << "the old character is gone with the save";
    EXPECT_TRUE(h.app->slotPortraits().drawing());
    h.app->deliver();
    auto after = shown(h, loadButton(5));
    ASSERT_TRUE(after.visible && after.picture) << "the new one is there with the next delivery";
    EXPECT_NE(after.picture->rgba(), oldPixels);
    EXPECT_LE(largestDifference(offscreenPortrait(h, storedCode(h, ModelId::GuerreiroM, 5)), *after.picture), 2);
    EXPECT_FALSE(h.app->slotPortraits().drawing());
}

TEST(SlotPortraits, ACodeTheReaderRefusesShowsNoneAndTheSlotBehavesAsBefore)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.saveIn(1);
    h.settle();
    std::string good = storedCode(h, ModelId::MagoF, 1);
    ASSERT_FALSE(good.empty());
    // Returns the good code with one field replaced, counted from 0: on "Bob,magoF,1,0",
    // withField(1, "ladinoM") gives "Bob,ladinoM,1,0". The index must lie within the code's
    // fields.
    auto withField = [&](int index, const std::string& value) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Each comma closes one field, so "a,b,c" yields a and b here; the piece after the last
        // comma is added once the loop ends.
        for (std::size_t comma; (comma = good.find(',', start)) != std::string::npos; start = comma + 1)
            fields.push_back(good.substr(start, comma - start));
        fields.push_back(good.substr(start));
        fields[std::size_t(index)] = value;
        std::string out;
        for (std::size_t i = 0; i < fields.size(); ++i)
            out += (i ? "," : "") + fields[i];
        return out;
    };
    struct Case {
        const char* what;
        std::string code;
    };
    // These go into slots 2 to 6 in this order. The second loop starts again at 2, so both loops
    // must walk the array alike.
    const Case kCases[] = {
        { "a scale that is not a number", withField(2, "wide") },
        { "a variant past its asset's frames", withField(10, "99") },
        { "fields missing", good.substr(0, good.size() / 2) },
        { "not a code", "just a name" },
        { "another model's code", withField(1, "ladinoM") },
    };
    int n = 2;
    for (const auto& c : kCases) {
        h.stores.store(catalogue::storeName(ModelId::MagoF, n)).set(std::string(persistence::kSlotKey), c.code);
        ++n;
    }
    // The codes were put into the stores behind the app's back, so the slots have to be looked
    // through again before the lists can know them.
    h.app->slots().verificaLoad();
    h.settle();
    EXPECT_TRUE(shown(h, loadButton(1)).visible) << "a good code beside them still shows";
    n = 2;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(shown(h, loadButton(n)).visible);
        EXPECT_FALSE(shown(h, saveButton(n)).visible);
        EXPECT_EQ(h.clip(loadButton(n)).currentFrame(), 2) << "the slot is listed as filled, as before";
        ++n;
    }
    // A refused code must not leave a drawing waiting, or the portraits would never come to rest.
    EXPECT_FALSE(h.app->slotPortraits().drawing());
}

TEST(SlotPortraits, AModelChoiceShowsThatModelsPortraitsOnceItsAssetsAreIn)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    dress(h, 0xC02020, 3, 1);
    h.saveIn(1);
    h.settle();
    h.newCharacterOn(ModelId::LadinoM);
    dress(h, 0x2040E0, 2, 3);
    // Slot 1 is now filled for both models and slot 2 for this one only, so a portrait left over
    // from the wrong model would show in either.
    h.saveIn(1);
    h.saveIn(2);
    h.settle();
    const std::string ladino = storedCode(h, ModelId::LadinoM, 1);

    h.backToModels();
    h.chooseModel(ModelId::MagoF);
    for (int n : { 1, 2 })
        EXPECT_FALSE(shown(h, loadButton(n)).visible) << "no portrait before the model's assets are in: " << n;
    h.settle();
    auto mago = shown(h, loadButton(1));
    ASSERT_TRUE(mago.picture);
    EXPECT_LE(largestDifference(offscreenPortrait(h, storedCode(h, ModelId::MagoF, 1)), *mago.picture), 2);
    EXPECT_FALSE(shown(h, loadButton(2)).visible) << "magoF has no second slot filled";

    h.chooseModel(ModelId::LadinoM);
    h.settle();
    auto back = shown(h, loadButton(1));
    ASSERT_TRUE(back.picture);
    EXPECT_LE(largestDifference(offscreenPortrait(h, ladino), *back.picture), 2);
    EXPECT_GT(pixelsOf(*back.picture, 0x2040E0), 50);
    EXPECT_TRUE(shown(h, loadButton(2)).visible);
}

// The loads arrive one by one: the figure on the stage is whole before the portraits'
// figure gets a single one of its assets, and the portraits show once theirs are in.
TEST(SlotPortraits, AModelChoiceBringsTheStagesFigureWholeBeforeThePortraitsLoad)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    dress(h, 0xC02020, 3, 1);
    h.saveIn(1);
    h.saveIn(2);
    h.settle();
    // A filled slot of another model, whose portrait takes the portraits' figure there.
    h.newCharacterOn(ModelId::LadinoM);
    h.saveIn(1);
    h.settle();
    h.backToModels();
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    // Counted before the choice, so that only the loads it starts are compared: one for each layer
    // of the stage's figure.
    const std::size_t before = h.assets.requested().size();
    h.chooseModel(ModelId::MagoF);
    EXPECT_EQ(h.assets.requested().size(), before + catalogue::kLayerCount) << "the portraits' loads start behind the figure's";
    int delivered = 0;
    // Completeness is tested first, so no load is delivered beyond the one that makes the figure
    // whole. If the loads run out earlier, completeNext returns false and the loop ends instead of
    // hanging.
    while (!h.app->figure().complete() && h.assets.completeNext())
        ++delivered;
    EXPECT_TRUE(h.app->figure().complete());
    EXPECT_EQ(delivered, int(catalogue::kLayerCount)) << "the stage's figure came first, none of the portraits' loads before it";
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::OnPump);
    h.settle();
    EXPECT_TRUE(shown(h, loadButton(1)).visible);
    EXPECT_TRUE(shown(h, loadButton(2)).visible);
}
