#pragma once

#include "engine/Clip.h"
#include "engine/Node.h"

#include <memory>

namespace orv::platform {
class Clipboard;
}
namespace orv::ui {
class Button;
class TextArea;
}

namespace orv::persistence {

// The code screen telaCodigo: the code in the text area imputCodigo, Copy, Paste, Use Code
// and Back.
std::unique_ptr<engine::Node> buildCodeScreen(platform::Clipboard* clipboard);

struct CodeScreenElements {
    engine::Clip* screen {};
    ui::TextArea* imputCodigo {};
    ui::Button* btnCopiarCodigo {};
    ui::Button* btnColarCodigo {};
    ui::Button* btnUsarCodigo {};
    ui::Button* btnVoltar {};

    static CodeScreenElements find(const engine::Node& root);
};

}
