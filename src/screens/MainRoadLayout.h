#pragma once

#include "catalogue/Models.h"
#include "engine/Clip.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "persistence/SlotsLayout.h"

#include <array>
#include <memory>

namespace orv::ui {
class Button;
}

namespace orv::screens {

// The three screens of the main road, top to bottom: start, model choice, load.
std::unique_ptr<engine::Node> buildLoadScreen();
std::unique_ptr<engine::Node> buildModelScreen();
std::unique_ptr<engine::Node> buildStartScreen();

// The empty `retrato` places that the main road fills with a model's picture: their size
// in the place's own coordinates, drawn from (0, 0).
inline constexpr engine::Size kLoadPortraitSize { 220, 300 };
inline constexpr engine::Size kCardPortraitSize { 120, 164 };

struct MainRoadElements {
    engine::Clip* telaIniciar {};
    // Back to the hero kept from an earlier session; hidden while none is kept.
    ui::Button* btnContinuar {};
    engine::Node* telaModelos {};
    ui::ScrollPane* modelPane {};
    engine::Node* modelCards {};
    // In catalogue order of the models.
    std::array<ui::Button*, catalogue::kModelCount> modelButtons {};
    std::array<engine::Node*, catalogue::kModelCount> cardPortraits {};
    ui::Button* btnVoltarModelos {};
    engine::Node* telaCarregar {};
    engine::Clip* loadPicture {};
    std::array<engine::Node*, catalogue::kModelCount> loadPortraits {};
    ui::Button* btnNovo {};
    engine::Node* carregandoModelo {};
    engine::Node* barra {};
    persistence::SlotButtons loadSlots;
    ui::Button* btnVoltarCarregar {};

    static MainRoadElements find(const engine::Node& root);
};

}
