#pragma once

#include "engine/Clip.h"
#include "engine/Node.h"
#include "engine/TextField.h"

#include <memory>
#include <string>

namespace orv::ui {
class Button;
}

namespace orv::screens {

// The editor menu sheet with its thirteen entries, resting as laid out at y 0.
void buildMenu(engine::Node& root);
// The open and close tabs that share one place at the left edge.
void buildMenuButtons(engine::Node& root);
// A question over the editor (telaNovo, telaAviso, telaSair): its text, Yes and No.
std::unique_ptr<engine::Node> buildQuestion(std::string name);
std::unique_ptr<engine::Node> buildPromotion();
std::unique_ptr<engine::Node> buildCredits();

struct QuestionElements {
    engine::Clip* screen {};
    ui::Button* btnSim {};
    ui::Button* btnNao {};
};

// Where the open menu's veil waits while the menu is closed.
inline constexpr double kMenuVeilAway = 2000;

struct MenuElements {
    engine::Clip* menu {};
    engine::Node* veuMenu {};
    engine::Node* folha {};
    ui::Button* btnMenuAbrir {};
    ui::Button* btnMenuFechar {};
    ui::Button* btnNovo {};
    ui::Button* btnSalvar {};
    ui::Button* btnAviso {};
    ui::Button* btnCodigo {};
    ui::Button* btnExportar {};
    ui::Button* btnAjuda {};
    ui::Button* btnCreditos {};
    ui::Button* btnSair {};
    ui::Button* btnSite {};
    ui::Button* btnFace {};
    ui::Button* btnInsta {};
    ui::Button* btnTwitter {};
    ui::Button* btnYoutube {};
    QuestionElements telaNovo;
    QuestionElements telaAviso;
    QuestionElements telaSair;
    engine::Node* telaCreditos {};
    ui::Button* btnVoltarCreditos {};
    engine::Clip* telaPropaganda {};
    ui::Button* btnPropaganda {};
    ui::Button* btnPropagandaSair {};

    static MenuElements find(const engine::Node& root);
};

}
