#pragma once

#include "engine/Clip.h"
#include "engine/Node.h"
#include "engine/TextField.h"

#include <memory>

namespace orv::ui {
class Button;
}

namespace orv::persistence {

// The export screen telaExportar: where the images go, the storage permission, the image
// help, the portrait and the token, and Back.
std::unique_ptr<engine::Node> buildExportScreen();

struct ExportElements {
    engine::Clip* screen {};
    engine::TextField* instrucoes {};
    engine::TextField* txtExportar {};
    ui::Button* btnExportarAjuda {};
    ui::Button* btnVoltar {};
    // The outcome of the latest export.
    engine::TextField* txtResultado {};
    // The head and shoulders as a square portrait, and as a round token.
    ui::Button* btnRetrato {};
    ui::Button* btnToken {};

    static ExportElements find(const engine::Node& root);
};

}
