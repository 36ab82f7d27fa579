/*
 * These tests drive the whole app through a test harness and check its undo history from the
 * outside. Edits are made mostly by the taps, keys and picks a user would make, then history() is
 * asked to undo and redo while snapshots of the figure are compared. Besides exact round trips,
 * they cover what counts as a step, when the history starts over, its buttons and keys, and its
 * memory limits. Most tests build a fresh harness, so no steps carry over from one to the next,
 * and call settle() or advance() before reading results that take time.
 */
#include "../app/AppHarness.h"

#include "editing/History.h"
#include "ui/TextArea.h"

#include <functional>
#include <string>
#include <vector>

using namespace orv;
using catalogue::LayerId;
using catalogue::ModelId;
using catalogue::SubLayer;

namespace {

// The figure, its name and model and its body preset: what an undo must give back. The
// stage's zoom is left out, since the zoom is not a step.
struct Look {
    catalogue::FigureDescription figure;
    std::string fisico;
    // Member by member equality lets the tests compare a whole figure at once, so a difference in
    // one described field is enough to fail an undo.
    friend bool operator==(const Look&, const Look&) = default;
};

Look lookOf(test::AppHarness& h)
{
    Look look { h.app->codes().describeFigure(), h.app->state().fisico };
    // Fixed values replace the zoom's own, so two snapshots of the same figure are equal even if
    // one was taken zoomed in to the head.
    look.figure.stageScaleX = 1;
    look.figure.stageX = 0;
    return look;
}

// The index counts from zero while the layer's variants count from one, so index 3 puts on variant
// 4. Setting the index only marks the tile; the tap on the grid is what applies it.
void chooseVariant(test::AppHarness& h, const std::string& group, int index)
{
    h.openGroup(group);
    h.settle();
    h.grid().setSelectedIndex(index);
    h.stage().tapNode(h.grid());
}

// A code of a ladinoM dressed in its own way, written by another app.
std::string codeOfAnotherModel()
{
    // A second app of its own makes the code, so none of these edits reach the history under test.
    test::AppHarness source;
    source.enterEditor(ModelId::LadinoM);
    chooseVariant(source, "btnCamisa", 4);
    source.pick(3, 0x00AF45);
    source.type("textName", "Kest");
    source.app->codes().saveCode();
    return source.text("textSaveCode");
}

void useCode(test::AppHarness& h, const std::string& code)
{
    h.menuEntry("btnCodigo");
    // A cast to a reference throws if the node is of another type, so a changed screen fails here
    // and not later with a puzzling result.
    dynamic_cast<ui::TextArea&>(h.node("telaCodigo.imputCodigo")).setText(code);
    h.tap("telaCodigo.btnUsarCodigo");
    h.advance(1);
    h.settle();
}

// Leaves the field focused with the edit still open: the caller ends it, with Enter or by tapping
// elsewhere, before counting steps.
void typeName(test::AppHarness& h, const std::string& name)
{
    // The name bar slides away while the head is zoomed: back to the group menu first,
    // which zooms out, as a user would.
    if (h.app->state().tamanhoPalco == catalogue::ZoomState::Cabeca) {
        h.tap("btnItens");
        h.advance(1);
    }
    h.tap("textName");
    // Ctrl+A selects the old name, so the first character typed replaces it instead of adding to
    // it.
    h.stage().key({ engine::Key::A, engine::ModCtrl });
    // Key by key, as a keyboard sends it: still one step.
    for (char c : name)
        h.stage().textInput({ engine::TextInputEvent::Kind::Commit, std::string(1, c) });
}

struct Edit {
    std::string what;
    std::function<void(test::AppHarness&)> run;
};

}

TEST(History, UndoesAMixOfEditsBackToTheExactStartAndRedoesThemAll)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroF);
    h.adsReady();
    // A fixed seed gives the same rolls at every run, so a failure can be repeated.
    h.app->dice().seed(11);
    const std::string code = codeOfAnotherModel();

    // The order matters. Slot 7 is filled by the fifth edit and loaded by the seventh, after the
    // shirt and the name have changed, so that loading it makes a difference. Leaving the name
    // field by tapping preset 3 adds no second step, because the third edit already put that
    // preset on.
    const std::vector<Edit> edits {
        { "a variant", [](test::AppHarness& a) { chooseVariant(a, "btnCabelo", 3); } },
        { "a colour pick", [](test::AppHarness& a) { a.pick(1, 0x654321); } },
        { "a body preset", [](test::AppHarness& a) { a.tap("controles.btnFisico3"); } },
        { "a name, ended with Enter", [](test::AppHarness& a) { typeName(a, "Lyra"); a.stage().key({ engine::Key::Enter }); } },
        { "a slot saved, then another look", [](test::AppHarness& a) { a.saveIn(7); chooseVariant(a, "btnCamisa", 2); } },
        { "a name, ended by leaving the field", [](test::AppHarness& a) { typeName(a, "Other"); a.tap("controles.btnFisico3"); } },
        { "a slot loaded", [](test::AppHarness& a) {
             a.menuEntry("btnAviso");
             a.tap("telaAviso.btnSim");
             a.advance(1);
             a.tap("telaCarregar.btnCarregar7");
             a.advance(1);
         } },
        { "a dice roll", [](test::AppHarness& a) { a.tap("controles.btnDado"); } },
        { "a roll of colours alone", [](test::AppHarness& a) { a.tap("controles.btnDadoCores"); } },
        { "a code of another model", [&code](test::AppHarness& a) { useCode(a, code); } },
        { "a pick after the code", [](test::AppHarness& a) { a.openGroup("btnPele"); a.pick(2, 0xFFFFFF); } },
    };

    // looks[0] is the start and looks[i] the figure after edit i, so eleven edits give twelve
    // looks and eleven steps.
    std::vector<Look> looks { lookOf(h) };
    ASSERT_FALSE(h.app->history().canUndo());
    for (auto& edit : edits) {
        std::size_t before = h.app->history().undoSteps();
        edit.run(h);
        Look now = lookOf(h);
        // Stops at an edit without effect, since it would make the step count and the later
        // comparisons meaningless.
        ASSERT_NE(now, looks.back()) << edit.what << " changed nothing";
        looks.push_back(now);
        EXPECT_EQ(h.app->history().undoSteps(), before + 1) << edit.what << " is one step";
    }
    const std::size_t steps = h.app->history().undoSteps();
    ASSERT_EQ(steps, looks.size() - 1);

    // The test comes before the decrement, so with twelve looks i runs from 10 down to 0 inside
    // the loop and the unsigned index is never used below zero.
    for (std::size_t i = looks.size() - 1; i-- > 0;) {
        ASSERT_TRUE(h.app->history().undo());
        // An undo may bring back another model, so the app gets time to finish before the figure
        // is read.
        h.settle();
        EXPECT_EQ(lookOf(h), looks[i]) << "undo back to before step " << i + 1;
        EXPECT_EQ(h.app->state().modeloTipo, catalogue::model(looks[i].figure.model).id);
    }
    EXPECT_FALSE(h.app->history().canUndo());
    EXPECT_EQ(h.app->figure().model(), ModelId::GuerreiroF) << "the start's own assets are back";
    EXPECT_FALSE(h.layer(LayerId::cabelo).hasTint(SubLayer::Cor1)) << "untinted again, not black";
    EXPECT_EQ(h.clip("controles.medida").currentFrame(), 1);

    for (std::size_t i = 1; i < looks.size(); ++i) {
        ASSERT_TRUE(h.app->history().redo());
        h.settle();
        EXPECT_EQ(lookOf(h), looks[i]) << "redo of step " << i;
    }
    EXPECT_FALSE(h.app->history().canRedo());
    EXPECT_EQ(h.app->history().undoSteps(), steps);
}

TEST(History, AnEditAfterAnUndoDropsTheRedoAndRepeatsAreNoSteps)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoM);
    chooseVariant(h, "btnCabelo", 2);
    h.pick(1, 0x191919);
    ASSERT_TRUE(h.app->history().undo());
    EXPECT_TRUE(h.app->history().canRedo());
    // One step is left after the undo, and this new edit makes it two while discarding the undone
    // colour pick.
    h.tap("controles.btnFisico2");
    EXPECT_FALSE(h.app->history().canRedo());

    std::size_t steps = h.app->history().undoSteps();
    // The same preset and the same variant again change nothing, and the zoom, the open
    // group and a name typed back to what it was are not steps either.
    h.tap("controles.btnFisico2");
    // The grid still has index 2 selected, so this tap chooses the variant already worn.
    h.stage().tapNode(h.grid());
    h.openGroup("btnCamisa");
    h.settle();
    typeName(h, "Name");
    h.stage().key({ engine::Key::Enter });
    EXPECT_EQ(h.app->history().undoSteps(), steps);
}

TEST(History, TheZoomStaysWhereTheUserHasIt)
{
    test::AppHarness h;
    h.enterEditor(ModelId::LadinoF);
    h.pick(1, 0x3366CC);
    // The hair group zooms in to the head; undoing the variant leaves the zoom.
    chooseVariant(h, "btnCabelo", 4);
    auto& palco = h.node("palco");
    double scale = palco.scaleX(), x = palco.x();
    // Guards the test itself: without a zoom in force, the comparisons below would prove nothing.
    ASSERT_NE(scale, 1);
    ASSERT_TRUE(h.app->history().undo());
    EXPECT_EQ(palco.scaleX(), scale);
    EXPECT_EQ(palco.scaleY(), scale);
    EXPECT_EQ(palco.x(), x);
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Cabeca);
    EXPECT_EQ(h.app->openGroupName(), "Cabelo");
    // Index 4 had put on variant 5; the undo returns to variant 1, which shows that it did act
    // although the stage stayed put.
    EXPECT_EQ(h.layer(LayerId::cabelo).variant(), 1);
}

TEST(History, StartsAfreshAtNewCharacterAndAtAModelChoice)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.tap("controles.btnFisico4");
    h.tap("controles.btnDado");
    ASSERT_EQ(h.app->history().undoSteps(), 2u);
    h.backToModels();
    h.chooseModel(ModelId::GuerreiroM);
    // Checked before settling, so the history must be empty as soon as the model is chosen.
    EXPECT_FALSE(h.app->history().canUndo());
    h.settle();
    h.tap("telaCarregar.btnNovo");
    h.settle();
    h.tap("telaPropaganda.btnPropagandaSair");
    h.settle();
    EXPECT_FALSE(h.app->history().canUndo()) << "the preset New Character puts on is the start";
    EXPECT_FALSE(h.app->history().undo());
}

TEST(History, TheButtonsUndoAndRedoAndRestWhenThereIsNothingToDo)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    EXPECT_LT(h.node("controles.btnDesfazer").alpha(), 1);
    h.tap("controles.btnFisico2");
    EXPECT_EQ(h.node("controles.btnDesfazer").alpha(), 1);
    h.tap("controles.btnDesfazer");
    EXPECT_EQ(h.layer(LayerId::pele).scaleX(), 1);
    EXPECT_EQ(h.app->state().fisico, "fisico1");
    EXPECT_EQ(h.node("controles.btnRefazer").alpha(), 1);
    h.tap("controles.btnRefazer");
    EXPECT_EQ(h.layer(LayerId::pele).scaleX(), 1.1);
    EXPECT_EQ(h.clip("controles.medida").currentLabel(), "fisico2");
}

TEST(History, TheKeysUndoAndRedoUnlessATextFieldHasThemOrTheEditorIsCovered)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    h.tap("controles.btnFisico4");
    // The skin layer's width scale tells which preset is on: 1 for the first and 0.8 for the
    // fourth.
    auto scale = [&] { return h.layer(LayerId::pele).scaleX(); };

    struct Case {
        engine::Key key;
        std::uint32_t modifiers;
        double after;
    };
    // The cases share one history and must run in this order. Starting at 0.8, Ctrl+Z gives 1,
    // Ctrl+Y 0.8, Ctrl+Z 1 and Ctrl+Shift+Z 0.8; the last two keys must leave that alone.
    const Case cases[] {
        { engine::Key::Z, engine::ModCtrl, 1 },
        { engine::Key::Y, engine::ModCtrl, 0.8 },
        { engine::Key::Z, engine::ModCtrl, 1 },
        { engine::Key::Z, engine::ModCtrl | engine::ModShift, 0.8 },
        { engine::Key::Z, engine::ModNone, 0.8 },
        { engine::Key::Y, engine::ModAlt, 0.8 },
    };
    for (auto& c : cases) {
        h.stage().key({ c.key, c.modifiers });
        EXPECT_EQ(scale(), c.after) << int(c.key) << " with " << c.modifiers;
    }

    h.tap("textName");
    h.stage().key({ engine::Key::Z, engine::ModCtrl });
    EXPECT_EQ(scale(), 0.8) << "the name field keeps its Ctrl+Z";
    // Takes the focus off the name field without changing the figure, as preset 4 is already on.
    h.tap("controles.btnFisico4");

    h.menuEntry("btnCodigo");
    // With no field focused, only the covering screen can be what holds the undo back.
    h.stage().setFocus(nullptr);
    h.stage().key({ engine::Key::Z, engine::ModCtrl });
    EXPECT_EQ(scale(), 0.8) << "no undo behind the code screen";
}

TEST(History, KeepsFiveHundredWholeRollsInUnderFourMegabytesAndDropsTheOldest)
{
    test::AppHarness h;
    h.enterEditor(ModelId::LadinoM);
    h.app->dice().seed(3);
    std::vector<catalogue::FigureDescription> after;
    const int rolls = 1200;
    for (int i = 0; i < rolls; ++i) {
        h.app->dice().roll();
        // after[i] holds the figure as roll i + 1 left it.
        after.push_back(h.app->codes().describeFigure());
    }
    auto& history = h.app->history();
    std::size_t kept = history.undoSteps();
    EXPECT_GE(kept, 500u);
    EXPECT_LT(kept, std::size_t(rolls));
    EXPECT_LT(history.bytes(), 4u << 20);
    std::printf("%zu rolls kept in %zu bytes (%zu a step)\n", kept, history.bytes(), history.bytes() / kept);

    while (history.undo()) { }
    // If 500 steps were kept, they are rolls 701 to 1200, and undoing them all leads to the figure
    // after roll 700, which is after[699].
    EXPECT_EQ(h.app->codes().describeFigure(), after[std::size_t(rolls) - kept - 1]) << "the oldest kept step leads back to there";
    EXPECT_LT(history.bytes(), 4u << 20) << "undone steps are kept as redo steps, no larger";

    // The new limits apply at once and to redo steps too: everything has been undone by now, so
    // the two steps left are on the redo side.
    history.setLimits({ 2, 4u << 20 });
    EXPECT_EQ(history.redoSteps(), 2u);
}

TEST(History, TheControlBarHoldsItsButtonsSideBySideWithinItself)
{
    test::AppHarness h;
    // Everything the bar offers a finger: the pickers, the body buttons, the size indicator,
    // the eye, undo, redo and both dice.
    std::vector<std::string> paths { "controles.colorPicker1", "controles.colorPicker2", "controles.colorPicker3",
        "controles.medida", "controles.btnPrint", "controles.btnDesfazer", "controles.btnRefazer", "controles.btnDado",
        "controles.btnDadoCores" };
    for (int k = 1; k <= 4; ++k)
        paths.push_back("controles.btnFisico" + std::to_string(k));
    std::vector<engine::Rect> boxes;
    for (auto& path : paths) {
        auto& n = h.node(path);
        engine::Rect b = n.localBounds();
        // Only the corner goes through the world transform; the width and height stay as the
        // node's own bounds give them.
        engine::Point a = n.worldTransform().map({ b.x, b.y });
        engine::Rect box { a.x, a.y, b.width, b.height };
        SCOPED_TRACE(path);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.right(), 640);
        EXPECT_GE(box.y, 826);
        EXPECT_LE(box.bottom(), 960);
        EXPECT_GE(box.height, 44) << "big enough for a finger";
        // Compares with the boxes stored so far, so each pair is checked once and no box meets
        // itself. boxes[i] belongs to paths[i], which names the other control in the message.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Two boxes are apart when one ends where the other begins, or earlier, on either
            // axis. Touching is allowed: a right edge at 100 beside a left edge at 100 passes.
            bool apart = box.x >= boxes[i].right() || boxes[i].x >= box.right() || box.y >= boxes[i].bottom() || boxes[i].y >= box.bottom();
            EXPECT_TRUE(apart) << "overlaps " << paths[i];
        }
        boxes.push_back(box);
    }
}
