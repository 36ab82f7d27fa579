#include "../app/AppHarness.h"

#include "editing/Palette.h"
#include "ui/ColorPicker.h"

#include <array>

using namespace orv;
using catalogue::GroupId;
using catalogue::LayerId;
using catalogue::SubLayer;
using catalogue::fillOf;
using catalogue::lineOf;

namespace {

// Every tint of every layer, to compare before and after a pick.
std::map<std::pair<LayerId, SubLayer>, std::optional<engine::Rgb>> tints(test::AppHarness& h)
{
    std::map<std::pair<LayerId, SubLayer>, std::optional<engine::Rgb>> out;
    for (auto& l : catalogue::layers()) {
        for (auto s : catalogue::kSubLayers) {
            auto& d = h.layer(l.layer);
            // Keeps "never tinted" apart from "tinted black", which is a real result: dark fills
            // get a line colour of 0.
            out[{ l.layer, s }] = d.hasTint(s) ? std::optional(d.tint(s)) : std::nullopt;
        }
    }
    return out;
}

}

TEST(Colouring, ThePickersStartAlikeOnTheSecondPaletteColour)
{
    test::AppHarness h;
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(h.picker(k).selectedColor(), 0xE7E7E7u);
        EXPECT_EQ(h.picker(k).colors().size(), 170u);
    }
}

TEST(Colouring, EachGroupTintsItsRowAndPickerOneItsExtra)
{
    test::AppHarness h;
    h.enterEditor();
    const engine::Rgb colour = 0xF5DCC2, line = 0x907660;
    for (auto& g : catalogue::groups()) {
        h.openGroup(std::string(g.button));
        for (int k = 1; k <= 3; ++k) {
            // Taken anew for each pick, because the tints of earlier groups stay on the figure
            // while the loop goes on.
            auto before = tints(h);
            h.pick(k, colour + engine::Rgb(k)); // a new colour each time
            engine::Rgb fill = colour + engine::Rgb(k);
            auto after = tints(h);
            // Built from the catalogue's own row: fill and line of slot k for each layer listed,
            // plus the extra pair for picker 1 where the group has one. A group without colours
            // leaves the set empty, so nothing at all may change.
            std::set<std::pair<LayerId, SubLayer>> expected;
            for (auto id : g.colours)
                expected.insert({ id, fillOf(k) }), expected.insert({ id, lineOf(k) });
            if (k == 1 && g.picker1Extra)
                expected.insert({ g.picker1Extra->first, fillOf(g.picker1Extra->second) }),
                    expected.insert({ g.picker1Extra->first, lineOf(g.picker1Extra->second) });
            for (auto& [key, value] : after) {
                if (!expected.count(key)) {
                    EXPECT_EQ(value, before[key]) << g.id << " picker " << k << " touched " << catalogue::layer(key.first).id;
                    continue;
                }
                // Decides which value to expect: fills take the picked colour as it is, lines the
                // darker one that lineColour() derives from it.
                bool isFill = key.second == fillOf(1) || key.second == fillOf(2) || key.second == fillOf(3);
                EXPECT_EQ(value, isFill ? fill : editing::lineColour(fill)) << g.id;
            }
            (void)line;
        }
    }
}

TEST(Colouring, EdgeCasesOfTheCrossLayerRules)
{
    test::AppHarness h;
    h.enterEditor();
    h.openGroup("btnRosto");
    h.pick(2, 0xFFFFFF);
    EXPECT_EQ(h.layer(LayerId::rosto).tint(SubLayer::Cor2), 0xFFFFFFu);
    EXPECT_EQ(h.layer(LayerId::rosto).tint(SubLayer::Linha2), 0x999999u);
    // Hair then eyebrows: the eyebrows keep the later pick, hair, beard and moustache the first.
    h.openGroup("btnCabelo");
    h.pick(1, 0x654321);
    EXPECT_EQ(h.layer(LayerId::cabelo).tint(SubLayer::Linha1), 0u) << "digits of 6 or less give a black line";
    h.openGroup("btnSobrancelhas");
    h.pick(1, 0xBF131C);
    EXPECT_EQ(h.layer(LayerId::sobrancelhas).tint(SubLayer::Cor1), 0xBF131Cu);
    // Each hex digit of the fill drops by 6 and stops at 0: B, F, 1, 3, 1, C become 5, 9, 0, 0, 0,
    // 6.
    EXPECT_EQ(h.layer(LayerId::sobrancelhas).tint(SubLayer::Linha1), 0x590006u);
    // The hair pick had coloured the eyebrows too; the later eyebrow pick must not travel back the
    // other way.
    for (auto id : { LayerId::cabelo, LayerId::barba, LayerId::bigode })
        EXPECT_EQ(h.layer(id).tint(SubLayer::Cor1), 0x654321u);
    // No group open, or the background: nothing changes.
    auto before = tints(h);
    h.tap("btnItens");
    h.pick(3, 0x00FF00);
    h.openGroup("btnCenario");
    h.pick(1, 0x0000FF);
    EXPECT_EQ(tints(h), before);
    // The pickers keep their colours across groups.
    EXPECT_EQ(h.picker(2).selectedColor(), 0xFFFFFFu);
    // The tint shows on the sub-layer itself, and a later variant keeps it.
    h.openGroup("btnRosto");
    h.settle();
    h.grid().setSelectedIndex(2);
    h.stage().tapNode(h.node("menuInserir.tileItens"));
    EXPECT_EQ(h.layer(LayerId::rosto).subLayer(SubLayer::Cor2)->tint(), 0xFFFFFFu);
    EXPECT_EQ(h.layer(LayerId::rosto).variant(), 3);
}

TEST(Colouring, APickWhileAnAssetIsMissingTintsTheOthersAndTheMissingOneLater)
{
    test::AppHarness h;
    h.enterEditor();
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.chooseModel(catalogue::ModelId::MagoF);
    h.assets.completeNext(); // the background; the rest still on their way
    h.app->state().desenhoAtual = &h.app->figure().key(GroupId::Pele);
    h.pick(1, 0xC4A27C);
    h.assets.completeAll();
    // The two layers are reached by different routes: the nose by the skin group's row in slot 1,
    // the eyebrows by picker 1's extra in slot 2. Both had no asset at the time of the pick.
    EXPECT_EQ(h.layer(LayerId::nariz).subLayer(SubLayer::Cor1)->tint(), 0xC4A27Cu);
    EXPECT_EQ(h.layer(LayerId::sobrancelhas).subLayer(SubLayer::Cor2)->tint(), 0xC4A27Cu);
}

TEST(Colouring, ThePalettePreviewsTheColourUnderTheFingerOnACopyOfTheGroupsParts)
{
    test::AppHarness h;
    h.enterEditor();
    h.openGroup("btnCabelo");
    h.settle();
    h.pick(2, 0x336699);
    auto before = tints(h);
    auto& picker = h.picker(1);
    h.tap("controles.colorPicker1");
    ASSERT_TRUE(picker.isOpen());
    engine::Node* subject = picker.subjectPicture();
    ASSERT_NE(subject, nullptr);
    // Picker 1 of the hair colours the hair and the beard and, as its extra, the eyebrows:
    // all are in the copy, as the figure wears them.
    engine::Node* hair = subject->find("cabelo");
    ASSERT_NE(hair, nullptr);
    for (auto part : { "cabelof", "cabelot", "barba", "bigode", "sobrancelhas" })
        EXPECT_NE(subject->find(part), nullptr) << part;
    EXPECT_EQ(hair->find("mcCor2")->tint(), 0x336699u);
    EXPECT_FALSE(hair->find("mcCor1")->hasTint()) << "never tinted: the art's own colour";

    auto swatch = [&](int i) { return picker.palette()->worldTransform().map(picker.swatchCentre(i)); };
    const engine::Rgb under = editing::paletaQZ()[45];
    h.stage().pointerDown(swatch(45));
    EXPECT_EQ(hair->find("mcCor1")->tint(), under);
    EXPECT_EQ(hair->find("mcLinha1")->tint(), editing::lineColour(under));
    EXPECT_EQ(hair->find("mcCor2")->tint(), 0x336699u) << "only the picker's own slot";
    // The figure itself wears the colour under the finger on every part the pick would
    // tint, and nothing else changes.
    auto pressed = before;
    for (auto [id, slot] : { std::pair { LayerId::cabelo, 1 }, { LayerId::cabelof, 1 }, { LayerId::cabelot, 1 }, { LayerId::barba, 1 },
             { LayerId::bigode, 1 }, { LayerId::sobrancelhas, 1 } }) {
        pressed[{ id, fillOf(slot) }] = under;
        pressed[{ id, lineOf(slot) }] = editing::lineColour(under);
    }
    EXPECT_EQ(tints(h), pressed);
    h.stage().pointerMove({ swatch(45).x, 2 });
    EXPECT_FALSE(hair->find("mcCor1")->hasTint()) << "off the swatches the copy shows its own colours again";
    EXPECT_EQ(tints(h), before) << "and the figure what it wore, untinted parts untinted";
    h.stage().pointerMove(swatch(46));
    h.stage().pointerUp(swatch(46));
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(h.layer(LayerId::cabelo).tint(SubLayer::Cor1), editing::paletaQZ()[46]);
    // One pick, one step of the history: undo gives back the figure as it was.
    h.tap("controles.btnDesfazer");
    EXPECT_EQ(tints(h), before);

    // Closing the palette with a finger still on a swatch gives the figure back too.
    h.tap("controles.colorPicker1");
    h.stage().pointerDown(swatch(80));
    h.stage().pointerCancel();
    h.stage().hover(swatch(81));
    EXPECT_NE(tints(h), before);
    h.stage().key({ engine::Key::Escape, engine::ModNone });
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(tints(h), before);
}

// An item asset of three variants: the first draws nothing, the second only in its first
// two slots, the third in all three.
std::unique_ptr<engine::Node> helmetOfFewerSlots(const std::string& name)
{
    auto root = std::make_unique<engine::Clip>(name);
    for (int slot = 1; slot <= 3; ++slot) {
        for (auto kind : { "mcCor", "mcLinha" }) {
            auto& clip = root->add<engine::Clip>(kind + std::to_string(slot), 3);
            for (int frame = 2; frame <= 3; ++frame) {
                if (slot == 3 && frame == 2)
                    continue;
                clip.addFrameChild(std::make_unique<engine::Shape>(engine::PictureBuilder().fillRect(200, 100, 40, 40, engine::Rgba { 90, 90, 90, 255 }).build()), frame);
            }
        }
    }
    return root;
}

TEST(Colouring, PickersWithNothingToColourAreDimmedAndSayWhy)
{
    test::AppHarness h;
    for (auto layer : { LayerId::elmo, LayerId::elmot }) {
        std::string name(catalogue::layer(layer).id);
        h.assets.provide(catalogue::assetPath(catalogue::ModelId::MagoF, layer), [name] { return helmetOfFewerSlots(name); });
    }
    h.enterEditor();
    h.advance(0.1);
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(h.picker(k).enabled()) << "no group open: picker " << k;
    h.tap("controles.colorPicker1");
    EXPECT_FALSE(h.picker(1).isOpen());
    EXPECT_EQ(h.notice().text(), "Choose a part to colour first.");

    // The background takes no tints.
    h.openGroup("btnCenario");
    h.settle();
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(h.picker(k).enabled()) << "background: picker " << k;
    h.tap("btnItens");
    h.advance(1);

    // A group lights the pickers of the slots its worn parts draw in, and follows the
    // variant.
    h.openGroup("btnPele");
    h.settle();
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(h.picker(k).enabled()) << k;
    // A variant with nothing in a slot dims that picker once the next frame is drawn.
    h.openGroup("btnElmo");
    h.settle();
    const std::vector<std::array<bool, 3>> lit { { false, false, false }, { true, true, false }, { true, true, true } };
    for (std::size_t v = 0; v < lit.size(); ++v) {
        h.grid().setSelectedIndex(int(v));
        h.stage().tapNode(h.node("menuInserir.tileItens"));
        h.advance(0.02);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(h.picker(k).enabled(), lit[v][std::size_t(k - 1)]) << "variant " << v + 1 << " picker " << k;
    }
    h.grid().setSelectedIndex(1);
    h.stage().tapNode(h.node("menuInserir.tileItens"));
    h.advance(0.02);
    h.tap("controles.colorPicker3");
    EXPECT_FALSE(h.picker(3).isOpen());
    EXPECT_EQ(h.notice().text(), "This part has nothing to colour there.");
}
