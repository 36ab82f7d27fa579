/*
 * Drives the whole app through a harness with fake ads, browser, stores and log, and checks the
 * menu, the questions and screens it opens, its outside links, the ads around a new character, and
 * the keyboard. Each test starts from a fresh harness, walks to the editor or a screen, taps or
 * presses keys, and lets time pass before it reads anything. Position stands for visibility: a
 * screen at x 0 is in view and at -640 is put away, while the menu itself moves in y. The fakes
 * keep what they were asked until it is taken, so tests empty them just before the step they
 * measure.
 */
#include "../app/AppHarness.h"

#include "settings/Settings.h"

using namespace orv;
using catalogue::ModelId;
using Kind = platform::FakeAdClient::Request::Kind;

namespace {

// Everything that tells an open menu from a closed one, compared in one go. Open is { 0, -120, 0,
// "aparece" }; closed has the menu above the stage by the height of its sheet, and the two buttons
// have traded x: one stands at 0 while the other waits at -120. The comparison is exact, also for
// the doubles, so movements must have ended before the state is read.
struct MenuState {
    double menuY;
    double abrirX;
    double fecharX;
    std::string label;
    friend bool operator==(const MenuState&, const MenuState&) = default;
};

MenuState menuState(test::AppHarness& h)
{
    // Filled by position: the order must follow the fields, and as three of them are doubles a
    // swap would still compile.
    return { h.node("menu").y(), h.node("btnMenuAbrir").x(), h.node("btnMenuFechar").x(), h.clip("menu").currentLabel() };
}

// Keeps the order and number of the requests and drops the rest, so a test can compare a plain
// list. The kinds are copied out, which lets callers pass the temporary that takeRequests returns.
std::vector<Kind> kinds(const std::vector<platform::FakeAdClient::Request>& requests)
{
    std::vector<Kind> out;
    for (auto& r : requests)
        out.push_back(r.kind);
    return out;
}

}

TEST(Menu, OpensAndClosesSharingOnePlaceAndZoomsOut)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoM);
    // Measured rather than written as a number, so the closed position follows the sheet if its
    // height changes.
    const double sheet = h.node("menu.folha").height();
    EXPECT_EQ(menuState(h), (MenuState { -sheet, 0, -120, "some" }));
    h.openGroup("btnRosto");
    h.advance(1);
    // Without this the zoom check after openMenu would pass even if the menu never touched the
    // zoom.
    ASSERT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Cabeca);
    h.openMenu();
    EXPECT_EQ(menuState(h), (MenuState { 0, -120, 0, "aparece" }));
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo) << "opening the menu zooms out";
    h.tap("btnMenuFechar");
    h.advance(1);
    // Compared field by field because the label is not "some" again by rule: the clip need only
    // have left its first frame.
    auto closed = menuState(h);
    EXPECT_EQ(closed.menuY, -sheet);
    EXPECT_EQ(closed.abrirX, 0);
    EXPECT_EQ(closed.fecharX, -120);
    EXPECT_TRUE(h.clip("menu").currentFrame() > 1) << "the menu's clip played on from its open look";
}

TEST(Menu, WhileOpenATapBesideItOnlyClosesIt)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoM);
    h.openMenu();
    // A group button lies beside the menu: the tap closes the menu and opens no group.
    auto& rosto = h.node("menuGrupos.grupos.btnRosto");
    // Names what lies over the button. The stage tap further down goes to the same spot without
    // asking for the button, so whatever is on top gets it.
    auto tapped = ui::tapLikeFinger(h.stage(), rosto);
    EXPECT_EQ(tapped.outcome, ui::FingerTap::Outcome::Covered);
    EXPECT_EQ(tapped.hit, "veuMenu");
    // The middle of the part in view, not of the whole node, keeps the point on the stage when the
    // button is partly cut off. A visible part at x 100 and 40 wide is tapped at x 120.
    engine::Rect shown = ui::visibleArea(h.stage(), rosto);
    h.stage().tap({ shown.x + shown.width / 2, shown.y + shown.height / 2 });
    h.advance(1);
    EXPECT_EQ(h.node("btnMenuAbrir").x(), 0);
    EXPECT_LT(h.node("menu").y(), 0);
    EXPECT_EQ(h.app->openGroupName(), "Nenhum");
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo);
    // Closed, the same tap opens the group.
    h.tap("menuGrupos.grupos.btnRosto");
    // Also shows that the button works, so the "Nenhum" above was the menu's doing.
    EXPECT_EQ(h.app->openGroupName(), "Rosto");
}

TEST(Menu, EachQuestionOpensOverTheEditorAndItsAnswersDoWhatTheySay)
{
    struct Case {
        const char* entry;
        const char* question;
        // Screens in view after Yes.
        std::vector<const char*> shownAfterYes;
        // Whether Yes puts the name field back to "Name"; otherwise the typed "Kael" must survive.
        bool nameReset;
    };
    // The screen lists are checked for presence only: a screen that is not listed may be in view
    // without failing the test.
    const Case cases[] = {
        { "btnNovo", "telaNovo", { "telaModelos", "telaCarregar" }, true },
        { "btnAviso", "telaAviso", { "telaCarregar" }, false },
        { "btnSair", "telaSair", { "telaIniciar", "telaModelos", "telaCarregar" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // A harness for each case, because Yes leaves the editor and may reset the name, which
        // would spoil the start of the next case.
        test::AppHarness h;
        // Has to come before the editor is entered: until the service is ready no banner is asked
        // for, and there would be none for Yes to hide.
        h.adsReady();
        h.enterEditor(ModelId::LadinoM);
        // New Character from the load screen put the banner up.
        h.ads.takeRequests();
        // Differs from the default "Name", or a reset could not be told from a name left alone.
        h.type("textName", "Kael");
        std::string question = c.question;

        // No: the question goes, the figure, the zoom and the closed menu stay.
        h.menuEntry(c.entry);
        EXPECT_EQ(h.node(question).x(), 0);
        EXPECT_EQ(h.clip(question).currentLabel(), "aparece");
        EXPECT_EQ(h.node("btnMenuAbrir").x(), 0) << "the entry closed the menu";
        // Taken while the question is still open, so the comparison after the tap covers what the
        // answer No does to the figure.
        auto figure = h.app->codes().describeFigure();
        h.tap(question + ".btnNao");
        h.advance(1);
        EXPECT_EQ(h.node(question).x(), -640);
        EXPECT_EQ(h.app->codes().describeFigure(), figure);
        EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo);
        EXPECT_EQ(h.node("menu").y(), -h.node("menu.folha").height());
        // Looks without taking. The list was emptied before the name was typed, so opening the
        // question and answering No asked for no ad at all.
        EXPECT_TRUE(h.ads.requests().empty());

        // Yes: the screens of the road come back, the banner goes.
        h.menuEntry(c.entry);
        h.tap(question + ".btnSim");
        h.advance(1);
        EXPECT_EQ(h.node(question).x(), -640);
        for (auto* screen : c.shownAfterYes)
            EXPECT_EQ(h.node(screen).x(), 0) << screen;
        EXPECT_EQ(h.text("textName"), c.nameReset ? "Name" : "Kael");
        // The whole list must match: one HideBanner and nothing else, from the second opening of
        // the question and its Yes.
        EXPECT_EQ(kinds(h.ads.takeRequests()), (std::vector<Kind> { Kind::HideBanner }));
    }
}

// Back on the load screen leads on to the model screen, even when the player came there from the
// editor through the menu.
TEST(Menu, LoadCharacterThenBackLeadsToTheModelScreen)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.menuEntry("btnAviso");
    h.tap("telaAviso.btnSim");
    h.advance(1);
    h.tap("telaCarregar.btnVoltar");
    h.advance(1);
    EXPECT_EQ(h.node("telaModelos").x(), 0);
}

TEST(Menu, TheSaveScreensBackSavesNothing)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.menuEntry("btnSalvar");
    EXPECT_EQ(h.node("telaSalvar").x(), 0);
    h.tap("telaSalvar.btnVoltar");
    h.advance(1);
    EXPECT_EQ(h.node("telaSalvar").x(), -640);
    // Counts from the start of the harness, so neither entering the editor nor opening the save
    // screen may flush a store either.
    EXPECT_TRUE(h.stores.flushes().empty());
}

TEST(Menu, CreditsOpenOverTheMenuAndBackUncoversIt)
{
    test::AppHarness h("pt");
    h.enterEditor(ModelId::MagoF);
    h.openMenu();
    h.tap("menu.btnCreditos");
    h.advance(1);
    EXPECT_EQ(h.node("telaCreditos").x(), 0);
    EXPECT_FALSE(h.text("telaCreditos.txtCreditos").empty());
    h.tap("telaCreditos.btnVoltar");
    h.advance(1);
    EXPECT_EQ(h.node("telaCreditos").x(), -640);
    // The full open state, label included, so Back may not close the menu or leave it halfway.
    EXPECT_EQ(menuState(h), (MenuState { 0, -120, 0, "aparece" }));
}

TEST(Menu, LinksOpenTheirPagesAndLeaveTheMenuOpen)
{
    for (const char* lang : { "en", "pt" }) {
        SCOPED_TRACE(lang);
        // The language is given when the harness is built, hence a new one for each round.
        test::AppHarness h(lang);
        h.enterEditor(ModelId::MagoF);
        h.openMenu();
        // Only the help address depends on the language: "en" gives the host followed by
        // /ajuda_eng.html, "pt" the host followed by /ajuda.html.
        std::string help = std::string(settings::kSiteHost) + (std::string(lang) == "pt" ? "/ajuda.html" : "/ajuda_eng.html");
        const std::pair<const char*, std::string> links[] = {
            { "menu.btnAjuda", help },
            { "menu.btnSite", settings::kSiteHost },
            { "menu.btnFace", settings::kFacebookUrl },
            { "menu.btnInsta", settings::kInstagramUrl },
            { "menu.btnTwitter", settings::kTwitterUrl },
            { "menu.btnYoutube", settings::kYoutubeUrl },
        };
        for (const auto& [button, address] : links) {
            h.tap(button);
            h.advance(0.2);
            // Stops the test here if nothing opened, since front() on an empty list is undefined.
            // Taking the list below brings the count back to 0, so every button is again expected
            // to make it 1.
            ASSERT_EQ(h.browser.opened().size(), 1u) << button;
            EXPECT_EQ(h.browser.takeOpened().front(), address);
            // The loop relies on this too: the next button is tapped without opening the menu
            // again.
            EXPECT_EQ(menuState(h), (MenuState { 0, -120, 0, "aparece" })) << button;
        }
    }
}

TEST(Menu, ThePromotionalScreenComesWithEveryNewCharacterAndItsStoreButtonStaysPut)
{
    test::AppHarness h;
    h.adsReady();
    // Walks the road by hand instead of calling enterEditor, to stop at the tap on btnNovo and see
    // what it brings.
    h.tap("telaIniciar");
    h.advance(1);
    h.chooseModel(ModelId::GuerreiroF);
    h.settle();
    // Drops the requests made on the way, so the list compared below belongs to btnNovo alone.
    h.ads.takeRequests();
    h.tap("telaCarregar.btnNovo");
    h.advance(1);
    // The order counts as well: the banner is asked for before the interstitial.
    EXPECT_EQ(kinds(h.ads.takeRequests()), (std::vector<Kind> { Kind::ShowBanner, Kind::ShowInterstitial }));
    EXPECT_EQ(h.node("telaPropaganda").x(), 0);
    h.tap("telaPropaganda.btnPropaganda");
    h.advance(1);
    EXPECT_EQ(h.browser.takeOpened(), (std::vector<std::string> { settings::kStoreUrl }));
    // The store button opens the page but does not close the card; that takes btnPropagandaSair.
    EXPECT_EQ(h.node("telaPropaganda").x(), 0);
    h.tap("telaPropaganda.btnPropagandaSair");
    h.advance(1);
    EXPECT_EQ(h.node("telaPropaganda").x(), -640);
    // A second new character brings it again.
    h.backToModels();
    h.chooseModel(ModelId::GuerreiroF);
    h.settle();
    h.tap("telaCarregar.btnNovo");
    h.advance(1);
    EXPECT_EQ(h.node("telaPropaganda").x(), 0);
}

TEST(Menu, BeforeTheServiceIsReadyNoAdIsAskedForAndTheDebugLinesAreWritten)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    auto requests = kinds(h.ads.requests());
    // There is no adsReady in this test, so the list holds preparation only, with no ShowBanner or
    // ShowInterstitial in it.
    EXPECT_EQ(requests, (std::vector<Kind> { Kind::Initialise, Kind::Initialise, Kind::CacheInterstitial }));
    auto lines = h.log.lines();
    // Searched for anywhere in the log, so other lines and their order do not matter.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Banner not Ready"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Iters not Ready"), lines.end());
}

TEST(Keys, EscapeGoesBackFromWhateverIsOnTopAndEnterStartsAndAnswersNo)
{
    test::AppHarness h;
    auto key = [&](engine::Key k) {
        h.stage().key({ k, engine::ModNone });
        // Lets movements end first, because shown() wants x to be exactly 0 and would call a
        // screen still sliding in hidden.
        h.settle();
    };
    auto shown = [&](const std::string& screen) { return h.node(screen).x() == 0; };
    // Enter on the start screen starts; Escape on the model screen goes back to it.
    key(engine::Key::Escape);
    EXPECT_TRUE(shown("telaIniciar")) << "nothing to go back to";
    key(engine::Key::Enter);
    EXPECT_FALSE(shown("telaIniciar"));
    key(engine::Key::Escape);
    EXPECT_TRUE(shown("telaIniciar"));
    h.enterEditor(ModelId::MagoM);

    // Each screen the menu opens, and each question, closes with Escape and leaves the
    // editor as it was.
    struct Case {
        const char* entry;
        const char* screen;
    };
    for (auto c : { Case { "btnSalvar", "telaSalvar" }, { "btnCodigo", "telaCodigo" }, { "btnExportar", "telaExportar" },
             { "btnNovo", "telaNovo" }, { "btnAviso", "telaAviso" }, { "btnSair", "telaSair" } }) {
        SCOPED_TRACE(c.screen);
        h.menuEntry(c.entry);
        h.settle();
        ASSERT_TRUE(shown(c.screen));
        key(engine::Key::Escape);
        EXPECT_FALSE(shown(c.screen));
        EXPECT_LT(h.node("menu").y(), 0);
        // Yes on any of the three questions brings telaCarregar into view, so finding it still put
        // away proves that Escape did not answer Yes.
        EXPECT_EQ(h.node("telaCarregar").x(), -640) << "no question answered Yes";
    }
    // Enter on a question answers its highlighted No.
    h.menuEntry("btnSair");
    key(engine::Key::Enter);
    EXPECT_FALSE(shown("telaSair"));
    // Yes to btnSair would have brought the start screen back.
    EXPECT_FALSE(shown("telaIniciar"));

    // Credits over the open menu, then the menu, then the browser, one Escape each.
    h.openMenu();
    h.tap("menu.btnCreditos");
    h.settle();
    key(engine::Key::Escape);
    EXPECT_FALSE(shown("telaCreditos"));
    EXPECT_EQ(h.node("menu").y(), 0) << "the menu beneath stays";
    key(engine::Key::Escape);
    EXPECT_LT(h.node("menu").y(), 0);
    h.openGroup("btnRosto");
    h.settle();
    key(engine::Key::Escape);
    // With no menu or screen on top, Escape closes the open group and undoes the zoom that the
    // group brought.
    EXPECT_EQ(h.app->state().menuLocal, 0);
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo);
    // The clean view, and the promotional card.
    h.tap("controles.btnPrint");
    key(engine::Key::Escape);
    // Put away at 900, unlike the screens at -640, so its position is compared directly.
    EXPECT_EQ(h.node("protecao").x(), 900);
    h.backToModels();
    h.chooseModel(ModelId::MagoF);
    h.settle();
    h.tap("telaCarregar.btnNovo");
    h.settle();
    ASSERT_TRUE(shown("telaPropaganda"));
    key(engine::Key::Escape);
    EXPECT_FALSE(shown("telaPropaganda"));
}
