#pragma once

#include "catalogue/Catalogue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orv::catalogue {

enum class ModelId : std::uint8_t { GuerreiroM, GuerreiroF, MagoM, MagoF, LadinoM, LadinoF };
inline constexpr std::size_t kModelCount = 6;

struct ModelInfo {
    ModelId model;
    int number;                   // 1..6: the frame of the load screen's picture
    std::string_view id;          // "guerreiroM"
    std::string_view button;      // "btnModeloGuerreiroM"
    std::string_view handler;     // "btnModeloGuerreiroMClick"
    std::string_view storePrefix; // "slotGuerreiroM"
    std::string_view animSuffix;  // "GuerreiroM", as in zoomInXGuerreiroM
    // The layers from depth 1 (bottom) to depth 54 (top).
    std::array<LayerId, kLayerCount> stacking;
};

const std::array<ModelInfo, kModelCount>& models();
const ModelInfo& model(ModelId id);
// Null for "nenhum" and any text that is not one of the six ids.
std::optional<ModelId> modelById(std::string_view id);

// "itens/guerreiroM/pele"; the background is the shared "itens/cenario".
std::string assetPath(ModelId model, LayerId layer);
// "itens/guerreiroM/pele_T" for a group's thumbnails; "itens/cenario_T" for the background.
std::string thumbnailPath(ModelId model, GroupId group);
// "slotGuerreiroM1" ... "slotLadinoF20".
std::string storeName(ModelId model, int slot);
inline constexpr int kSlotsPerModel = 20;
inline constexpr std::string_view kNoModel = "nenhum";

}
