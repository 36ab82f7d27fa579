/*
 * Builds the code screen as a tree of named nodes and finds the ones that its controller needs by
 * those same names. A name changed in the builder has to change in find as well.
 */
#include "persistence/CodeScreenLayout.h"

#include "engine/Require.h"
#include "engine/Shape.h"
#include "ui/Button.h"
#include "ui/HouseWidgets.h"
#include "ui/TextArea.h"

namespace orv::persistence {

using namespace ui::house;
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
    // The well reaches 10 units past the text area on each side: it starts at 30, 160 and measures
    // 580 by 440, against 40, 170 and 560 by 420.
    screen->addChild(makeShape(textWell(580, 440), {}, 30, 160, Taps::No));
    screen->addChild(codeArea("imputCodigo", { 40, 170, 560, 420 }, clipboard));
    // Three widths of 170 with gaps of 25 fill the text area's span: 40 to 210, 235 to 405, 430 to
    // 600.
    screen->addChild(textButton("btnCopiarCodigo", "Copy", ButtonLook::Secondary, { 40, 630, 170, 72 }));
    screen->addChild(textButton("btnColarCodigo", "Paste", ButtonLook::Secondary, { 235, 630, 170, 72 }));
    screen->addChild(textButton("btnUsarCodigo", "Use Code", ButtonLook::Primary, { 430, 630, 170, 72 }));
    screen->addChild(backButton());
    return screen;
}

CodeScreenElements CodeScreenElements::find(const Node& root)
{
    CodeScreenElements e;
    // Only the screen is looked up from the root; the rest is looked up inside it, because a name
    // such as btnVoltar is used on other screens too.
    e.screen = &require<Clip>(root, "telaCodigo");
    e.imputCodigo = &require<ui::TextArea>(*e.screen, "imputCodigo");
    e.btnCopiarCodigo = &require<ui::Button>(*e.screen, "btnCopiarCodigo");
    e.btnColarCodigo = &require<ui::Button>(*e.screen, "btnColarCodigo");
    e.btnUsarCodigo = &require<ui::Button>(*e.screen, "btnUsarCodigo");
    e.btnVoltar = &require<ui::Button>(*e.screen, "btnVoltar");
    return e;
}

}
