#pragma once

#include "catalogue/Models.h"
#include "engine/Clip.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Shape.h"
#include "engine/TextField.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace orv::ui {
class Button;
class ScrollPane;
}

namespace orv::persistence {

// The twenty slots of the save or load list stacked in `slots`, in `scrollModelos`, in
// `scrollResize`. Each slot is a clip: frame 1 the empty look, frame 2 the filled one,
// the text field `labelBotao`, a badge with the slot number and, hidden until it has a
// picture, the portrait `retrato` with its picture `imagem`.
std::unique_ptr<engine::Node> slotList(std::string buttonPrefix, engine::Rect frame);

// The side of a slot's portrait picture, in design units.
inline constexpr double kSlotPortraitSide = 60;

// The save screen telaSalvar: its instruction, the slot list and Back.
std::unique_ptr<engine::Node> buildSaveScreen();

// One screen's twenty slot buttons (slot n at index n - 1) and the pane they scroll in.
struct SlotButtons {
    ui::ScrollPane* pane {};
    engine::Node* content {};
    std::array<engine::Clip*, catalogue::kSlotsPerModel> buttons {};
    std::array<engine::TextField*, catalogue::kSlotsPerModel> labels {};
    struct Portrait {
        engine::Node* frame {};
        engine::Shape* picture {};
    };
    std::array<Portrait, catalogue::kSlotsPerModel> portraits {};

    // The list of the screen at screenPath, buttons named prefix + n.
    static SlotButtons find(const engine::Node& root, std::string_view screenPath, std::string_view prefix);
};

struct SaveScreenElements {
    engine::Node* screen {};
    SlotButtons slots;
    ui::Button* btnVoltar {};

    static SaveScreenElements find(const engine::Node& root);
};

}
