#include "editing/EditorLayout.h"

#include "engine/Require.h"
#include "engine/Shape.h"
#include "ui/Button.h"
#include "ui/ColorPicker.h"
#include "house/HouseWidgets.h"
#include "ui/ScrollPane.h"
#include "ui/TextInput.h"
#include "ui/TileList.h"

#include <string>

namespace orv::editing {

using namespace house;
using engine::Clip;
using engine::Node;
using engine::TextAlign;

namespace {

// The side panel shared by the group menu and the item menu. Its picture reaches a little
// to the left of the menu and past the right edge of the design area, so the trim frames
// the grid's 180 units without covering them.
constexpr double kPanelTop = 120;
constexpr double kPanelWidth = 180;
constexpr double kPanelHeight = 700;
constexpr double kPanelOverhang = 12;
// Two cells of 30 make 165 of the panel's 180 units; each thumbnail stands 82.5 units tall.
constexpr double kGridScale = 2.75;

std::unique_ptr<engine::Shape> sidePanel()
{
    return makeShape(parchmentPanel(kPanelWidth + kPanelOverhang + 6, kPanelHeight), {}, -kPanelOverhang, 0);
}

// The control panel along the bottom: the labels and the history's buttons on top, the
// pickers, the body buttons, the size indicator and the clean-view eye below.
constexpr double kControlsTop = 826;
constexpr double kControlRow = 884;
constexpr double kHistoryRow = kControlsTop + 4;
constexpr double kHistoryHeight = 48;

void buildBackdropAndStage(Node& root)
{
    root.addChild(makeShape(editorBackdrop(), "fundo", 0, 0, Taps::No));

    auto& palco = root.add<Node>("palco");
    // The figure zooms as a whole while its layers stay put on it.
    palco.setMovesAsOne(true);
    // The stage's own laid-out area, which fixes the zoom targets: the whole design area.
    palco.addChild(makeShape(clearRect(kDesignWidth, kDesignHeight), "area", 0, 0, Taps::No));

    auto& protecao = root.add<Node>("protecao");
    protecao.setX(900);
    protecao.setHitsBounds(true);
    protecao.addChild(makeShape(clearRect(kDesignWidth, kDesignHeight), {}, 0, 0, Taps::No));
}

void buildControls(Node& root, platform::Clipboard* clipboard)
{
    auto& controles = root.add<Node>("controles");
    controles.addChild(makeShape(controlBar(kDesignWidth, kDesignHeight - kControlsTop), {}, 0, kControlsTop));

    controles.addChild(makeText("label_cor", "Colors:", textStyle(22, Tone::Ink, Weight::Bold), { 24, kControlsTop + 14, 190, 28 }));
    auto& cores = controles.add<Node>("cores");
    cores.setPosition(24, kControlRow);
    for (int k = 0; k < 3; ++k)
        cores.addChild(colorPicker("colorPicker" + std::to_string(k + 1), k * 64, 0, 58, clipboard));

    controles.addChild(makeText("label_tamanho", "Size:", textStyle(22, Tone::Ink, Weight::Bold), { 226, kControlsTop + 14, 170, 28 }));
    for (int k = 1; k <= 4; ++k) {
        controles.addChild(iconButton("btnFisico" + std::to_string(k), iconBody(48, k, kIndigoDeep), {}, ButtonLook::Secondary,
            { 226 + (k - 1) * 64.0, kControlRow, 58, 64 }));
    }

    auto medida = std::make_unique<Clip>("medida", 4);
    medida->setPosition(488, kControlRow - 2);
    for (int k = 1; k <= 4; ++k) {
        std::string label = "fisico" + std::to_string(k);
        medida->addLabel(label, k);
        medida->addFrameChild(makeShape(sizeIndicator(60, 68, k), {}, 0, 0, Taps::No), k);
    }
    medida->gotoAndStop(1);
    controles.addChild(std::move(medida));

    controles.addChild(iconButton("btnPrint", iconEye(48, kCream), {}, ButtonLook::Primary, { 560, kControlRow, 62, 64 }));

    controles.addChild(iconButton("btnDesfazer", iconUndo(36, kIndigoDeep), {}, ButtonLook::Secondary, { 340, kHistoryRow, 64, kHistoryHeight }));
    controles.addChild(iconButton("btnRefazer", iconRedo(36, kIndigoDeep), {}, ButtonLook::Secondary, { 410, kHistoryRow, 64, kHistoryHeight }));
    controles.addChild(iconButton("btnDado", iconDice(38, kCream), {}, ButtonLook::Primary, { 556, kHistoryRow, 70, kHistoryHeight }));
    controles.addChild(iconButton("btnDadoCores", iconColourDice(40, kCream), {}, ButtonLook::Primary, { 482, kHistoryRow, 66, kHistoryHeight }));
}

void buildNameBar(Node& root, platform::Clipboard* clipboard)
{
    auto& bar = root.add<Node>("barra_nome");
    bar.setPosition(70, 14);
    bar.addChild(makeShape(nameBar(370, 60), {}, 0, 0));
    root.addChild(nameInput("textName", "Name", { 90, 22, 330, 44 }, clipboard));
}

void buildSidePanel(Node& root)
{
    // The title stands on a plate of its own: the stage's background shows around it.
    root.addChild(makeShape(headerPlate(kPanelWidth - 12, 34), "placa_itens", 466, 88, Taps::No));
    root.addChild(makeText("label_itens", "Items:", textStyle(24, Tone::Gold, Weight::Bold, TextAlign::Center), { 460, 90, kPanelWidth, 30 }));

    auto& grupos = root.add<Node>("menuGrupos");
    grupos.setPosition(460, kPanelTop);
    grupos.addChild(sidePanel());
    auto list = std::make_unique<Node>("grupos");
    const double buttonHeight = 54, step = 60;
    double y = 0;
    for (const auto& group : catalogue::groups()) {
        std::string button(group.button);
        auto& groupButton = list->addChild(textButton(button, {}, ButtonLook::Group, { 0, y, 166, buttonHeight }));
        // Shown while the dice leaves the group as it is (a long press on the button).
        auto lock = makeShape(iconLock(20, kBronzeDark), "cadeado", 142, 4, Taps::No);
        lock->setVisible(false);
        groupButton.addChild(std::move(lock));
        y += step;
    }
    grupos.addChild(scrollPane("scrollGrupos", { 0, 14, 176, kPanelHeight - 28 }, ScrollAxis::Vertical, std::move(list)));

    auto& inserir = root.add<Node>("menuInserir");
    inserir.setPosition(680, kPanelTop);
    inserir.addChild(sidePanel());
    // The grid's 30-unit cells are shown enlarged, two whole columns across the panel, so
    // a thumbnail reads and takes a fingertip.
    auto grid = tileList("tileItens", { 0, 12, kPanelWidth, kPanelHeight - 24 }, 30, 30);
    static_cast<ui::TileList&>(*grid).setTileScale(kGridScale);
    inserir.addChild(std::move(grid));
    auto& pop = inserir.add<Node>("popCarregando");
    pop.setPosition(kPanelWidth / 2 - 44, kPanelHeight - 76);
    pop.addChild(makeShape(progressTrack(88, 56), {}, 0, 0, Taps::No));
    pop.addChild(makeShape(loadingRing(16), {}, 10, 12, Taps::No));
    pop.addChild(makeText({}, "\u2026", textStyle(30, Tone::Cream, Weight::Bold), { 46, 4, 34, 40 }));
    pop.setVisible(false);

    auto btnItens = std::make_unique<Clip>("btnItens", 2);
    btnItens->setPosition(520, 20);
    btnItens->addLabel("algum", 1);
    btnItens->addLabel("nenhum", 2);
    btnItens->addFrameChild(makeShape(backTab(110, 60, true)), 1);
    // With no group open there is nothing to go back to: the button draws nothing and
    // takes no taps rather than look like a control that does nothing.
    btnItens->addFrameChild(makeShape(clearRect(110, 60), {}, 0, 0, Taps::No), 2);
    // No group is open before the first one is chosen.
    btnItens->gotoAndStop("nenhum");
    root.addChild(std::move(btnItens));
}

}

void buildEditor(Node& root, platform::Clipboard* clipboard)
{
    buildBackdropAndStage(root);
    buildControls(root, clipboard);
    buildNameBar(root, clipboard);
    buildSidePanel(root);
}

EditorElements EditorElements::find(const Node& root)
{
    using engine::require;
    EditorElements e;
    e.palco = &require(root, "palco");
    e.protecao = &require(root, "protecao");
    e.controles = &require(root, "controles");
    e.btnPrint = &require<ui::Button>(root, "controles.btnPrint");
    e.btnDesfazer = &require<ui::Button>(root, "controles.btnDesfazer");
    e.btnRefazer = &require<ui::Button>(root, "controles.btnRefazer");
    e.btnDado = &require<ui::Button>(root, "controles.btnDado");
    e.btnDadoCores = &require<ui::Button>(root, "controles.btnDadoCores");
    e.medida = &require<Clip>(root, "controles.medida");
    for (int k = 1; k <= 4; ++k)
        e.btnFisico[std::size_t(k - 1)] = &require<ui::Button>(root, "controles.btnFisico" + std::to_string(k));
    for (int k = 1; k <= 3; ++k)
        e.colorPickers[std::size_t(k - 1)] = &require<ui::ColorPicker>(root, "controles.colorPicker" + std::to_string(k));
    e.barraNome = &require(root, "barra_nome");
    e.textName = &require<ui::TextInput>(root, "textName");
    e.labelItens = &require<engine::TextField>(root, "label_itens");
    e.scrollGrupos = &require<ui::ScrollPane>(root, "menuGrupos.scrollGrupos");
    e.grupos = &require(root, "menuGrupos.grupos");
    for (const auto& g : catalogue::groups())
        e.groupButtons[std::size_t(g.group)] = &require<ui::Button>(*e.grupos, g.button);
    e.tileItens = &require<ui::TileList>(root, "menuInserir.tileItens");
    e.popCarregando = &require(root, "menuInserir.popCarregando");
    e.btnItens = &require<Clip>(root, "btnItens");
    return e;
}

}
