#include "persistence/ExportLayout.h"

#include "engine/Require.h"
#include "engine/Shape.h"
#include "ui/Button.h"
#include "house/HouseWidgets.h"

namespace orv::persistence {

using namespace house;
using engine::Clip;
using engine::Node;
using engine::TextAlign;
using engine::require;

std::unique_ptr<Node> buildExportScreen()
{
    auto screen = std::make_unique<Clip>("telaExportar");
    screen->addChild(makeShape(screenBackdrop()));
    addShowHideFrames(*screen, halo(260, 170), 190, 46);
    screen->addChild(makeShape(pictureEmblem(150, 106), {}, 245, 78, Taps::No));
    screen->addChild(instructions("Your character's image will be saved in the 'Images' folder inside your memory card, so be sure to "
                                  "enable the permissions on the storage in your phone settings:",
        { 50, 214, 540, 250 }));
    // The settings entry the instruction points to: a line of the instruction, not a control,
    // so nothing frames it as one.
    auto storage = makeText("txtExportar", "Storage", textStyle(32, Tone::Gold, Weight::Bold, TextAlign::Center), { 50, 424, 540, 60 });
    storage->setCentreVertically(true);
    screen->addChild(std::move(storage));
    screen->addChild(iconButton("btnExportarAjuda", iconHelp(40, kCream), "Image Help", ButtonLook::Primary, { 150, 600, 340, 72 }));
    // The outcome of the latest export: where the image went, or that it could not be
    // written. Empty until an export ends; a long name wraps onto a second line.
    screen->addChild(makeText("txtResultado", "", textStyle(26, Tone::Gold, Weight::Bold, TextAlign::Center), { 40, 684, 560, 84 }, Wrap::Yes));
    // The hero's head and shoulders as a square portrait and as a round token.
    screen->addChild(iconButton("btnRetrato", iconPortrait(36, kIndigoDeep), "Portrait", ButtonLook::Secondary, { 40, 776, 270, 66 }));
    screen->addChild(iconButton("btnToken", iconToken(36, kIndigoDeep), "Token", ButtonLook::Secondary, { 330, 776, 270, 66 }));
    screen->addChild(backButton());
    return screen;
}

ExportElements ExportElements::find(const Node& root)
{
    ExportElements e;
    e.screen = &require<Clip>(root, "telaExportar");
    e.instrucoes = &require<engine::TextField>(*e.screen, "instrucoes");
    e.txtExportar = &require<engine::TextField>(*e.screen, "txtExportar");
    e.btnExportarAjuda = &require<ui::Button>(*e.screen, "btnExportarAjuda");
    e.btnVoltar = &require<ui::Button>(*e.screen, "btnVoltar");
    e.txtResultado = &require<engine::TextField>(*e.screen, "txtResultado");
    e.btnRetrato = &require<ui::Button>(*e.screen, "btnRetrato");
    e.btnToken = &require<ui::Button>(*e.screen, "btnToken");
    return e;
}

}
