/*
 * Checks that the hero being edited outlives the run and that the start screen's Continue button
 * opens it again. Edits are written to a store as they are made; a test then ends the run by a
 * kill or a quit, and the next run reads the kept text and offers the button only if it is
 * readable. The kept text has a header line, a line with the body preset and then the same code
 * that the slots use.
 */
#include "../app/AppHarness.h"

#include "persistence/CharacterCode.h"
#include "persistence/WorkingHero.h"

using namespace orv;
using catalogue::LayerId;
using catalogue::ModelId;
using persistence::KeptHero;

namespace {

bool continueShows(test::AppHarness& h) { return h.node("telaIniciar.btnContinuar").visible(); }

// A hero of the female rogue: a name, a hair variant, a colour and a body preset.
void dressHero(test::AppHarness& h)
{
    h.enterEditor(ModelId::LadinoF);
    h.type("textName", "Kestrel");
    h.openGroup("btnCabelo");
    h.settle();
    h.grid().setSelectedIndex(2);
    h.stage().tapNode(h.grid());
    h.pick(1, 0x2468AC);
    h.tap("controles.btnFisico2");
}

}

TEST(WorkingHero, TheKeptTextReadsBackAndAnythingElseIsRefused)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoM);
    std::string code = h.app->codes().code();
    // The preset is kept beside the code as a value of its own, so the round trip has to bring
    // back both.
    KeptHero hero { code, "fisico3" };
    EXPECT_EQ(persistence::readKeptHero(persistence::writeKeptHero(hero)), hero);

    std::string whole = persistence::writeKeptHero(hero);
    // Each text breaks one rule of the format. The search for a line break starts at 30 to skip
    // the one after the header, at 23, and find the one after the preset line, at 38; the text is
    // cut there, just before its code.
    const std::pair<const char*, std::string> refused[] = {
        { "empty", "" },
        { "torn in its code", whole.substr(0, whole.size() / 2) },
        { "torn before its code", whole.substr(0, whole.find('\n', 30)) },
        { "another header", "orvandel working hero 2\nfisico=fisico1\n" + code },
        { "a preset out of range", "orvandel working hero 1\nfisico=fisico5\n" + code },
        { "no preset line", "orvandel working hero 1\n" + code },
        { "a code of no model", "orvandel working hero 1\nfisico=fisico1\nName,nenhum" },
    };
    for (const auto& [what, text] : refused)
        EXPECT_EQ(persistence::readKeptHero(text), std::nullopt) << what;
}

TEST(WorkingHero, EveryEditIsKeptAndContinueOpensExactlyThatHeroWithNoUndo)
{
    test::AppHarness h;
    EXPECT_FALSE(continueShows(h)) << "a first run keeps no hero";
    dressHero(h);
    // Checked before any restart: a killed run gets no chance to save at its end, so the edits
    // must have been written already.
    ASSERT_FALSE(h.working.writes().empty()) << "the edits were kept as they were made";
    auto edited = h.app->codes().describeFigure();
    // The zoom is no part of the hero: it comes back as the whole body.
    edited.stageScaleX = 1;
    edited.stageX = 0;

    // The second round starts from the hero that the first one restored, so keeping and reading it
    // again must lose nothing either.
    for (auto end : { test::AppHarness::End::Kill, test::AppHarness::End::Quit }) {
        h.restart(end);
        ASSERT_TRUE(continueShows(h));
        h.tap("telaIniciar.btnContinuar");
        h.settle();
        EXPECT_EQ(h.node("telaIniciar").x(), -640);
        EXPECT_EQ(h.node("telaModelos").x(), -640) << "Continue is not the start screen's tap";
        EXPECT_EQ(h.node("telaCarregar").x(), -640) << "the editor shows";
        EXPECT_EQ(h.app->state().modeloTipo, "ladinoF");
        EXPECT_EQ(h.app->state().fisico, "fisico2");
        EXPECT_EQ(h.clip("controles.medida").currentLabel(), "fisico2");
        EXPECT_EQ(h.text("textName"), "Kestrel");
        EXPECT_EQ(h.app->codes().describeFigure(), edited);
        // The restored hero is a starting point: an undo here would step back to a figure the user
        // never had in this run.
        EXPECT_FALSE(h.app->history().canUndo());
    }
}

TEST(WorkingHero, AZoomAtQuitIsKeptAsTheWholeBodyAndANameStillTypedIsKept)
{
    test::AppHarness h;
    dressHero(h);
    // Dressing the hair leaves the view zoomed on the head. Without that zoom the checks after the
    // restart would pass with nothing tested.
    ASSERT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Cabeca);
    h.restart(test::AppHarness::End::Quit);
    h.tap("telaIniciar.btnContinuar");
    h.settle();
    EXPECT_EQ(h.node("palco").scaleX(), 1);
    EXPECT_EQ(h.node("palco").scaleY(), 1);
    EXPECT_EQ(h.node("palco").x(), 0);
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo);

    // The field still has the focus: the name is not yet a step of the history.
    h.type("textName", "Wren");
    h.restart(test::AppHarness::End::Quit);
    h.tap("telaIniciar.btnContinuar");
    h.settle();
    EXPECT_EQ(h.text("textName"), "Wren");
}

TEST(WorkingHero, OnlyAFigureThatReachedTheEditorReplacesTheKeptOne)
{
    test::AppHarness h;
    dressHero(h);
    h.restart(test::AppHarness::End::Quit);
    // The exact text on disk, so the comparison below also notices a rewrite with other content.
    auto kept = h.working.onDisk();

    // A model chosen and left on the load screen is no hero yet.
    h.tap("telaIniciar");
    h.settle();
    h.chooseModel(ModelId::GuerreiroM);
    h.settle();
    h.restart(test::AppHarness::End::Quit);
    EXPECT_EQ(h.working.onDisk(), kept);
    EXPECT_TRUE(continueShows(h));

    // New Character opens the editor on a new hero: that one is kept at quit.
    h.enterEditor(ModelId::GuerreiroM);
    h.restart(test::AppHarness::End::Quit);
    // Asserted because the next line dereferences the kept hero to read its model.
    ASSERT_TRUE(h.app->workingHero().kept());
    EXPECT_EQ(persistence::modelOfCode(h.app->workingHero().kept()->code), ModelId::GuerreiroM);
}

TEST(WorkingHero, AfterExitTheStartScreenOffersTheHeroOfThisRun)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.tap("controles.btnFisico4");
    h.menuEntry("btnSair");
    h.tap("telaSair.btnSim");
    h.advance(1);
    // The app was not restarted, so the button has to reflect the hero of this run and not only
    // one read at start.
    ASSERT_TRUE(continueShows(h));
    h.tap("telaIniciar.btnContinuar");
    h.settle();
    EXPECT_EQ(h.node("telaCarregar").x(), -640);
    EXPECT_EQ(h.app->state().fisico, "fisico4");
}

TEST(WorkingHero, AKeptTextThatCannotBeReadOffersNothing)
{
    test::AppHarness h;
    // The header and preset lines are good, but the code stops inside the name and has no model.
    // It is put there before the restart because the kept text is read at start.
    h.working.preload("orvandel working hero 1\nfisico=fisico1\nKes");
    h.restart(test::AppHarness::End::Kill);
    EXPECT_FALSE(continueShows(h));
    // The refusal is logged, so a hero that is not offered leaves a trace of why.
    EXPECT_TRUE(h.log.contains("working hero"));
}
