#include "../app/AppHarness.h"

#include "editing/CleanView.h"
#include "catalogue/Presets.h"
#include "catalogue/ZoomTable.h"

using namespace orv;
using catalogue::ModelId;

TEST(Zoom, EveryModelZoomsToItsHeadTargetAndBack)
{
    // The head targets for a 640 x 960 stage, model by model.
    const double xs[] = { -640, -640, -515, -565, -540, -815 };
    const double ys[] = { -280, -430, -455, -455, -680, -730 };
    for (auto& m : catalogue::models()) {
        test::AppHarness h;
        EXPECT_EQ(h.app->zoom().stageWidth(), 640);
        EXPECT_EQ(h.app->zoom().stageHeight(), 960);
        h.enterEditor(m.model);
        auto& palco = h.node("palco");
        h.app->zoom().zoomIn();
        EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Cabeca);
        EXPECT_EQ(palco.scaleX(), 1) << "the zoom starts from the whole body";
        h.advance(0.8);
        int i = m.number - 1;
        EXPECT_EQ(palco.scaleX(), 3);
        EXPECT_EQ(palco.scaleY(), 3);
        EXPECT_DOUBLE_EQ(palco.x(), xs[i]) << m.id;
        EXPECT_DOUBLE_EQ(palco.y(), ys[i]) << m.id;
        h.app->zoom().zoomOut();
        EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo);
        h.advance(0.8);
        EXPECT_EQ(palco.scaleX(), 1);
        EXPECT_EQ(palco.x(), 0);
        EXPECT_EQ(palco.y(), 0);
    }
}

TEST(Zoom, EveryPresetFramesTheHeadAsPresetOneDoes)
{
    // Where the head layer stands on screen once zoomed: the same at every preset, and at
    // preset 1 exactly the zoom table's target.
    for (auto& m : catalogue::models()) {
        test::AppHarness h;
        h.enterEditor(m.model);
        auto& palco = h.node("palco");
        engine::Point atPresetOne;
        for (int preset : { 1, 2, 3, 4, 1 }) {
            h.tap("controles.btnFisico" + std::to_string(preset));
            h.app->zoom().zoomIn();
            h.advance(0.8);
            auto& rosto = h.layer(catalogue::LayerId::rosto);
            engine::Point onScreen { palco.x() + 3 * rosto.x(), palco.y() + 3 * rosto.y() };
            if (preset == 1) {
                engine::Point table = catalogue::headZoomTarget(m.model, 640, 960);
                EXPECT_EQ(palco.x(), table.x) << m.id;
                EXPECT_EQ(palco.y(), table.y) << m.id;
                atPresetOne = onScreen;
            }
            EXPECT_DOUBLE_EQ(onScreen.x, atPresetOne.x) << m.id << " preset " << preset;
            EXPECT_DOUBLE_EQ(onScreen.y, atPresetOne.y) << m.id << " preset " << preset;
            h.app->zoom().zoomOut();
            h.advance(0.8);
            EXPECT_EQ(palco.x(), 0);
            EXPECT_EQ(palco.y(), 0);
        }
    }
}

TEST(Zoom, APresetChosenWhileZoomedReframesTheHeadAndTheZoomOutStartsWhereItStands)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    auto& palco = h.node("palco");
    h.app->zoom().zoomIn();
    h.advance(0.8);
    ASSERT_EQ(palco.y(), -280);
    // Preset 4 stands the head 110 units lower: the stage glides three times that to keep
    // it framed, with no jump on the first frame.
    h.tap("controles.btnFisico4");
    h.advance(2.0 / 60);
    EXPECT_LT(palco.y(), -280);
    EXPECT_GT(palco.y(), -280 - 330);
    h.advance(0.8);
    EXPECT_EQ(palco.x(), -640);
    EXPECT_EQ(palco.y(), -280 - 330);
    h.app->zoom().zoomOut();
    EXPECT_EQ(palco.y(), -280 - 330) << "the zoom out starts where the stage stands";
    h.advance(0.8);
    EXPECT_EQ(palco.y(), 0);
    // Back to preset 1 in the whole-body view moves nothing; the next zoom aims at it.
    h.tap("controles.btnFisico1");
    h.advance(0.1);
    EXPECT_EQ(palco.y(), 0);
    h.app->zoom().zoomIn();
    h.advance(0.8);
    EXPECT_EQ(palco.y(), -280);
}

TEST(Zoom, TheStateChangesAtOnceAndTheOppositeCallStartsFromItsFixedValues)
{
    test::AppHarness h;
    h.enterEditor(ModelId::LadinoF);
    auto& palco = h.node("palco");
    h.openGroup("btnRosto");
    h.advance(0.2);
    double scaleMidway = palco.scaleX();
    // A second head group, from a tap on the figure, does nothing to the zoom.
    h.stage().tapNode(*h.layer(catalogue::LayerId::olhos).content());
    EXPECT_EQ(palco.scaleX(), scaleMidway);
    // The opposite call within 0.75 s jumps to the head target and animates back.
    h.stage().tapNode(*h.layer(catalogue::LayerId::pele).content());
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo);
    EXPECT_EQ(palco.scaleX(), 3);
    EXPECT_EQ(palco.x(), -815);
    EXPECT_EQ(palco.y(), -730);
    h.advance(0.8);
    EXPECT_EQ(palco.scaleX(), 1);
    EXPECT_EQ(palco.x(), 0);
    // Zooming out while already out does nothing.
    h.app->zoom().zoomOut();
    EXPECT_FALSE(h.stage().timeline().busy());
}

TEST(Zoom, WithoutAModelOnlyTheScaleAnimates)
{
    test::AppHarness h;
    h.app->zoom().zoomIn();
    h.advance(1);
    EXPECT_EQ(h.node("palco").scaleX(), 3);
    EXPECT_EQ(h.node("palco").x(), 0);
}

TEST(CleanView, MovesEveryPanelAwayAndBackAndClosesTheGroup)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    h.openGroup("btnCabelo");
    h.advance(1);
    dynamic_cast<ui::TextInput&>(h.node("textName")).setText("Tess");
    h.tap("controles.btnPrint");
    for (auto& place : editing::CleanView::places())
        EXPECT_EQ(h.node(std::string(place.element)).x(), place.inView) << place.element;
    EXPECT_EQ(h.app->openGroupName(), "Nenhum");
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Cabeca) << "the zoom carries through";
    // A tap on the figure leaves the clean view and opens no group.
    h.stage().tap({ 320, 300 });
    for (auto& place : editing::CleanView::places())
        EXPECT_EQ(h.node(std::string(place.element)).x(), place.afterwards) << place.element;
    EXPECT_EQ(h.app->openGroupName(), "Nenhum");
    EXPECT_EQ(h.app->state().menuLocal, 1);
    EXPECT_EQ(h.clip("btnItens").currentLabel(), "algum");
    EXPECT_EQ(dynamic_cast<ui::TextInput&>(h.node("textName")).text(), "Tess");
    // The back button then runs the browser's back action from where the menus stand.
    h.tap("btnItens");
    EXPECT_EQ(h.node("menuGrupos").x(), 680);
    EXPECT_EQ(h.node("menuInserir").x(), 460);
    h.advance(1);
    EXPECT_EQ(h.node("menuGrupos").x(), 460);
    EXPECT_EQ(h.node("menuInserir").x(), 680);
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo);
}

TEST(Zoom, TheNameBarRisesOutOfViewWhileTheHeadIsZoomedAndComesBackWithTheZoomOut)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoM);
    auto& bar = h.node("barra_nome");
    auto& name = h.node("textName");
    const double barY = bar.y(), nameY = name.y();
    h.openGroup("btnElmo");
    h.advance(0.8);
    for (auto* n : { &bar, &name })
        EXPECT_LE(n->worldTransform().mapRect(n->localBounds()).bottom(), 0) << n->name() << " still hangs over the head";
    // The menu button stays where it was and takes its tap.
    EXPECT_TRUE(h.tap("btnMenuAbrir"));
    h.advance(1);
    h.tap("btnMenuFechar");
    h.advance(1);
    h.tap("btnItens");
    h.advance(0.8);
    EXPECT_EQ(bar.y(), barY);
    EXPECT_EQ(name.y(), nameY);
    EXPECT_TRUE(h.tap("textName"));
}

TEST(Zoom, HeadAndShouldersFollowTheHeadAndHoldWhereTheHeadViewShowsIt)
{
    for (auto& m : catalogue::models()) {
        engine::Rect atOne = catalogue::headAndShoulders(m.model, { 0, 0 }, 640, 960);
        EXPECT_DOUBLE_EQ(atOne.width, atOne.height) << m.id;
        // The head view shows the head beside the side panel (x 230 of the design area),
        // from y 110 to its chin at 470: the square holds all of it, centred across, with
        // room for the shoulders below.
        engine::Point view = catalogue::headZoomTarget(m.model, 640, 960);
        auto figureY = [&](double designY) { return (designY - view.y) / catalogue::kHeadZoomScale; };
        EXPECT_NEAR((230 - view.x) / catalogue::kHeadZoomScale, atOne.x + atOne.width / 2, 1e-9) << m.id;
        EXPECT_LT(atOne.y, figureY(110)) << m.id;
        EXPECT_GT(atOne.bottom(), figureY(470) + 20) << m.id;
        for (int preset = 1; preset <= catalogue::kPresetCount; ++preset) {
            engine::Point moved = catalogue::headPreset(m.model, preset);
            engine::Rect r = catalogue::headAndShoulders(m.model, moved, 640, 960);
            EXPECT_DOUBLE_EQ(r.x, atOne.x + moved.x) << m.id << " preset " << preset;
            EXPECT_DOUBLE_EQ(r.y, atOne.y + moved.y) << m.id << " preset " << preset;
            EXPECT_DOUBLE_EQ(r.width, atOne.width);
        }
    }
}

TEST(Zoom, BackInTheEditorWithAHeadGroupOpenTheHeadIsFramedAgain)
{
    test::AppHarness h;
    h.enterEditor();
    h.openGroup("btnRosto");
    h.settle();
    // The menu zooms out for the whole figure; the export screen's Back returns to the
    // face in the browser, framed again.
    h.menuEntry("btnExportar");
    h.settle();
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo) << "not while a screen covers the editor";
    h.tap("telaExportar.btnVoltar");
    h.settle();
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Cabeca);
    // The menu closed again by its own button does the same; a body group stays unzoomed.
    h.openMenu();
    h.tap("btnMenuFechar");
    h.settle();
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Cabeca);
    h.openGroup("btnCamisa");
    h.settle();
    h.openMenu();
    h.tap("btnMenuFechar");
    h.settle();
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo);
}
