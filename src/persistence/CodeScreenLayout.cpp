/*
 * Builds the code screen as a tree of named nodes and later looks those nodes up by the same
 * names. buildCodeScreen() hands the whole tree to its caller, and CodeScreenElements::find() then
 * collects plain pointers into it, which own nothing and last only as long as the tree. A name or
 * node type changed in one has to change in the other. The enlarged code and the too-long notice
 * are built hidden.
 */
#include "persistence/CodeScreenLayout.h"

#include "engine/Require.h"
#include "engine/Shape.h"
#include "ui/Button.h"
#include "house/HouseWidgets.h"
#include "ui/TextArea.h"

namespace orv::persistence {

using namespace house;
using engine::Clip;
using engine::Node;
using engine::TextAlign;
using engine::require;

std::unique_ptr<Node> buildCodeScreen(platform::Clipboard* clipboard)
{
    auto screen = std::make_unique<Clip>("telaCodigo");
    screen->addChild(makeShape(screenBackdrop()));
    addShowHideFrames(*screen, halo(620, 520), 10, 110);
    screen->addChild(makeShape(crest(50, 60), {}, 295, 34, Taps::No));
    screen->addChild(instructions("Enter the code or copy it to use later.", { 40, 96, 560, 60 }));
    screen->addChild(makeShape(textWell(580, 400), {}, 30, 160, Taps::No));
    auto area = codeArea("imputCodigo", { 40, 170, 560, 380 }, clipboard);
    // Set before the area is moved into the screen, as the pointer is empty afterwards. The cast
    // is unchecked, so codeArea() has to go on returning a ui::TextArea.
    static_cast<ui::TextArea&>(*area).setMaxLength(kMaxCodeText);
    screen->addChild(std::move(area));
    // The three buttons span 40 to 600, the text area's own edges, with gaps of 15: 40 + 160 + 15
    // = 215, then 215 + 160 + 15 = 390.
    screen->addChild(textButton("btnCopiarCodigo", "Copy", ButtonLook::Secondary, { 40, 578, 160, 72 }));
    screen->addChild(textButton("btnColarCodigo", "Paste", ButtonLook::Secondary, { 215, 578, 160, 72 }));
    screen->addChild(textButton("btnUsarCodigo", "Use Code", ButtonLook::Primary, { 390, 578, 210, 72 }));

    // The figure's code to scan with another phone: a card beside its caption, and the
    // same code filling the screen's width while tapped.
    auto qr = std::make_unique<Node>("btnQrCodigo");
    qr->setPosition(kQrPreview.x, kQrPreview.y);
    // The well reaches 8 past the picture on every side: 164 + 16 = 180, shifted by -8.
    qr->addChild(makeShape(textWell(kQrPreview.width + 16, kQrPreview.height + 16), {}, -8, -8));
    qr->addChild(makeShape(clearRect(kQrPreview.width, kQrPreview.height), "qrCodigo"));
    screen->addChild(std::move(qr));
    screen->addChild(makeText("txtQrCodigo", "Scan with another phone to bring this hero there. Tap the code to enlarge it.",
        textStyle(24, Tone::Cream, Weight::Regular, TextAlign::Left), { 236, 668, 364, 176 }, Wrap::Yes));
    // Lies over the area of the preview and its caption, so it starts hidden and takes their place
    // when shown.
    auto tooLong = makeText("txtQrLongo", "This hero's code is too long for a QR code. Copy it to share it as text.",
        textStyle(24, Tone::Cream, Weight::Regular, TextAlign::Center), { 60, 672, 520, 176 }, Wrap::Yes);
    tooLong->setVisible(false);
    screen->addChild(std::move(tooLong));
    screen->addChild(backButton());

    auto enlarged = std::make_unique<Node>("qrAmpliado");
    enlarged->addChild(makeShape(dialogVeil()));
    enlarged->addChild(makeShape(clearRect(kQrEnlarged.width, kQrEnlarged.height), "qrCodigo", kQrEnlarged.x, kQrEnlarged.y));
    enlarged->addChild(makeText("txtFecharQr", "Tap to close", textStyle(26, Tone::Cream, Weight::Bold, TextAlign::Center),
        { 40, kQrEnlarged.y + kQrEnlarged.height + 24, 560, 40 }));
    enlarged->setVisible(false);
    screen->addChild(std::move(enlarged));
    return screen;
}

CodeScreenElements CodeScreenElements::find(const Node& root)
{
    CodeScreenElements e;
    e.screen = &require<Clip>(root, "telaCodigo");
    e.imputCodigo = &require<ui::TextArea>(*e.screen, "imputCodigo");
    e.btnCopiarCodigo = &require<ui::Button>(*e.screen, "btnCopiarCodigo");
    e.btnColarCodigo = &require<ui::Button>(*e.screen, "btnColarCodigo");
    e.btnUsarCodigo = &require<ui::Button>(*e.screen, "btnUsarCodigo");
    e.btnVoltar = &require<ui::Button>(*e.screen, "btnVoltar");
    e.btnQrCodigo = &require<Node>(*e.screen, "btnQrCodigo");
    // Both pictures are named qrCodigo, so each is looked up under its own parent; the name alone
    // would not tell them apart from the screen.
    e.qrCodigo = &require<engine::Shape>(*e.btnQrCodigo, "qrCodigo");
    e.txtQrCodigo = &require<engine::TextField>(*e.screen, "txtQrCodigo");
    e.txtQrLongo = &require<engine::TextField>(*e.screen, "txtQrLongo");
    e.qrAmpliado = &require<Node>(*e.screen, "qrAmpliado");
    e.qrAmpliadoCodigo = &require<engine::Shape>(*e.qrAmpliado, "qrCodigo");
    return e;
}

}
