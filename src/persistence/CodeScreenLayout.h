#pragma once

#include "engine/Clip.h"
#include "engine/Node.h"
#include "engine/Shape.h"
#include "engine/TextField.h"

#include <memory>

namespace orv::platform {
class Clipboard;
}
namespace orv::ui {
class Button;
class TextArea;
}

namespace orv::persistence {

// The most the code's text area takes, in characters: far above any hero's code (a few
// thousand), and a screenful of work for the text engine at most.
inline constexpr std::size_t kMaxCodeText = 64 * 1024;

// The code screen telaCodigo: the code in the text area imputCodigo, Copy, Paste, Use Code,
// the code as a QR code to scan (btnQrCodigo, enlarged in qrAmpliado while tapped) and Back.
std::unique_ptr<engine::Node> buildCodeScreen(platform::Clipboard* clipboard);

// Where the QR code's picture stands, on the screen and enlarged.
inline constexpr engine::Rect kQrPreview { 46, 672, 164, 164 };
inline constexpr engine::Rect kQrEnlarged { 20, 170, 600, 600 };

struct CodeScreenElements {
    engine::Clip* screen {};
    ui::TextArea* imputCodigo {};
    ui::Button* btnCopiarCodigo {};
    ui::Button* btnColarCodigo {};
    ui::Button* btnUsarCodigo {};
    ui::Button* btnVoltar {};
    engine::Node* btnQrCodigo {};
    engine::TextField* txtQrCodigo {};
    // Said instead when the code is more than a QR code holds.
    engine::TextField* txtQrLongo {};
    engine::Shape* qrCodigo {};
    engine::Node* qrAmpliado {};
    engine::Shape* qrAmpliadoCodigo {};

    static CodeScreenElements find(const engine::Node& root);
};

}
