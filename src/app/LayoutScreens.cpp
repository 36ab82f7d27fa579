/*
 * Builds the node trees of the save, export, code, credits and promotion screens and of the yes/no
 * dialog, and hands each to its caller as an owning pointer. Children are added from back to
 * front, so moving an addChild line changes what covers what. The string names matter outside the
 * builders: setUpScreens finds the screens by them, and one listed there with StopOnSome must be a
 * Clip with the frame "some", which addShowHideFrames supplies.
 */
#include "app/LayoutParts.h"

#include "engine/Shape.h"
#include "engine/TextField.h"

namespace orv::app {

using engine::Clip;
using engine::Node;
using engine::TextAlign;

namespace {

// Centred in the 640-wide design area: 200 on the left, 240 wide, 200 on the right. Content above
// it has to end before 862.
constexpr engine::Rect kBackFrame { 200, 862, 240, 66 };

engine::TextStyle instructionStyle() { return textStyle(26, Tone::Cream, Weight::Bold, TextAlign::Center); }

// The text is centred vertically, so a translation that wraps to fewer or more lines stays
// balanced in the same box.
std::unique_ptr<engine::TextField> instructions(std::string text, engine::Rect box, engine::TextStyle style = instructionStyle())
{
    auto field = makeText("instrucoes", std::move(text), std::move(style), box, Wrap::Yes);
    field->setCentreVertically(true);
    return field;
}

std::unique_ptr<Node> backButton() { return textButton("btnVoltar", "Back", ButtonLook::Secondary, kBackFrame); }

}

std::unique_ptr<Node> buildSaveScreen()
{
    auto screen = std::make_unique<Node>("telaSalvar");
    screen->addChild(makeShape(screenBackdrop()));
    screen->addChild(makeShape(crest(60, 72), {}, 290, 38, Taps::No));
    screen->addChild(instructions("Select a slot to save your character.", { 50, 118, 540, 70 }));
    // The list ends at 200 + 644 = 844, which leaves 18 units before the Back button.
    screen->addChild(slotList("btnSalvar", { 40, 200, 560, 644 }));
    screen->addChild(backButton());
    return screen;
}

std::unique_ptr<Node> buildExportScreen()
{
    auto screen = std::make_unique<Clip>("telaExportar");
    screen->addChild(makeShape(screenBackdrop()));
    // The halo goes in before the emblem so that it glows behind it. Both are centred on (320,
    // 131): 190 + 260 / 2 and 46 + 170 / 2 here, 245 + 150 / 2 and 78 + 106 / 2 for the emblem.
    addShowHideFrames(*screen, halo(260, 170), 190, 46);
    screen->addChild(makeShape(pictureEmblem(150, 106), {}, 245, 78, Taps::No));
    screen->addChild(instructions("Your character's image will be saved in the 'Images' folder inside your memory card, so be sure to "
                                  "enable the permissions on the storage in your phone settings:",
        { 50, 214, 540, 250 }));
    screen->addChild(makeShape(textWell(400, 76), {}, 120, 500, Taps::No));
    auto storage = makeText("txtExportar", "Storage", textStyle(32, Tone::Ink, Weight::Bold, TextAlign::Center), { 130, 506, 380, 64 });
    storage->setCentreVertically(true);
    screen->addChild(std::move(storage));
    screen->addChild(iconButton("btnExportarAjuda", iconHelp(40, kCream), "Image Help", ButtonLook::Primary, { 150, 630, 340, 72 }));
    screen->addChild(backButton());
    return screen;
}

std::unique_ptr<Node> buildCodeScreen(platform::Clipboard* clipboard)
{
    auto screen = std::make_unique<Clip>("telaCodigo");
    screen->addChild(makeShape(screenBackdrop()));
    addShowHideFrames(*screen, halo(620, 520), 10, 110);
    screen->addChild(makeShape(crest(50, 60), {}, 295, 34, Taps::No));
    screen->addChild(instructions("Enter the code or copy it to use later.", { 40, 96, 560, 60 }));
    screen->addChild(makeShape(textWell(580, 440), {}, 30, 160, Taps::No));
    // Sits 10 units inside the well on each side: the well covers 30 to 610 across and 160 to 600
    // down, the area 40 to 600 and 170 to 590.
    screen->addChild(codeArea("imputCodigo", { 40, 170, 560, 420 }, clipboard));
    screen->addChild(textButton("btnCopiarCodigo", "Copy", ButtonLook::Secondary, { 40, 630, 170, 72 }));
    screen->addChild(textButton("btnColarCodigo", "Paste", ButtonLook::Secondary, { 235, 630, 170, 72 }));
    screen->addChild(textButton("btnUsarCodigo", "Use Code", ButtonLook::Primary, { 430, 630, 170, 72 }));
    screen->addChild(backButton());
    return screen;
}

// Only the dialog's own name varies; its text and buttons are named the same in each question, so
// they have to be looked up under their dialog.
std::unique_ptr<Node> buildQuestion(std::string name)
{
    auto dialog = std::make_unique<Clip>(std::move(name));
    dialog->addChild(makeShape(dialogVeil()));
    addShowHideFrames(*dialog, halo(300, 200), 170, 196);
    dialog->addChild(makeShape(dialogCard(520, 390), {}, 60, 290));
    // Added after the card, the crest overlaps its top edge: it runs from 252 to 330 while the
    // card starts at 290.
    dialog->addChild(makeShape(crest(64, 78), {}, 288, 252, Taps::No));
    dialog->addChild(instructions("All unsaved information will be lost. Are you sure you want to proceed?", { 100, 350, 440, 180 },
        textStyle(27, Tone::Ink, Weight::Bold, TextAlign::Center)));
    dialog->addChild(textButton("btnSim", "Yes", ButtonLook::Primary, { 100, 560, 200, 72 }));
    dialog->addChild(textButton("btnNao", "No", ButtonLook::Secondary, { 340, 560, 200, 72 }));
    return dialog;
}

std::unique_ptr<Node> buildPromotion()
{
    // The two frames are languages here, not a hidden and an open look.
    auto screen = std::make_unique<Clip>("telaPropaganda", 2);
    screen->addLabel("en", 1);
    screen->addLabel("pt", 2);
    screen->addChild(makeShape(dialogVeil()));
    screen->addChild(makeShape(promoCard(560, 780), {}, 40, 84));

    struct Wording {
        const char* headline;
        const char* body;
        const char* call;
    };
    const Wording wording[2] {
        { "Orvandel Premium",
            "Every helmet, blade and wing unlocked, no adverts, and new heroes before anyone else. Forge your legend without limits.",
            "Available now on the store" },
        { "Orvandel Premium",
            "Todos os elmos, l\u00e2minas e asas liberados, sem an\u00fancios, e novos her\u00f3is antes de todos. Forje sua lenda sem limites.",
            "Dispon\u00edvel agora na loja" },
    };
    // Frames count from 1 and the array from 0, so frame 2 takes wording[1]. A text added with
    // addFrameChild belongs to its one frame, while the veil, card and buttons added with addChild
    // stay on both.
    for (int frame = 1; frame <= 2; ++frame) {
        const auto& w = wording[frame - 1];
        screen->addFrameChild(makeText({}, w.headline, textStyle(44, Tone::Gold, Weight::Bold, TextAlign::Center), { 70, 350, 500, 60 }), frame);
        auto body = makeText({}, w.body, textStyle(27, Tone::Cream, Weight::Regular, TextAlign::Center), { 80, 430, 480, 200 }, Wrap::Yes);
        body->setCentreVertically(true);
        screen->addFrameChild(std::move(body), frame);
        screen->addFrameChild(makeText({}, w.call, textStyle(24, Tone::Gold, Weight::Bold, TextAlign::Center), { 80, 656, 480, 34 }), frame);
    }
    screen->addChild(iconButton("btnPropaganda", iconStore(44, kCream), "Google Play", ButtonLook::Primary, { 150, 704, 340, 80 }));
    screen->addChild(medallionButton("btnPropagandaSair", iconClose(64, kCream), engine::Rgba { 150, 36, 36, 255 }, 532, 60, 64));
    // Holds the clip on English instead of letting it play on into Portuguese; setUpScreens does
    // not stop it, as its row says StartLook::AsLaidOut.
    screen->gotoAndStop(1);
    return screen;
}

std::unique_ptr<Node> buildCredits()
{
    auto screen = std::make_unique<Node>("telaCreditos");
    screen->addChild(makeShape(screenBackdrop()));
    screen->addChild(makeShape(crest(60, 72), {}, 290, 48, Taps::No));
    screen->addChild(makeText("label", "Credits", textStyle(48, Tone::Gold, Weight::Bold, TextAlign::Center), { 40, 136, 560, 64 }));
    screen->addChild(makeShape(divider(360), {}, 140, 206, Taps::No));
    screen->addChild(makeShape(dialogCard(480, 470), {}, 80, 250));
    // The path repeats the names of the screen and of this field, so renaming either means
    // changing the path too.
    auto text = makeText("txtCreditos", englishText("telaCreditos.txtCreditos"), textStyle(30, Tone::Ink, Weight::Bold, TextAlign::Center),
        { 100, 290, 440, 380 }, Wrap::Yes);
    text->setCentreVertically(true);
    screen->addChild(std::move(text));
    screen->addChild(backButton());
    return screen;
}

}
