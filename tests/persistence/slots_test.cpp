/*
 * Follows saved characters through the app's own screens: saving, listing, loading, undoing, and
 * what the user is told when storage fails. A test types a name, saves by slot number, then
 * compares the buttons of both lists, the value in the fake store and the text of the notice. The
 * store tells its present value apart from the durable one on disk, and several tests rest on that
 * difference. Each harness has stores of its own, so where a second one plays a later run or
 * another copy of the app, the test carries the code across by hand.
 */
#include "../app/AppHarness.h"

#include "persistence/CharacterCode.h"
#include "ui/Notice.h"

using namespace orv;
using catalogue::LayerId;
using catalogue::ModelId;
using catalogue::SubLayer;

namespace {

// What a slot's button shows: frame 1 with "-----" is an empty slot, frame 2 with the character's
// name a filled one. Comparing both at once catches a label that changed without its frame, or the
// reverse.
struct SlotLook {
    int frame;
    std::string label;
    friend bool operator==(const SlotLook&, const SlotLook&) = default;
};

SlotLook loadSlot(test::AppHarness& h, int n)
{
    std::string path = "telaCarregar.btnCarregar" + std::to_string(n);
    return { h.clip(path).currentFrame(), h.text(path + ".labelBotao") };
}

// The two lists have separate buttons for the same slot, so tests read both to see that they
// agree.
SlotLook saveSlot(test::AppHarness& h, int n)
{
    std::string path = "telaSalvar.btnSalvar" + std::to_string(n);
    return { h.clip(path).currentFrame(), h.text(path + ".labelBotao") };
}

// The reference cast throws if the node is no Notice, so a wrong scene fails the test at once.
const ui::Notice& notice(test::AppHarness& h) { return dynamic_cast<const ui::Notice&>(h.node("mensagem")); }

// From the editor to the load screen, as the menu's Load Character answered Yes goes.
void toLoadScreen(test::AppHarness& h)
{
    h.menuEntry("btnAviso");
    h.tap("telaAviso.btnSim");
    // Gives the slide time to end, so that the load screen stands in place before a test taps it
    // or reads its position.
    h.advance(1);
}

}

TEST(Slots, FirstRunListsTwentyEmptySlotsThatDoNothing)
{
    test::AppHarness h;
    h.tap("telaIniciar");
    h.advance(1);
    h.chooseModel(ModelId::LadinoM);
    h.settle();
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(loadSlot(h, n), (SlotLook { 1, "-----" })) << n;
        EXPECT_EQ(saveSlot(h, n), (SlotLook { 1, "-----" })) << n;
    }
    h.tap("telaCarregar.btnCarregar4");
    h.advance(1);
    // A load slides this screen out to -640, so 0 means that it never moved.
    EXPECT_EQ(h.node("telaCarregar").x(), 0) << "an empty slot loads nothing";
}

TEST(Slots, ASavedCharacterIsListedUnderItsModelOnly)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.type("textName", "Bob");
    h.saveIn(3);
    EXPECT_EQ(h.node("telaSalvar").x(), -640) << "the save screen slides out";
    EXPECT_EQ(loadSlot(h, 3), (SlotLook { 2, "Bob" }));
    EXPECT_EQ(saveSlot(h, 3), (SlotLook { 2, "Bob" }));
    // Reads what reached the disk, not just the store's present value, so a save that was never
    // flushed fails here.
    auto stored = h.stores.store("slotMagoF3").durable("savedScore");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->starts_with("Bob,magoF,1,0,"));
    // 439 commas separate 440 fields, empty ones included. The typed name has no comma that could
    // add to the count.
    EXPECT_EQ(std::count(stored->begin(), stored->end(), ','), 439);

    // The store's name carries both model and number, as in slotMagoF3, so slot 3 of another model
    // is a different store and must look empty.
    h.chooseModel(ModelId::LadinoM);
    h.settle();
    EXPECT_EQ(loadSlot(h, 3), (SlotLook { 1, "-----" }));
    EXPECT_EQ(saveSlot(h, 3), (SlotLook { 1, "-----" }));
    h.chooseModel(ModelId::MagoF);
    h.settle();
    EXPECT_EQ(loadSlot(h, 3), (SlotLook { 2, "Bob" }));

    // Saving over it replaces the code and the label at once.
    h.tap("telaCarregar.btnNovo");
    h.settle();
    h.tap("telaPropaganda.btnPropagandaSair");
    h.settle();
    h.type("textName", "Ann");
    h.saveIn(3);
    EXPECT_EQ(saveSlot(h, 3), (SlotLook { 2, "Ann" }));
    EXPECT_TRUE(h.stores.store("slotMagoF3").durable("savedScore")->starts_with("Ann,magoF,"));
}

TEST(Slots, ALoadedSlotRestoresTheFigureAndOpensTheEditor)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroF);
    h.adsReady();
    h.type("textName", "Lyra");
    h.openGroup("btnCabelo");
    h.settle();
    // The grid counts from 0 and variants from 1: index 3 is the variant 4 checked after the load.
    h.grid().setSelectedIndex(3);
    h.stage().tapNode(h.grid());
    h.pick(1, 0x654321);
    h.tap("controles.btnFisico3");
    h.menuEntry("btnSalvar");
    h.tap("telaSalvar.btnSalvar7");
    // As the menu left it: zoomed out to the whole body.
    auto saved = h.app->codes().describeFigure();
    h.advance(1);

    // Another look (the name is typed in the whole-body view), then the slot again.
    h.tap("btnItens");
    h.advance(1);
    h.type("textName", "Other");
    h.openGroup("btnCabelo");
    h.settle();
    h.grid().setSelectedIndex(1);
    h.stage().tapNode(h.grid());
    h.tap("controles.btnFisico1");
    toLoadScreen(h);
    // Empties the list of ad requests, so that those read at the end come from the load alone.
    h.ads.takeRequests();
    h.tap("telaCarregar.btnCarregar7");
    // Taken before time advances: the figure is restored by the tap itself, and only the slide to
    // the editor needs the time after it.
    auto restored = h.app->codes().describeFigure();
    EXPECT_EQ(restored, saved);
    EXPECT_EQ(h.text("textName"), "Lyra");
    h.advance(1);
    EXPECT_EQ(h.node("telaCarregar").x(), -640) << "the editor shows";
    EXPECT_FALSE(h.layer(LayerId::rosto).hasTint(SubLayer::Cor1)) << "an untinted part stays untinted";
    EXPECT_EQ(h.layer(LayerId::cabelo).variant(), 4);
    auto requests = h.ads.takeRequests();
    // The size is asserted because the next lines index both entries; the order counts too, banner
    // before interstitial.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, platform::FakeAdClient::Request::Kind::ShowBanner);
    EXPECT_EQ(requests[1].kind, platform::FakeAdClient::Request::Kind::ShowInterstitial);
}

TEST(Slots, AnEmptyNameIsSavedAndLoadedEmpty)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoM);
    h.type("textName", "");
    h.saveIn(1);
    // The label is empty but the frame is 2: a nameless character still fills its slot, and
    // "-----" is kept for an empty one.
    EXPECT_EQ(saveSlot(h, 1), (SlotLook { 2, "" }));
    // Another name goes into the field first, so an empty field at the end can only have come from
    // the slot.
    h.type("textName", "Zed");
    toLoadScreen(h);
    h.tap("telaCarregar.btnCarregar1");
    h.advance(1);
    EXPECT_EQ(h.text("textName"), "");
}

TEST(Slots, ASaveThatDoesNotReachTheDiskLeavesTheSlotAsItWasAndSaysSo)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.type("textName", "Bob");
    h.saveIn(2);
    // From here on each flush fails, while Bob from the first save is already on disk.
    h.stores.setFlushOutcome(platform::FakeStoreProvider::FlushOutcome::Fail);
    h.type("textName", "Ann");
    h.saveIn(2);
    EXPECT_EQ(saveSlot(h, 2), (SlotLook { 2, "Bob" }));
    // After the failure the store's present value has to match the disk again. Were Ann left in
    // it, the list could show her, or a later flush could write a save the user was told had
    // failed.
    EXPECT_EQ(*h.stores.store("slotMagoF2").get("savedScore"), *h.stores.store("slotMagoF2").durable("savedScore"));
    EXPECT_TRUE(notice(h).showing());
    EXPECT_EQ(notice(h).text(), "Could not save the character.");
    // An empty slot stays empty.
    h.saveIn(5);
    EXPECT_EQ(saveSlot(h, 5), (SlotLook { 1, "-----" }));
    // Looks at the present value, not the durable one: nothing of the failed save may stay behind
    // in memory either.
    EXPECT_FALSE(h.stores.store("slotMagoF5").get("savedScore"));
}

TEST(Slots, AStoredCodeThatCannotBeReadKeepsTheLoadScreen)
{
    test::AppHarness h("pt");
    // Put in place before the model is chosen, so the code is there when the slots are first
    // listed.
    h.stores.store("slotLadinoF4").preload("savedScore", "Bob,ladinoF,1,0,,,,,,,broken");
    h.tap("telaIniciar");
    h.advance(1);
    h.chooseModel(ModelId::LadinoF);
    h.settle();
    // The list needs only the name before the first comma, so the slot shows as filled although
    // the code as a whole cannot be read.
    EXPECT_EQ(loadSlot(h, 4), (SlotLook { 2, "Bob" }));
    auto before = h.app->codes().describeFigure();
    h.tap("telaCarregar.btnCarregar4");
    h.advance(1);
    EXPECT_EQ(h.node("telaCarregar").x(), 0);
    EXPECT_EQ(notice(h).text(), "Não foi possível ler este espaço.");
    // A refused code must leave the figure untouched, with no fields applied before the broken one
    // was met.
    EXPECT_EQ(h.app->codes().describeFigure(), before);
}

TEST(Slots, AfterARestartTheSavedSlotsAreThere)
{
    test::AppHarness first;
    first.enterEditor(ModelId::MagoF);
    first.type("textName", "Bob");
    first.saveIn(3);
    auto code = *first.stores.store("slotMagoF3").durable("savedScore");

    // A fresh harness starts with empty stores, so just the durable code is handed over, as a
    // restart would find it.
    test::AppHarness second;
    second.stores.store("slotMagoF3").preload("savedScore", code);
    second.tap("telaIniciar");
    second.advance(1);
    second.chooseModel(ModelId::MagoF);
    second.settle();
    EXPECT_EQ(loadSlot(second, 3), (SlotLook { 2, "Bob" }));
}

TEST(Slots, WhileAnotherCopyHoldsTheSavesASaveSaysSoAndWritesNothingUntilItLetsGo)
{
    test::AppHarness h;
    h.stores.setSaveAccess(platform::SaveAccess::HeldElsewhere);
    // The flush fails as well, yet the notice below names the other copy and not the plain
    // failure: the reason for it has to be told, not just the outcome.
    h.stores.setFlushOutcome(platform::FakeStoreProvider::FlushOutcome::Fail);
    h.enterEditor(ModelId::MagoF);
    h.saveIn(6);
    EXPECT_EQ(saveSlot(h, 6), (SlotLook { 1, "-----" }));
    EXPECT_EQ(h.stores.store("slotMagoF6").durable("savedScore"), std::nullopt);
    EXPECT_EQ(notice(h).text(), "Saving is unavailable while another copy of the app is open.");

    // Each save tries again: once the other copy has let go, saving works.
    h.stores.setSaveAccess(platform::SaveAccess::Available);
    h.stores.setFlushOutcome(platform::FakeStoreProvider::FlushOutcome::Succeed);
    h.saveIn(6);
    EXPECT_EQ(saveSlot(h, 6).frame, 2);
    EXPECT_TRUE(h.stores.store("slotMagoF6").durable("savedScore"));
}

TEST(Slots, HostileNamesAreSavedAndListedSafely)
{
    struct Case {
        const char* what;
        std::string typed;
    };
    // The lengths given to some strings are needed: built from the bare literal, the NUL case
    // would stop at its third character instead of holding all 8 bytes.
    const Case cases[] = {
        { "path climbing", "../../etc/passwd" },
        { "separators", "a/b\\c:d" },
        { "control characters", std::string("a\x01\x1b[31mb\x7f", 9) },
        { "a right-to-left mark", "\u202egpj.exe" },
        { "reserved device names", "CON" },
        { "10,000 characters", std::string(10000, 'x') },
        { "emoji", "\U0001F9D9 Mage \U0001F525" },
        { "invalid UTF-8", std::string("bad\xff\xfe\xc3name", 10) },
        { "a NUL", std::string("nul\0name", 8) },
    };
    test::AppHarness h;
    h.enterEditor(ModelId::MagoM);
    int slot = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.type("textName", c.typed);
        // The field may change what was typed, so the name is read back from it; the label, the
        // code and the other list are held against that, not against the input.
        std::string name = h.text("textName");
        h.saveIn(slot);
        auto label = saveSlot(h, slot).label;
        // The label is the name as the field took it: valid UTF-8 of at most 24 characters,
        // no control character, and the saved code reads back to it.
        EXPECT_EQ(label, name);
        // UTF-8 takes at most four bytes a character, so 24 characters come to 96 bytes at the
        // most.
        EXPECT_LE(label.size(), 24u * 4);
        // Unsigned, because where plain char is signed the bytes of accented letters and emoji
        // would be negative and pass for control characters below 0x20.
        for (unsigned char ch : label)
            EXPECT_FALSE(ch < 0x20 || ch == 0x7f) << int(ch);
        EXPECT_EQ(loadSlot(h, slot).label, name);
        auto code = h.stores.store("slotMagoM" + std::to_string(slot)).durable("savedScore");
        ASSERT_TRUE(code);
        auto reading = persistence::readCode(*code, catalogue::frameCounts(h.app->figure()));
        EXPECT_EQ(reading.outcome, persistence::CodeOutcome::Read);
        EXPECT_EQ(reading.figure.name, name);
        ++slot;
    }
}

TEST(Slots, ASaveOverAHeroSaysWhoseSlotItTookAndCanBeTakenBack)
{
    for (const char* language : { "en", "pt" }) {
        test::AppHarness h(language);
        bool pt = std::string(language) == "pt";
        h.enterEditor(ModelId::MagoF);
        h.type("textName", "Kestrel");
        h.saveIn(3);
        EXPECT_EQ(notice(h).text(), pt ? "Salvo no espaço 3" : "Saved in slot 3");
        EXPECT_FALSE(h.node("mensagem.acao").visible()) << "a first save has nothing to take back";
        // The whole code is kept, not just the name, so the undo is held to bringing back each
        // field.
        auto kestrel = *h.stores.store("slotMagoF3").durable("savedScore");

        h.type("textName", "Lark");
        h.tap("controles.btnFisico2");
        h.saveIn(3);
        EXPECT_EQ(notice(h).text(), pt ? "Salvo sobre Kestrel" : "Saved over Kestrel");
        EXPECT_EQ(loadSlot(h, 3), (SlotLook { 2, "Lark" }));
        EXPECT_EQ(h.text("mensagem.acao.label"), pt ? "Desfazer" : "Undo");
        ASSERT_TRUE(h.tap("mensagem.acao"));
        EXPECT_EQ(h.stores.store("slotMagoF3").durable("savedScore"), kestrel) << "the old code is back on disk";
        EXPECT_EQ(loadSlot(h, 3), (SlotLook { 2, "Kestrel" }));
        EXPECT_EQ(saveSlot(h, 3), (SlotLook { 2, "Kestrel" }));
        EXPECT_FALSE(notice(h).showing());
        EXPECT_EQ(h.text("textName"), "Lark") << "the figure in the editor stays as it is";
    }
}

TEST(Slots, TheUndoOfASaveOverLastsAFewSecondsAndTakesBackOnlyItsOwnSave)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.type("textName", "Kestrel");
    h.saveIn(5);
    h.type("textName", "Lark");
    h.saveIn(5);
    // Just past the notice's time, so the undo must be gone while the save it belonged to stays.
    h.advance(ui::Notice::kActionSeconds + 0.1);
    EXPECT_FALSE(notice(h).showing());
    EXPECT_FALSE(h.node("mensagem").tappable()) << "the undo went with its notice";
    EXPECT_EQ(loadSlot(h, 5), (SlotLook { 2, "Lark" }));

    // Saved over twice: the first notice's undo went with it, and the second one's puts
    // back what it replaced.
    h.type("textName", "Wren");
    h.saveIn(5);
    h.type("textName", "Finch");
    h.saveIn(5);
    // The slot went from Lark to Wren to Finch. One undo gives Wren, the character that the last
    // save replaced, and not Lark.
    ASSERT_TRUE(h.tap("mensagem.acao"));
    EXPECT_EQ(loadSlot(h, 5), (SlotLook { 2, "Wren" }));
}

TEST(Slots, ASlotAnotherCopySavedInSinceTheListShowedItIsNotOverwritten)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.type("textName", "A2");
    // Opens the list without saving: this is the moment this copy sees slot 2 as empty, and the
    // later tap rests on what was seen.
    h.menuEntry("btnSalvar");
    EXPECT_EQ(saveSlot(h, 2), (SlotLook { 1, "-----" }));
    // Another copy saves there while this one shows the slot empty.
    test::AppHarness other;
    other.enterEditor(ModelId::MagoF);
    other.type("textName", "B2");
    other.saveIn(2);
    std::string b2 = *other.stores.store("slotMagoF2").durable("savedScore");
    // The other harness served only to make a valid code. This puts it on the first one's disk
    // without telling its app, so its list is out of date when the slot is tapped.
    h.stores.store("slotMagoF2").writeElsewhere("savedScore", b2);

    h.tap("telaSalvar.btnSalvar2");
    h.advance(1);
    EXPECT_EQ(h.stores.store("slotMagoF2").durable("savedScore"), b2) << "B2 is not lost";
    EXPECT_EQ(saveSlot(h, 2), (SlotLook { 2, "B2" })) << "the lists show what the other copy saved";
    EXPECT_EQ(loadSlot(h, 2), (SlotLook { 2, "B2" }));
    EXPECT_EQ(notice(h).text(), "Another copy of the app changed this slot. Nothing was overwritten: the lists show it now.");

    // Seen now: saving over it is this copy's choice, with its undo.
    h.saveIn(2);
    EXPECT_EQ(notice(h).text(), "Saved over B2");
    EXPECT_EQ(saveSlot(h, 2), (SlotLook { 2, "A2" }));
}

TEST(Slots, TheListsShowAnotherCopysSavesWhenTheWindowComesBack)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.type("textName", "Kestrel");
    h.saveIn(1);
    auto code = *h.stores.store("slotMagoF1").durable("savedScore");
    // Everything from the first comma on is kept, so "Kestrel,magoF,..." becomes "Rook,magoF,...",
    // a readable code under another name.
    h.stores.store("slotMagoF5").writeElsewhere("savedScore", "Rook" + code.substr(code.find(',')));
    // Still empty: a write from elsewhere is not noticed by itself, which shows that the focus
    // below is what refreshes the lists.
    EXPECT_EQ(loadSlot(h, 5), (SlotLook { 1, "-----" }));
    h.app->windowFocused();
    EXPECT_EQ(loadSlot(h, 5), (SlotLook { 2, "Rook" }));
    EXPECT_EQ(saveSlot(h, 5), (SlotLook { 2, "Rook" }));
}

TEST(Slots, SavesThatCouldNotBeReadAtStartAreToldOf)
{
    test::AppHarness h;
    EXPECT_FALSE(notice(h).showing());
    // Set before the restart, since the notice is raised while the app starts.
    h.stores.setStartedAfresh(true);
    h.restart(test::AppHarness::End::Kill);
    EXPECT_TRUE(notice(h).showing());
    EXPECT_EQ(notice(h).text(), "The saved characters could not be read. The damaged file was kept aside.");
}

TEST(Slots, TheListsOpenAtTheirTopOrAtTheSlotSavedLast)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    auto& loadList = dynamic_cast<ui::ScrollPane&>(h.node("telaCarregar.scrollResize.scrollModelos"));
    auto& saveList = dynamic_cast<ui::ScrollPane&>(h.node("telaSalvar.scrollResize.scrollModelos"));
    // Left scrolled to its end, the load list opens at its top the next time.
    toLoadScreen(h);
    loadList.setScrollPosition({ 0, 1e6 });
    // Makes sure that the list did scroll; otherwise finding it at 0 later would prove nothing.
    ASSERT_GT(loadList.scrollPosition().y, 0);
    h.tap("telaCarregar.btnNovo");
    h.settle();
    h.tap("telaPropaganda.btnPropagandaSair");
    h.advance(1);
    toLoadScreen(h);
    EXPECT_EQ(loadList.scrollPosition().y, 0);
    h.tap("telaCarregar.btnNovo");
    h.settle();
    h.tap("telaPropaganda.btnPropagandaSair");
    h.advance(1);

    // After a save in slot 15 both lists open there.
    h.menuEntry("btnSalvar");
    // Scrolls the save list down so that the button of slot 15 can be reached by a tap.
    saveList.setScrollPosition({ 0, 1e6 });
    h.tap("telaSalvar.btnSalvar15");
    h.advance(1);
    toLoadScreen(h);
    double slot15 = h.node("telaCarregar.btnCarregar15").y();
    // The list opens 8 units above the slot, but no further than it can scroll. With a slot at 600
    // and a limit of 700 that gives 592; with a limit of 500 it gives 500.
    EXPECT_NEAR(loadList.scrollPosition().y, std::min(slot15 - 8, loadList.maxScroll().height), 1e-9);
    EXPECT_GT(loadList.scrollPosition().y, 0);
    auto& button = h.node("telaCarregar.btnCarregar15");
    // Both heights are measured on the stage, after scaling: the visible part equals the whole
    // button only if nothing cuts it off.
    EXPECT_NEAR(ui::visibleArea(h.stage(), button).height, button.worldTransform().mapRect(button.localBounds()).height, 1e-6)
        << "wholly in view";
}
