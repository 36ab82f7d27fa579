#pragma once

#include "catalogue/Models.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace orv::engine {
class Node;
}

namespace orv::catalogue {

// The editor's shared state record, one instance owned by the main object for the life of
// the app and read and written by the editing, persistence and screen subsystems.
// Whether the stage shows the whole body or is zoomed to the head.
enum class ZoomState { Corpo, Cabeca };
// "corpo" or "cabeca", the words the state is reported in.
constexpr std::string_view zoomStateName(ZoomState z) { return z == ZoomState::Cabeca ? "cabeca" : "corpo"; }

struct EditorState {
    // "nenhum" until a model is chosen, then one of the six model ids; the code reader may
    // set it too.
    std::string modeloTipo { kNoModel };
    // The open group's key (a layer object, a both-sides group's own object, or the
    // mcNenhum object for none). Compared only for identity.
    const engine::Node* desenhoAtual { nullptr };
    ZoomState tamanhoPalco { ZoomState::Corpo };
    // "fisico1" .. "fisico4".
    std::string fisico { "fisico1" };
    int menuLocal { 0 };
    std::int32_t contadorList { 1 };
    std::vector<std::string> codigoSave;

    std::optional<ModelId> model() const { return modelById(modeloTipo); }
};

}
