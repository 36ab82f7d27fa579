/*
 * Fills the stage with named display objects, then looks them up again by name. buildLayout()
 * appends from back to front, so call order decides what covers what. Elements::find() runs on the
 * filled stage and returns pointers to nodes the stage owns, so they must not outlive it.
 */
#include "app/Layout.h"

#include "engine/Require.h"
#include "screens/InterfaceTexts.h"
#include "house/HouseWidgets.h"
#include "ui/Notice.h"

namespace orv::app {

using namespace house;

void buildLayout(engine::Stage& stage, const LayoutOptions& options)
{
    editing::buildEditor(stage, options.clipboard);
    screens::buildMenu(stage);
    screens::buildMenuButtons(stage);

    // kKeyAnswers in Qzm1.cpp lists these screens in exactly the reverse order, topmost first;
    // reorder both together.
    stage.addChild(persistence::buildSaveScreen());
    stage.addChild(persistence::buildExportScreen());
    stage.addChild(persistence::buildCodeScreen(options.clipboard));
    stage.addChild(screens::buildQuestion("telaNovo"));
    stage.addChild(screens::buildQuestion("telaAviso"));
    stage.addChild(screens::buildQuestion("telaSair"));
    stage.addChild(screens::buildPromotion());
    // Above the menu, which stays open beneath the credits.
    stage.addChild(screens::buildCredits());

    stage.addChild(screens::buildLoadScreen());
    stage.addChild(screens::buildModelScreen());
    stage.addChild(screens::buildStartScreen());

    auto notice = std::make_unique<ui::Notice>("mensagem");
    // Centred at x 640 / 2 = 320; the height is only a start, as placeNotice() resets it between
    // notices.
    notice->setPosition(kDesignWidth / 2, 96);
    stage.addChild(std::move(notice));

    // Hidden, yet they must be on the stage, because find() requires both by name.
    for (const char* name : { "textLoadCode", "textSaveCode" }) {
        auto carrier = makeText(name, {}, textStyle(12, Tone::Ink), { 700, 0, 0, 0 });
        carrier->setVisible(false);
        stage.addChild(std::move(carrier));
    }

    // Last, so that the search for text targets meets every screen added above.
    screens::writeTexts(screens::findTextTargets(stage), texts::Language::English);
}

Elements Elements::find(const engine::Stage& stage)
{
    Elements e;
    e.editor = editing::EditorElements::find(stage);
    e.mainRoad = screens::MainRoadElements::find(stage);
    e.menu = screens::MenuElements::find(stage);
    e.save = persistence::SaveScreenElements::find(stage);
    e.code = persistence::CodeScreenElements::find(stage);
    e.exporting = persistence::ExportElements::find(stage);
    e.mensagem = &engine::require<ui::Notice>(stage, "mensagem");
    e.textSaveCode = &engine::require<engine::TextField>(stage, "textSaveCode");
    e.textLoadCode = &engine::require<engine::TextField>(stage, "textLoadCode");
    return e;
}

}
