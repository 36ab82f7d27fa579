/*
 * Drives the running app with simulated presses to check that locked groups survive the dice. A
 * long press on a group's button toggles its lock, and the padlock node under that button shows
 * the state. Each roll is then compared with a figure description saved beforehand, first for what
 * must stay and then for what must change. The dice are seeded before rolling, so a run can be
 * repeated.
 */
#include "../app/AppHarness.h"

#include "editing/Dice.h"

using namespace orv;
using catalogue::GroupId;
using catalogue::LayerId;
using catalogue::ModelId;

namespace {

void longPress(test::AppHarness& h, const std::string& path)
{
    // The callback carries the clock 0.1 seconds beyond the long-press threshold, so the press
    // lasts long enough not to count as a tap.
    auto result = ui::pressLikeFinger(h.stage(), h.node(path), [&h] { h.advance(engine::Stage::kLongPressSeconds + 0.1); });
    // A fatal failure here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(result.tapped()) << result.describe(h.node(path));
}

bool padlockShown(test::AppHarness& h, const std::string& button) { return h.node("menuGrupos." + button + ".cadeado").visible(); }

}

TEST(DiceLocks, ALongPressLocksAGroupThroughEveryRollUntilAnotherUnlocksIt)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroF);
    h.app->dice().seed(5);
    h.openGroup("btnCabelo");
    h.settle();
    h.grid().setSelectedIndex(3);
    h.stage().tapNode(h.grid());
    h.pick(1, 0x3366CC);
    h.tap("btnItens");
    h.advance(1);
    const int hair = h.layer(LayerId::cabelo).variant();
    const auto before = h.app->codes().describeFigure();

    longPress(h, "menuGrupos.btnCabelo");
    EXPECT_TRUE(padlockShown(h, "btnCabelo"));
    EXPECT_EQ(h.app->codes().describeFigure(), before) << "the long press is no tap: nothing changes";
    // The mouse's secondary button locks as a long press does.
    engine::Rect eyes = ui::visibleArea(h.stage(), h.node("menuGrupos.btnOlhos"));
    ASSERT_FALSE(eyes.isEmpty());
    h.stage().longPress({ eyes.x + eyes.width / 2, eyes.y + eyes.height / 2 });
    EXPECT_TRUE(padlockShown(h, "btnOlhos"));
    const int eyeVariant = h.app->codes().describeFigure().layer(LayerId::olhos).variant;

    // Dice that did nothing at all would also keep the locked layers, so at least one unlocked
    // layer has to differ.
    bool somethingElseChanged = false;
    for (int roll = 0; roll < 4; ++roll) {
        // Rolls 0 and 2 press the full dice, 1 and 3 the colour dice, so the locks face both
        // kinds.
        h.tap(roll % 2 ? "controles.btnDadoCores" : "controles.btnDado");
        auto now = h.app->codes().describeFigure();
        EXPECT_EQ(now.layer(LayerId::cabelo), before.layer(LayerId::cabelo)) << "roll " << roll;
        EXPECT_EQ(now.layer(LayerId::cabelof), before.layer(LayerId::cabelof)) << "roll " << roll;
        EXPECT_EQ(now.layer(LayerId::olhos).variant, eyeVariant) << "roll " << roll;
        somethingElseChanged |= now.layer(LayerId::calca) != before.layer(LayerId::calca);
    }
    EXPECT_TRUE(somethingElseChanged) << "the dice still rolls what is not locked";
    EXPECT_EQ(h.layer(LayerId::cabelo).variant(), hair);

    // Each roll was one step, whatever was locked.
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(h.app->history().undo());
    EXPECT_EQ(h.app->codes().describeFigure(), before);

    longPress(h, "menuGrupos.btnCabelo");
    EXPECT_FALSE(padlockShown(h, "btnCabelo"));
    bool hairRolled = false;
    // A free roll may land on the same hair again, so up to six are allowed and the first
    // difference ends the loop.
    for (int roll = 0; roll < 6 && !hairRolled; ++roll) {
        h.tap("controles.btnDado");
        hairRolled = h.app->codes().describeFigure().layer(LayerId::cabelo) != before.layer(LayerId::cabelo);
    }
    EXPECT_TRUE(hairRolled) << "unlocked, the hair is rolled again";
}

TEST(DiceLocks, TheColourDiceKeepsTheDressAndChangesTheColours)
{
    test::AppHarness h;
    h.enterEditor(ModelId::LadinoM);
    h.app->dice().seed(8);
    // A full roll first gives the figure a random dress for the colour dice to preserve.
    h.tap("controles.btnDado");
    const auto before = h.app->codes().describeFigure();
    h.tap("controles.btnDadoCores");
    const auto after = h.app->codes().describeFigure();
    bool recoloured = false;
    for (std::size_t i = 0; i < catalogue::kLayerCount; ++i) {
        EXPECT_EQ(after.layers[i].variant, before.layers[i].variant) << catalogue::layers()[i].id;
        // One differing layer is enough, as a roll may repeat the colours of some others.
        recoloured |= after.layers[i].tints != before.layers[i].tints;
    }
    EXPECT_TRUE(recoloured);
    EXPECT_EQ(after.name, before.name);
}
