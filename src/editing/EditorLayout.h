#pragma once

#include "catalogue/Catalogue.h"
#include "engine/Clip.h"
#include "engine/Node.h"
#include "engine/TextField.h"

#include <array>

namespace orv::platform {
class Clipboard;
}
namespace orv::ui {
class Button;
class ColorPicker;
class ScrollPane;
class TextInput;
class TileList;
}

namespace orv::editing {

// Builds the editor on root, from the backdrop and the stage container to the side panel,
// in stacking order. The group buttons carry no text until the texts are written.
void buildEditor(engine::Node& root, platform::Clipboard* clipboard);

// The editor's elements that its behaviour works on, looked up once; a missing one throws
// engine::MissingElement.
struct EditorElements {
    engine::Node* palco {};
    engine::Node* protecao {};
    engine::Node* controles {};
    ui::Button* btnPrint {};
    // Undo, redo and the dice of a fresh hero.
    ui::Button* btnDesfazer {};
    ui::Button* btnRefazer {};
    ui::Button* btnDado {};
    // The dice of colours alone: the hero keeps its dress.
    ui::Button* btnDadoCores {};
    engine::Clip* medida {};
    std::array<ui::Button*, 4> btnFisico {};
    std::array<ui::ColorPicker*, 3> colorPickers {};
    engine::Node* barraNome {};
    ui::TextInput* textName {};
    engine::TextField* labelItens {};
    ui::ScrollPane* scrollGrupos {};
    engine::Node* grupos {};
    // In catalogue order of the groups.
    std::array<ui::Button*, catalogue::kGroupCount> groupButtons {};
    ui::TileList* tileItens {};
    engine::Node* popCarregando {};
    engine::Clip* btnItens {};

    static EditorElements find(const engine::Node& root);
};

}
