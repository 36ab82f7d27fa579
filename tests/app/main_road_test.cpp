/*
 * Drives the whole application through a harness, from start-up to the editor, with taps,
 * simulated time and controllable asset delivery. The first tests cover the resting state, refused
 * start-up on a damaged layout, and the slot stores and assets touched at start. A table then
 * checks the range and timing of each slide. The remaining tests follow the road from start screen
 * to model screen to load screen to editor, including taps made while a figure is still loading.
 * The order of tap, advance and settle matters, since a slide has moved nothing until time passes
 * and a waiting tap acts only once the assets are in.
 */
#include "AppHarness.h"

#include "engine/Easing.h"
#include "engine/Require.h"

using namespace orv;
using catalogue::LayerId;
using catalogue::ModelId;

namespace {

// The eight screens that begin beside the stage. The other three, start, model and load, begin
// stacked at x 0 and are checked separately.
const char* const kHiddenScreens[] = { "telaSalvar", "telaExportar", "telaCodigo", "telaCreditos", "telaNovo", "telaAviso",
    "telaSair", "telaPropaganda" };

}

TEST(StartUp, ElementsRestWhereTheEditorExpectsThem)
{
    test::AppHarness h;
    for (auto name : { "telaIniciar", "telaModelos", "telaCarregar" })
        EXPECT_EQ(h.node(name).x(), 0) << name;
    for (auto name : kHiddenScreens) {
        auto& screen = h.node(name);
        // Checked first because a screen of zero width would satisfy the next line while standing
        // at x 0.
        EXPECT_GT(screen.width(), 0) << name;
        EXPECT_DOUBLE_EQ(screen.x(), -screen.width()) << name;
    }
    EXPECT_DOUBLE_EQ(h.node("menu").y(), -h.node("menu.folha").height());
    EXPECT_EQ(h.node("menuGrupos").x(), 460);
    EXPECT_EQ(h.node("menuInserir").x(), 680);
    EXPECT_EQ(h.node("btnItens").x(), 520);
    EXPECT_EQ(h.node("protecao").x(), 900);
    auto& palco = h.node("palco");
    EXPECT_EQ(palco.scaleX(), 1);
    EXPECT_EQ(palco.x(), 0);
    EXPECT_EQ(palco.y(), 0);
    // Each of these clips must rest on its hidden frame, so being out of view is not all that
    // keeps it from showing.
    for (auto name : { "telaNovo", "telaAviso", "telaSair", "telaExportar", "telaCodigo", "menu" })
        EXPECT_EQ(h.clip(name).currentLabel(), "some") << name;

    auto& s = h.app->state();
    // The state before a choice is made: no model, the first body size, and the name shown for no
    // open group.
    EXPECT_EQ(s.modeloTipo, "nenhum");
    EXPECT_EQ(s.tamanhoPalco, catalogue::ZoomState::Corpo);
    EXPECT_EQ(s.fisico, "fisico1");
    EXPECT_EQ(s.menuLocal, 0);
    EXPECT_EQ(s.contadorList, 1);
    EXPECT_EQ(h.app->openGroupName(), "Nenhum");
}

TEST(StartUp, AMissingOrMistypedElementStopsStartUpAndNamesIt)
{
    struct Case {
        // The path by which the test finds its victim, often shorter than the one start-up
        // reports. telaSalvar.btnSalvar20, for example, is reported with all its containers.
        const char* path;
        // Remove tests a failed lookup. PlainNode puts a bare node of the same name in place, so
        // the lookup succeeds and the type check has to catch it.
        enum class Change { Remove, PlainNode } change;
        // Searched for within the exception text, so a fragment is enough; the last case gives
        // only the path.
        const char* message;
    };
    const Case cases[] = {
        { "telaCarregar.btnNovo", Case::Change::Remove, "the layout has no element telaCarregar.btnNovo" },
        { "controles.btnPrint", Case::Change::PlainNode, "the layout's element controles.btnPrint is not a orv::ui::Button" },
        { "menu.btnYoutube", Case::Change::Remove, "the layout has no element menu.btnYoutube" },
        { "telaSalvar.btnSalvar20", Case::Change::Remove, "the layout has no element telaSalvar.scrollResize.scrollModelos.slots.btnSalvar20" },
        { "textSaveCode", Case::Change::Remove, "the layout has no element textSaveCode" },
        { "menuGrupos.grupos.btnOlhos.label", Case::Change::Remove, "menuGrupos.grupos.btnOlhos.label" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        app::StartOptions options;
        // Hands start-up a changed layout. The capture by reference is sound because the harness
        // is built within the same loop round, while c is still alive.
        options.alterLayout = [&c](engine::Stage& stage) {
            // A fatal assertion in here leaves only the lambda. Start-up would then go on with an
            // unchanged layout and be reported by the ADD_FAILURE below.
            auto* node = stage.findPath(c.path);
            ASSERT_NE(node, nullptr);
            auto* parent = node->parent();
            // Parent and name are taken before the removal, so that nothing is read from the node
            // afterwards.
            std::string name = node->name();
            parent->removeChild(*node);
            if (c.change == Case::Change::PlainNode)
                parent->add<engine::Node>(name);
        };
        try {
            // The exception must come from the constructor. Reaching the next line means the
            // damaged layout was accepted.
            test::AppHarness h("en", options);
            ADD_FAILURE() << "start-up went on without the element";
        } catch (const engine::MissingElement& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(StartUp, OpensTheSlotStoresInOrderAndLoadsNoItemAsset)
{
    test::AppHarness h;
    auto& opened = h.stores.opened();
    // Six models with twenty slots each make 120 stores, opened model by model. Index 20 is
    // therefore slot 1 of the second model, and the last is slot 20 of the sixth.
    ASSERT_EQ(opened.size(), 120u);
    EXPECT_EQ(opened.front(), "slotGuerreiroM1");
    EXPECT_EQ(opened[20], "slotGuerreiroF1");
    EXPECT_EQ(opened.back(), "slotLadinoF20");
    // Only paths ending in /modelo may be requested at start; item assets wait until a model is
    // chosen.
    for (auto& path : h.assets.requested())
        EXPECT_TRUE(path.ends_with("/modelo")) << "start-up loaded " << path;
    EXPECT_EQ(h.node("palco").childCount(), 1u) << "no layer stands on the stage before a model is chosen";
}

TEST(StartUp, NothingOfTheEditorCanBeTappedThroughTheMainRoadScreens)
{
    test::AppHarness h;
    // Every point of the design area lands on the start screen.
    for (double x = 5; x < 640; x += 90) {
        // The grid covers x from 5 to 635 and y from 5 to 905, eight by eleven, or 88 points.
        for (double y = 5; y < 960; y += 90) {
            auto* hit = h.stage().nodeAt({ x, y });
            ASSERT_NE(hit, nullptr);
            EXPECT_TRUE(h.node("telaIniciar").isAncestorOf(*hit) || hit == &h.node("telaIniciar")) << x << "," << y;
        }
    }
}

TEST(Slides, EveryAnimationRunsItsElementFromItsStartToItsEnd)
{
    // Screens move by their own width (640), the menu by its sheet's measured height (759), the
    // side menus between their fixed places.
    struct Row {
        const char* animation;
        const char* element;
        // The menu moves along Y and the other elements along X. A swapped axis would otherwise
        // pass with plausible numbers.
        engine::Property property;
        double from;
        double to;
    };
    const Row rows[] = {
        { "desapareceIniciar", "telaIniciar", engine::Property::X, 0, -640 },
        { "apareceIniciar", "telaIniciar", engine::Property::X, -640, 0 },
        { "desapareceModelos", "telaModelos", engine::Property::X, 0, -640 },
        { "apareceModelos", "telaModelos", engine::Property::X, -640, 0 },
        { "desapareceCarregar", "telaCarregar", engine::Property::X, 0, -640 },
        { "apareceCarregar", "telaCarregar", engine::Property::X, -640, 0 },
        { "desapareceMenu", "menu", engine::Property::Y, 0, -759 },
        { "apareceMenu", "menu", engine::Property::Y, -759, 0 },
        { "desapareceNovo", "telaNovo", engine::Property::X, 0, -640 },
        { "apareceNovo", "telaNovo", engine::Property::X, -640, 0 },
        { "desapareceSalvar", "telaSalvar", engine::Property::X, 0, -640 },
        { "apareceSalvar", "telaSalvar", engine::Property::X, -640, 0 },
        { "desapareceExportar", "telaExportar", engine::Property::X, 0, -640 },
        { "apareceExportar", "telaExportar", engine::Property::X, -640, 0 },
        { "desapareceCodigo", "telaCodigo", engine::Property::X, 0, -640 },
        { "apareceCodigo", "telaCodigo", engine::Property::X, -640, 0 },
        { "desapareceAviso", "telaAviso", engine::Property::X, 0, -640 },
        { "apareceAviso", "telaAviso", engine::Property::X, -640, 0 },
        { "desapareceCreditos", "telaCreditos", engine::Property::X, 0, -640 },
        { "apareceCreditos", "telaCreditos", engine::Property::X, -640, 0 },
        { "desapareceSair", "telaSair", engine::Property::X, 0, -640 },
        { "apareceSair", "telaSair", engine::Property::X, -640, 0 },
        { "desaparecePropaganda", "telaPropaganda", engine::Property::X, 0, -640 },
        { "aparecePropaganda", "telaPropaganda", engine::Property::X, -640, 0 },
        { "desapareceMenuGrupos", "menuGrupos", engine::Property::X, 460, 680 },
        { "apareceMenuGrupos", "menuGrupos", engine::Property::X, 680, 460 },
        { "desapareceMenuInserir", "menuInserir", engine::Property::X, 460, 680 },
        { "apareceMenuInserir", "menuInserir", engine::Property::X, 680, 460 },
    };
    test::AppHarness h;
    // The table has 28 rows, so 56 animations are expected. The total exposes a slide that was
    // added without a row here.
    EXPECT_EQ(h.app->animations().size(), std::size(rows) + 28) << "the slides and the 28 zoom animations";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.animation);
        auto* tween = h.app->animations().find(row.animation);
        ASSERT_NE(tween, nullptr);
        // Compares addresses, so the animation must move the very node on the stage and not
        // another of the same name.
        EXPECT_EQ(&tween->target(), &h.node(row.element));
        EXPECT_EQ(tween->property(), row.property);
        EXPECT_DOUBLE_EQ(tween->from(), row.from);
        EXPECT_DOUBLE_EQ(tween->to(), row.to);
        // Half of 0.75 is 0.375, the moment sampled next. A slide from 0 to -640 must then stand
        // at -640 times 0.96875, which is -620, and one from 460 to 680 at 673.125.
        EXPECT_DOUBLE_EQ(tween->duration(), 0.75);
        // The quintic ease-out half way: A + (B - A)(1 - 0.5^5).
        EXPECT_NEAR(tween->valueAt(0.375), row.from + (row.to - row.from) * (1 - 0.03125), 1e-9);
    }
}

TEST(MainRoad, StartTapSlidesTheStartScreenAwayAndPlaysItsFrames)
{
    test::AppHarness h;
    double w = h.node("telaIniciar").width();
    h.tap("telaIniciar");
    // The tap starts the slide but moves nothing yet, while the clip's own frames are already
    // playing.
    EXPECT_EQ(h.node("telaIniciar").x(), 0);
    EXPECT_TRUE(h.clip("telaIniciar").playing());
    h.advance(0.3);
    EXPECT_LT(h.node("telaIniciar").x(), 0);
    // A second tap during the slide restarts it from x 0.
    h.tap("telaIniciar");
    EXPECT_EQ(h.node("telaIniciar").x(), 0);
    // Longer than the 0.75 second slide, counted from the second tap, so the screen must have
    // reached its end.
    h.advance(0.8);
    EXPECT_DOUBLE_EQ(h.node("telaIniciar").x(), -w);
    // The model screen was already in place underneath; it does not slide in.
    EXPECT_EQ(h.node("telaModelos").x(), 0);
}

TEST(MainRoad, BackOnTheModelScreenBringsTheStartScreenBack)
{
    test::AppHarness h;
    double w = h.node("telaIniciar").width();
    h.tap("telaIniciar");
    h.advance(1);
    h.advance(1);
    h.tap("telaModelos.btnVoltar");
    // The start screen is reset to its left end and to its first labelled frame before it moves,
    // so it comes back looking as it did at first.
    EXPECT_DOUBLE_EQ(h.node("telaIniciar").x(), -w);
    EXPECT_EQ(h.clip("telaIniciar").currentLabel(), "aparece");
    // A brief step takes the slide off its starting point, so the next check can tell a restart
    // from a slide that simply continued.
    h.advance(0.01);
    // Two quick taps give one slide, restarted from -w.
    h.tap("telaModelos.btnVoltar");
    EXPECT_DOUBLE_EQ(h.node("telaIniciar").x(), -w);
    h.advance(1);
    EXPECT_EQ(h.node("telaIniciar").x(), 0);
    // And the road begins again with nothing changed.
    h.tap("telaIniciar");
    h.advance(1);
    h.advance(1);
    EXPECT_EQ(h.node("telaModelos").x(), 0);
    // Going back and forth chooses nothing.
    EXPECT_EQ(h.app->state().modeloTipo, "nenhum");
}

TEST(MainRoad, ModelChoiceBuildsTheFigureUnderTheLoadScreen)
{
    test::AppHarness h;
    h.tap("telaIniciar");
    h.advance(1);
    h.advance(1);
    h.tap("telaModelos.btnModeloLadinoF");
    EXPECT_EQ(h.app->state().modeloTipo, "ladinoF");
    // The frame equals the model's number, here 6 for the last model. The choice of guerreiroM at
    // the end of the test expects 1.
    EXPECT_EQ(h.clip("telaCarregar.modelos").currentFrame(), 6);
    EXPECT_TRUE(h.app->mainRoad().figureLoading());
    EXPECT_TRUE(h.node("telaCarregar.carregandoModelo").visible());
    // All 54 loads started at once, from the model's folder and the shared background.
    int loads = 0;
    for (auto& path : h.assets.requested())
        loads += (path.starts_with("itens/ladinoF/") && !path.ends_with("/modelo")) || path == "itens/cenario";
    EXPECT_EQ(loads, 54);
    // Lets the deliveries and the slide finish. From here on the figure is complete and the
    // loading indicator must be hidden again.
    h.settle();
    EXPECT_FALSE(h.app->mainRoad().figureLoading());
    EXPECT_FALSE(h.node("telaCarregar.carregandoModelo").visible());
    EXPECT_EQ(h.node("telaModelos").x(), -h.node("telaModelos").width());
    // Each layer in the catalogue must be on the stage, filled, and showing its first variant.
    for (auto& l : catalogue::layers()) {
        auto& d = h.layer(l.layer);
        EXPECT_EQ(d.parent(), &h.node("palco")) << l.id;
        EXPECT_NE(d.content(), nullptr) << l.id;
        EXPECT_EQ(d.variant(), 1) << l.id;
    }
    h.tap("telaCarregar.btnVoltar");
    h.advance(1);
    EXPECT_EQ(h.node("telaModelos").x(), 0);
    h.tap("telaModelos.btnModeloGuerreiroM");
    EXPECT_EQ(h.clip("telaCarregar.modelos").currentFrame(), 1);
}

TEST(MainRoad, NewCharacterWaitsForTheFigureThenOpensTheEditorOnPresetOne)
{
    test::AppHarness h;
    h.tap("telaIniciar");
    h.advance(1);
    // After this tap the assets are still outstanding, which the next steps rely on.
    h.tap("telaModelos.btnModeloMagoM");
    h.layer(LayerId::pele).setScale(0.5); // left by an earlier figure
    h.advance(1);
    // Accepted but postponed: the load screen stays at x 0 until the figure is complete.
    h.tap("telaCarregar.btnNovo");
    EXPECT_EQ(h.node("telaCarregar").x(), 0) << "the editor does not open on a half-loaded figure";
    h.assets.completeAll();
    // A frame of zero length lets the application react to the finished loads without moving any
    // slide. That is why the advertisement screen is still at its left end on the next check.
    h.app->frame(0);
    // Carried out once the last asset arrived.
    EXPECT_EQ(h.node("telaPropaganda").x(), -h.node("telaPropaganda").width());
    h.advance(1);
    EXPECT_EQ(h.node("telaPropaganda").x(), 0);
    EXPECT_EQ(h.node("telaCarregar").x(), -h.node("telaCarregar").width());
    // The 0.5 set earlier must be gone, which shows that preset 1 was applied after the wait and
    // not before it.
    EXPECT_EQ(h.layer(LayerId::pele).scaleX(), 1);
    EXPECT_EQ(h.clip("controles.medida").currentLabel(), "fisico1");
    h.tap("telaPropaganda.btnPropagandaSair");
    h.advance(1);
    EXPECT_EQ(h.node("telaPropaganda").x(), -h.node("telaPropaganda").width());
}

TEST(MainRoad, AChoiceRebuildsTheFigureFreshButKeepsPlacement)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroF);
    auto& cabelo = h.layer(LayerId::cabelo);
    // Variant, tint and position are all changed, so the second choice of the same model shows
    // which are reset and which survive.
    cabelo.setVariant(3);
    cabelo.setTint(catalogue::SubLayer::Cor1, 0x123456);
    cabelo.setPosition(5, 7);
    h.chooseModel(ModelId::GuerreiroF);
    h.settle();
    EXPECT_EQ(cabelo.variant(), 1);
    EXPECT_FALSE(cabelo.hasTint(catalogue::SubLayer::Cor1));
    // The tint is checked on the layer's record and on the freshly loaded content, as the two
    // could disagree.
    EXPECT_EQ(cabelo.subLayer(catalogue::SubLayer::Cor1)->hasTint(), false);
    EXPECT_EQ(cabelo.x(), 5);
    EXPECT_EQ(cabelo.y(), 7);
}

TEST(MainRoad, AMissingAssetLeavesItsLayerEmptyAndTheRestWhole)
{
    test::AppHarness h;
    // Registering a null asset for this one path makes its load come back without content.
    h.assets.provide("itens/magoF/barba", nullptr);
    h.tap("telaIniciar");
    h.advance(1);
    h.tap("telaModelos.btnModeloMagoF");
    // A failed load must still count as finished, or figureLoading would stay true and taps that
    // wait for the figure would never be carried out.
    h.settle();
    EXPECT_FALSE(h.app->mainRoad().figureLoading());
    EXPECT_EQ(h.layer(LayerId::barba).content(), nullptr);
    EXPECT_NE(h.layer(LayerId::bigode).content(), nullptr);
    // Edits of the empty layer are harmless.
    h.layer(LayerId::barba).setVariant(2);
    h.layer(LayerId::barba).setTint(catalogue::SubLayer::Cor1, 0xFF0000);
    // The colour is kept by the layer itself, so it can be read back though there is no content to
    // paint.
    EXPECT_EQ(h.layer(LayerId::barba).tint(catalogue::SubLayer::Cor1), 0xFF0000u);
}

TEST(MainRoad, LeavingTheLoadScreenDropsTheTapThatWaitedForTheFigure)
{
    // New Character or a filled slot tapped while the model's assets arrive, then Back:
    // nothing of the tap happens behind the model screen once they are in, and the next
    // model choice shows the load screen again.
    for (std::string entry : { "telaCarregar.btnNovo", "telaCarregar.btnCarregar1" }) {
        SCOPED_TRACE(entry);
        test::AppHarness h;
        // A hero is saved in slot 1 first, so that the second entry taps a filled slot.
        h.enterEditor(ModelId::MagoF);
        h.saveIn(1);
        h.backToModels();
        // With manual delivery the assets stay outstanding until settle, which leaves room for
        // both taps in between.
        h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
        h.chooseModel(ModelId::MagoF);
        h.advance(1);
        ASSERT_TRUE(h.app->mainRoad().figureLoading());
        h.tap(entry);
        h.tap("telaCarregar.btnVoltar");
        // Empties the list of advertisement requests, so that only requests made after leaving the
        // screen are counted.
        h.ads.takeRequests();
        h.settle();
        EXPECT_EQ(h.node("telaModelos").x(), 0);
        // The load screen remains at 0 beneath the model screen. Had the dropped tap been carried
        // out, it would have slid away to the left.
        EXPECT_EQ(h.node("telaCarregar").x(), 0);
        EXPECT_EQ(h.node("telaPropaganda").x(), -h.node("telaPropaganda").width());
        EXPECT_TRUE(h.ads.requests().empty()) << "no advertisement behind the model screen";
        EXPECT_EQ(h.text("textName"), "Name") << "the slot's hero was not read";

        h.chooseModel(ModelId::GuerreiroF);
        h.settle();
        EXPECT_EQ(h.node("telaCarregar").x(), 0) << "the load screen shows";
        // And a tap made there now goes into the editor as it should.
        h.tap("telaCarregar.btnNovo");
        h.settle();
        EXPECT_EQ(h.node("telaCarregar").x(), -h.node("telaCarregar").width());
    }
}

TEST(MainRoad, OfTwoTapsThatWaitForTheFigureTheLatterEntersTheEditor)
{
    test::AppHarness h;
    h.enterEditor(ModelId::LadinoM);
    // The 1.2 marks the saved hero. Preset 1 would give 1, so the final scale tells which of the
    // two taps took effect.
    h.layer(LayerId::pele).setScale(1.2);
    h.saveIn(2);
    h.backToModels();
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.chooseModel(ModelId::LadinoM);
    h.advance(1);
    // Both taps arrive while the figure is loading. Only one is remembered, and the second
    // replaces the first.
    h.tap("telaCarregar.btnNovo");
    h.tap("telaCarregar.btnCarregar2");
    h.settle();
    // The editor opened, and it did so without the advertisement screen that New Character brings
    // in.
    EXPECT_EQ(h.node("telaCarregar").x(), -h.node("telaCarregar").width());
    EXPECT_EQ(h.node("telaPropaganda").x(), -h.node("telaPropaganda").width()) << "New Character was replaced";
    EXPECT_EQ(h.layer(LayerId::pele).scaleX(), 1.2) << "the slot's hero, not preset 1 over it";
}
