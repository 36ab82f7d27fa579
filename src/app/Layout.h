#pragma once

#include "editing/EditorLayout.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "persistence/CodeScreenLayout.h"
#include "persistence/ExportLayout.h"
#include "persistence/SlotsLayout.h"
#include "screens/MainRoadLayout.h"
#include "screens/MenuLayout.h"

namespace orv::platform {
class Clipboard;
}

namespace orv::ui {
class Notice;
}

namespace orv::app {

struct LayoutOptions {
    // Lent to the text fields for cut, copy and paste; may be null.
    platform::Clipboard* clipboard { nullptr };
};

// Builds every screen, panel and control of the design area on the stage, room by room in
// stacking order, as named display objects, with the English texts as their defaults. The
// screens stand at x 0 and the menu at y 0, all on frame 1, for the app to measure and
// move to their hidden places; every other element stands at its resting place. Call once,
// on an empty stage.
void buildLayout(engine::Stage& stage, const LayoutOptions& options);

// Every element the app's rooms work on, room by room, looked up once. find() throws
// engine::MissingElement naming the first element that is missing or of another type.
struct Elements {
    editing::EditorElements editor;
    screens::MainRoadElements mainRoad;
    screens::MenuElements menu;
    persistence::SaveScreenElements save;
    persistence::CodeScreenElements code;
    persistence::ExportElements exporting;
    // The short messages about outcomes, above every screen.
    ui::Notice* mensagem {};
    // The two carriers through which character codes pass.
    engine::TextField* textSaveCode {};
    engine::TextField* textLoadCode {};

    static Elements find(const engine::Stage& stage);
};

}
