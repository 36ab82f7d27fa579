/*
 * Drives the code screen through the whole app: opening it writes the figure's code into the text
 * area, Copy and Paste trade that text with the clipboard, and Use Code reads it back and dresses
 * the figure. Most checks compare the figure's description or code before and after. A code of
 * another model needs that model's assets first, so several tests hold the asset loader on manual
 * delivery and act while the figure is half built: Back, save, export, undo or a second opening.
 * Codes from elsewhere come from a second harness with an app and clipboard of its own.
 */
#include "../app/AppHarness.h"

#include "persistence/CharacterCode.h"
#include "ui/Notice.h"
#include "ui/TextArea.h"

#include <algorithm>

using namespace orv;
using catalogue::LayerId;
using catalogue::ModelId;
using catalogue::SubLayer;

namespace {

// The cast to a reference throws if the node is of another type, so a changed screen fails the
// test here instead of yielding a null pointer.
ui::TextArea& area(test::AppHarness& h) { return dynamic_cast<ui::TextArea&>(h.node("telaCodigo.imputCodigo")); }
// The screen rests at x 0 when open, so one still sliding does not count; tests advance the clock
// after Back before they ask.
bool codeScreenOpen(test::AppHarness& h) { return h.node("telaCodigo").x() == 0; }

// Changes the figure through the editor's own controls, so that a later comparison is not between
// two bare figures. The app must already be in the editor, and the settle lets the group finish
// opening before its grid is used.
void dressSomething(test::AppHarness& h)
{
    h.openGroup("btnCamisa");
    h.settle();
    h.grid().setSelectedIndex(2);
    h.stage().tapNode(h.grid());
    h.pick(2, 0x3366CC);
    h.tap("controles.btnFisico2");
}

// A code of the female rogue, well formed, whose shirt variant lies past the frames her
// model's asset has: read on another model, it is refused once her figure is in.
std::string refusedCodeOfAnotherModel()
{
    test::AppHarness source;
    source.enterEditor(ModelId::LadinoF);
    auto description = source.app->codes().describeFigure();
    // This one value is all that differs from a valid code, so the text still parses and the
    // refusal has to come from the frame check.
    description.layer(LayerId::camisa).variant = 999;
    return persistence::writeCode(description);
}

}

TEST(CodeScreen, OpeningShowsTheFiguresCodeAndCopyPutsItOnTheClipboard)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    dressSomething(h);
    h.menuEntry("btnCodigo");
    EXPECT_TRUE(codeScreenOpen(h));
    EXPECT_EQ(h.clip("telaCodigo").currentLabel(), "aparece");
    EXPECT_EQ(h.node("menu").y(), -h.node("menu.folha").height()) << "the menu closed";
    std::string code = area(h).text();
    EXPECT_EQ(code, h.text("textSaveCode"));
    // A code has 440 fields, which makes 439 separators however many of the fields are empty.
    EXPECT_EQ(std::count(code.begin(), code.end(), ','), 439);
    // After the name and the model come the stage's scale and x, 1 and 0 at rest; fields 4 to 9
    // are empty and the layers start at field 10.
    EXPECT_TRUE(code.starts_with("Name,guerreiroM,1,0,,,,,,,"));
    h.tap("telaCodigo.btnCopiarCodigo");
    EXPECT_EQ(h.clipboard.contents(), code);
    EXPECT_EQ(h.notice().text(), "Copied");
    // The notice leaves the screen's instruction in view.
    auto& instruction = h.node("telaCodigo.instrucoes");
    auto& pill = h.notice();
    // The notice and the instruction have their own local coordinates, so both rectangles are
    // mapped to the world before they are compared.
    engine::Rect said = pill.worldTransform().mapRect(pill.localBounds());
    engine::Rect line = instruction.worldTransform().mapRect(instruction.localBounds());
    EXPECT_FALSE(said.intersects(line)) << "notice " << said.y << ".." << said.bottom() << ", instruction " << line.y << ".." << line.bottom();
    // Back leaves the figure alone; a later opening shows the code again, not an edit.
    area(h).setText("edited");
    auto before = h.app->codes().describeFigure();
    h.tap("telaCodigo.btnVoltar");
    h.advance(1);
    EXPECT_FALSE(codeScreenOpen(h));
    EXPECT_EQ(h.app->codes().describeFigure(), before);
    h.menuEntry("btnCodigo");
    EXPECT_EQ(area(h).text(), code);
}

TEST(CodeScreen, UsingTheFiguresOwnCodeKeepsItWhole)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    dressSomething(h);
    h.menuEntry("btnCodigo");
    auto before = h.app->codes().describeFigure();
    h.tap("telaCodigo.btnUsarCodigo");
    h.advance(1);
    EXPECT_FALSE(codeScreenOpen(h));
    EXPECT_EQ(h.app->codes().describeFigure(), before);
    // An empty colour field has to be read as no tint; read as the number 0 it would be black.
    EXPECT_FALSE(h.layer(LayerId::pele).hasTint(SubLayer::Cor1)) << "a part never tinted is not turned black";
}

TEST(CodeScreen, PasteTakesTheClipboardsTextAndAPastedCodeDressesTheFigure)
{
    test::AppHarness source;
    source.enterEditor(ModelId::MagoF);
    dressSomething(source);
    source.type("textName", "Ayla");
    source.menuEntry("btnCodigo");
    source.tap("telaCodigo.btnCopiarCodigo");
    std::string code = source.clipboard.contents();
    auto wanted = source.app->codes().describeFigure();

    // The second app's clipboard is still empty here, since the copy went to the source's own,
    // which is what lets the first Paste below test the empty case.
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.menuEntry("btnCodigo");
    std::string own = area(h).text();
    h.tap("telaCodigo.btnColarCodigo");
    EXPECT_EQ(area(h).text(), own) << "an empty clipboard changes nothing";
    h.clipboard.put(code);
    h.tap("telaCodigo.btnColarCodigo");
    EXPECT_EQ(area(h).text(), code);
    h.tap("telaCodigo.btnUsarCodigo");
    h.advance(1);
    EXPECT_FALSE(codeScreenOpen(h));
    EXPECT_EQ(h.text("textName"), "Ayla");
    EXPECT_EQ(h.app->codes().describeFigure(), wanted);
}

TEST(CodeScreen, TextThatIsNotACodeKeepsTheScreenOpenAndSaysSo)
{
    struct Case {
        const char* text;
        // Also says whether the alert is expected: blank text closes the screen without a word,
        // while text that fails to read keeps it open with a notice. In all the cases the figure
        // stays as it was.
        bool staysOpen;
    };
    // The last case names the editor's own model but has 4 fields where a code has 440, so a known
    // model is not enough.
    const Case cases[] = {
        { "", false },
        { "   ", false },
        { "hello", true },
        { "Bob,nenhum", true },
        { "Bob,magoF,1,0", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new app for each case, so that a notice left showing by one cannot satisfy the next.
        test::AppHarness h;
        h.enterEditor(ModelId::MagoF);
        h.menuEntry("btnCodigo");
        auto before = h.app->codes().describeFigure();
        area(h).setText(c.text);
        h.tap("telaCodigo.btnUsarCodigo");
        h.advance(1);
        EXPECT_EQ(codeScreenOpen(h), c.staysOpen);
        auto& notice = dynamic_cast<ui::Notice&>(h.node("mensagem"));
        EXPECT_EQ(notice.showing(), c.staysOpen);
        if (c.staysOpen) {
            EXPECT_EQ(notice.text(), "This is not a valid character code.");
            EXPECT_EQ(notice.tone(), ui::Notice::Tone::Alert);
        }
        EXPECT_EQ(h.app->codes().describeFigure(), before);
        EXPECT_EQ(h.app->state().modeloTipo, "magoF");
    }
}

TEST(CodeScreen, ACodeOfAnotherModelBuildsThatModelsFigureFirst)
{
    test::AppHarness source;
    source.enterEditor(ModelId::LadinoF);
    dressSomething(source);
    source.menuEntry("btnCodigo");
    std::string code = source.text("telaCodigo.imputCodigo");
    auto wanted = source.app->codes().describeFigure();

    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    // Set after the editor is entered, so the first figure is complete and it is the new model's
    // assets that wait for completeAll.
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.menuEntry("btnCodigo");
    area(h).setText(code);
    h.tap("telaCodigo.btnUsarCodigo");
    // The model changes as soon as the code is used, but the screen closes once the assets are in
    // and the figure is dressed.
    EXPECT_EQ(h.app->state().modeloTipo, "ladinoF");
    EXPECT_TRUE(codeScreenOpen(h)) << "the screen waits for the figure";
    h.assets.completeAll();
    h.advance(1);
    EXPECT_FALSE(codeScreenOpen(h));
    // The ladinoF order: the left item lies behind everything but the background.
    auto& palco = h.node("palco");
    std::vector<LayerId> stack;
    for (auto& child : palco.children()) {
        // The stage may hold other nodes too, so the layers alone are gathered, in drawing order
        // from back to front; index 0 is the background.
        if (auto* d = dynamic_cast<catalogue::Desenho*>(child.get()))
            stack.push_back(d->layerId());
    }
    ASSERT_EQ(stack.size(), 54u);
    EXPECT_EQ(stack[1], LayerId::iteme);
    EXPECT_EQ(h.app->codes().describeFigure(), wanted);
    // A later save goes into the model's own slots.
    h.saveIn(1);
    EXPECT_TRUE(h.stores.store("slotLadinoF1").durable("savedScore").has_value());
}

TEST(CodeScreen, ACodeOfAnotherModelRefusedOnItsFramesGivesTheFigureBackAsItWas)
{
    // The shirt's frame count is known once the other model's asset has arrived, so the refusal
    // comes after the model was changed, and the old figure has to be rebuilt with its model, its
    // dress and its state.
    const std::string code = refusedCodeOfAnotherModel();

    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    dressSomething(h);
    h.menuEntry("btnCodigo");
    auto before = h.app->codes().describeFigure();
    area(h).setText(code);
    h.tap("telaCodigo.btnUsarCodigo");
    h.settle();
    EXPECT_TRUE(codeScreenOpen(h));
    EXPECT_EQ(dynamic_cast<ui::Notice&>(h.node("mensagem")).text(), "This is not a valid character code.");
    EXPECT_EQ(h.app->state().modeloTipo, "guerreiroM");
    EXPECT_EQ(h.app->figure().model(), ModelId::GuerreiroM);
    EXPECT_EQ(h.app->codes().describeFigure(), before);
}

// A paste far longer than any hero's code is refused whole, by the Paste button and by
// Ctrl+V in the text area alike: the text stays as it was and the user is told why.
TEST(CodeScreen, APasteTooLongForACodeSaysSoAndKeepsTheText)
{
    struct Case {
        const char* what;
        std::string pasted;
        bool fits;
    };
    const Case cases[] = {
        { "ten megabytes", std::string(10u << 20, '7'), false },
        { "one character over the cap", std::string(persistence::kMaxCodeText + 1, '7'), false },
        { "the cap itself", std::string(persistence::kMaxCodeText, '7'), true },
    };
    for (const auto& c : cases) {
        for (bool byKey : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (byKey ? ", Ctrl+V" : ", the Paste button"));
            test::AppHarness h;
            h.enterEditor(ModelId::MagoF);
            h.menuEntry("btnCodigo");
            // With the area emptied first, a refused paste leaves a length of 0 and an accepted
            // one exactly the pasted length, so the size tells them apart.
            area(h).setText("");
            h.clipboard.put(c.pasted);
            if (byKey) {
                h.stage().setFocus(&area(h));
                engine::KeyEvent key { engine::Key::V, engine::ModCtrl };
                // The key goes straight to the text area, whose own paste has to apply the same
                // cap and raise the same notice as the button.
                area(h).handleKey(key);
            } else {
                h.tap("telaCodigo.btnColarCodigo");
            }
            auto& notice = dynamic_cast<ui::Notice&>(h.node("mensagem"));
            EXPECT_EQ(area(h).text().size(), c.fits ? c.pasted.size() : 0u);
            EXPECT_EQ(notice.showing(), !c.fits);
            if (!c.fits) {
                EXPECT_EQ(notice.text(), "This text is too long to be a character code.");
            }
        }
    }
}

TEST(CodeScreen, ACodesNameComesBackExactly)
{
    // The name field's typing limit and its cleaning of typed text are not a code's: its name
    // is set unchanged, written unchanged, and undo and redo keep it so.
    test::AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.menuEntry("btnCodigo");
    std::string own = area(h).text();
    h.tap("telaCodigo.btnVoltar");
    h.advance(1);
    // The last name is UTF-8 written as bytes and ends in two spaces, which must not be trimmed.
    // Its literal is split after \x91 because the a of "and" would otherwise be taken as one more
    // hex digit.
    for (std::string name : { "Sir Aldric Wyndhammer of the Northern Reach", "Tab\there", "\xc3\x91" "and\xc3\xba \xe2\x9c\xa8  " }) {
        SCOPED_TRACE(name);
        h.menuEntry("btnCodigo");
        // The text from the first comma on is the figure's own code, so the name is the one field
        // that changes.
        area(h).setText(name + own.substr(own.find(',')));
        h.tap("telaCodigo.btnUsarCodigo");
        h.advance(1);
        ASSERT_FALSE(codeScreenOpen(h));
        EXPECT_EQ(h.text("textName"), name);
        EXPECT_TRUE(h.app->codes().code().starts_with(name + ",magoF,"));
        ASSERT_TRUE(h.app->history().undo());
        ASSERT_TRUE(h.app->history().redo());
        EXPECT_EQ(h.text("textName"), name);
    }
}

TEST(CodeScreen, ACodeWrittenDuringAZoomHoldsTheStageAtRest)
{
    test::AppHarness h;
    h.enterEditor(ModelId::LadinoF);
    h.openGroup("btnRosto");
    h.settle();
    ASSERT_EQ(h.node("palco").scaleX(), 3);
    // Opening the menu zooms out; a code written at any frame of it reads back unzoomed.
    h.tap("btnMenuAbrir");
    auto& palco = h.node("palco");
    int frames = 0;
    // Steps one frame at a time until the stage is back at scale 1 and x 0, and reads a code
    // written at each frame on the way.
    for (; palco.scaleX() != 1 || palco.x() != 0; ++frames) {
        auto reading = persistence::readCode(h.app->codes().code(), catalogue::frameCounts(h.app->figure()));
        ASSERT_EQ(reading.outcome, persistence::CodeOutcome::Read);
        EXPECT_EQ(reading.figure.stageScaleX, 1) << "frame " << frames;
        EXPECT_EQ(reading.figure.stageX, 0) << "frame " << frames;
        h.advance(1.0 / 60);
    }
    // Forty frames are two thirds of a second; a zoom that ended at once would leave the loop
    // above with nothing checked.
    EXPECT_GE(frames, 40);

    // Through the screen, as a quick finger does: the code entry at once, then Use Code.
    h.tap("btnMenuFechar");
    h.advance(1);
    h.openGroup("btnOlhos");
    h.settle();
    h.tap("btnMenuAbrir");
    // At 0.2 seconds the zoom out, which was just seen to take at least 40 frames, is still under
    // way.
    h.advance(0.2);
    h.tap("menu.btnCodigo");
    EXPECT_NE(palco.scaleX(), 1) << "still zooming out when the code is written";
    EXPECT_TRUE(area(h).text().starts_with("Name,ladinoF,1,0,"));
    h.advance(1);
    h.tap("telaCodigo.btnUsarCodigo");
    EXPECT_EQ(palco.scaleX(), 1);
    EXPECT_EQ(palco.scaleY(), 1);
    EXPECT_EQ(palco.x(), 0);
    // Back in the editor with the eyes still open in the browser, the stage frames the
    // head again.
    h.settle();
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Cabeca);
    EXPECT_EQ(palco.scaleX(), 3);
}

TEST(CodeScreen, WhileACodesFigureIsBuiltSaveAndExportWaitForIt)
{
    // A code of another model used, then Back while that model's assets arrive: what takes
    // the figure as it stands takes it dressed, never the bare figure half arrived.
    test::AppHarness source;
    source.enterEditor(ModelId::LadinoF);
    dressSomething(source);
    source.type("textName", "Ayla");
    std::string code = source.app->codes().code();

    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.menuEntry("btnCodigo");
    area(h).setText(code);
    h.tap("telaCodigo.btnUsarCodigo");
    h.tap("telaCodigo.btnVoltar");
    h.advance(1);
    ASSERT_FALSE(codeScreenOpen(h));
    // Back closes the screen but does not stop the build, and the save and the export below have
    // to be asked for while it runs.
    ASSERT_TRUE(h.app->mainRoad().figureLoading());

    h.saveIn(3);
    h.menuEntry("btnExportar");
    h.tap("telaExportar.btnVoltar");
    h.advance(1);

    // The code screen slid out once: it does not come back to slide out again.
    auto& screen = h.node("telaCodigo");
    double last = screen.x();
    // Two seconds of frames, with deliveries completed in each, since one arrival may lead to
    // further requests. The screen leaves to the left, so an x that rises would mean it came back.
    for (int i = 0; i < 120; ++i) {
        h.assets.completeAll();
        h.app->frame(1.0 / 60);
        EXPECT_LE(screen.x(), last) << "frame " << i;
        last = screen.x();
    }
    h.settle();

    ASSERT_EQ(h.text("textName"), "Ayla");
    std::string dressed = h.app->codes().code();
    // Both texts are read against the same frame counts and compared as figures; the slot and the
    // picture below must then match the dressed code to the letter.
    EXPECT_EQ(persistence::readCode(dressed, catalogue::frameCounts(h.app->figure())).figure,
        persistence::readCode(code, catalogue::frameCounts(h.app->figure())).figure);
    EXPECT_EQ(h.stores.store("slotLadinoF3").durable("savedScore"), dressed);
    auto picture = h.documents.file("Images/Ayla0.png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(render::readPngText(std::vector<std::uint8_t>(picture->begin(), picture->end()), std::string(persistence::kPictureCodeKeyword)).text,
        dressed);
    // The same picture as an export of the whole figure now.
    h.menuEntry("btnExportar");
    h.settle();
    // Equal bytes mean the export asked for during the build drew the finished figure and carried
    // its code, just as one made now does.
    EXPECT_EQ(h.documents.file("Images/Ayla1.png"), picture);
}

TEST(CodeScreen, OpenedWhileACodesFigureIsBuiltItShowsTheCodeOnceTheFigureIsWhole)
{
    test::AppHarness source;
    source.enterEditor(ModelId::MagoM);
    dressSomething(source);
    std::string code = source.app->codes().code();

    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroF);
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.menuEntry("btnCodigo");
    area(h).setText(code);
    h.tap("telaCodigo.btnUsarCodigo");
    h.tap("telaCodigo.btnVoltar");
    h.advance(1);
    // The first use of the code is still pending at this second opening. Its completion must fill
    // in the text and bring the QR button back, yet not close the screen as it would have closed
    // the first.
    h.menuEntry("btnCodigo");
    EXPECT_EQ(area(h).text(), "") << "no code of a figure still being built";
    EXPECT_FALSE(h.node("telaCodigo.btnQrCodigo").visible());
    h.settle();
    EXPECT_TRUE(codeScreenOpen(h)) << "the code used before does not close this opening";
    EXPECT_EQ(area(h).text(), h.app->codes().code());
    EXPECT_TRUE(area(h).text().starts_with("Name,magoM,"));
    EXPECT_TRUE(h.node("telaCodigo.btnQrCodigo").visible());
}

TEST(CodeScreen, AnUndoWhileACodesFigureIsBuiltTakesBackTheCode)
{
    test::AppHarness source;
    source.enterEditor(ModelId::LadinoF);
    std::string code = source.app->codes().code();

    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    dressSomething(h);
    auto before = h.app->codes().describeFigure();
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.menuEntry("btnCodigo");
    area(h).setText(code);
    h.tap("telaCodigo.btnUsarCodigo");
    h.tap("telaCodigo.btnVoltar");
    h.advance(1);
    // The undo comes before the new model's assets arrive, so it must bring back the old model and
    // also keep the late assets from dressing the figure with the code. The code stays available
    // to redo.
    h.tap("controles.btnDesfazer");
    h.settle();
    EXPECT_EQ(h.app->state().modeloTipo, "guerreiroM");
    EXPECT_EQ(h.app->figure().model(), ModelId::GuerreiroM);
    EXPECT_EQ(h.app->codes().describeFigure(), before);
    EXPECT_TRUE(h.app->history().canRedo());
}

TEST(CodeScreen, ASaveWhileARefusedCodesFigureIsBuiltSavesTheFigureGivenBack)
{
    const std::string code = refusedCodeOfAnotherModel();

    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    dressSomething(h);
    auto before = h.app->codes().code();
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.menuEntry("btnCodigo");
    area(h).setText(code);
    h.tap("telaCodigo.btnUsarCodigo");
    h.tap("telaCodigo.btnVoltar");
    h.advance(1);
    // Asked for while the refused model is the current one. The save must wait for the outcome and
    // then go to the slot of the model given back, guerreiroM's fourth, with the code from before.
    h.saveIn(4);
    h.settle();
    EXPECT_EQ(h.app->figure().model(), ModelId::GuerreiroM);
    EXPECT_EQ(h.app->codes().code(), before);
    EXPECT_EQ(h.stores.store("slotGuerreiroM4").durable("savedScore"), before) << "the figure given back, whole";
}
