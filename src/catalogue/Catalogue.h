#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::catalogue {

// The 54 figure layers, in catalogue order.
enum class LayerId : std::uint8_t {
    pele, peled, pelee, rosto, sobrancelhas, olhos, nariz, boca, orelhas, testa,
    cabelo, cabelof, cabelot, bigode, barba, mascara, elmo, elmot, pescoco,
    ombrod, ombrodt, ombroe, ombroet, camisa, bracod, bracoe, peitoral, anted, antee,
    cotovelod, cotoveloe, maod, maodf, maoe, maoef, cintura, calca, calcaf, calcat,
    joelhod, joelhoe, ped, pee, pedf, peef, costas, asas, apendice,
    itemd, itemdt, itemdf, iteme, itemef, cenario,
};
inline constexpr std::size_t kLayerCount = 54;

// The 49 groups, in group-menu order.
enum class GroupId : std::uint8_t {
    Pele, Rosto, Sobrancelhas, Olhos, Nariz, Boca, Orelhas, Testa, Cabelo, Bigode, Barba, Mascara, Elmo,
    Pescoco, Ombrod, Ombroe, Ombros, Camisa, Bracod, Bracoe, Bracos, Peitoral, Anted, Antee, Antes,
    Cotovelod, Cotoveloe, Cotovelos, Maod, Maoe, Maos, Cintura, Calca, Calcaf, Joelhod, Joelhoe, Joelhos,
    Ped, Pee, Pes, Pedf, Peef, Pesf, Costas, Asas, Apendice, Itemd, Iteme, Cenario,
};
inline constexpr std::size_t kGroupCount = 49;

enum class Zoom : std::uint8_t { In, Out };

struct LayerInfo {
    LayerId layer;
    std::string_view id;          // "pele"
    std::string_view object;      // "mcPele"
    std::string_view tapHandler;  // "mcPeleClick"
    GroupId tappedGroup;          // the group a tap on the layer opens
    std::optional<GroupId> alsoDrivenBy; // the both-sides group, if any
};

struct GroupInfo {
    GroupId group;
    std::string_view id;          // "Pele"
    std::string_view button;      // "btnPele"
    std::string_view handler;     // "btnPeleClick"
    // The object whose identity is the group's key while it is open: the layer object of
    // the same id, or the group's own never-shown object for the both-sides groups.
    std::string_view keyObject;   // "mcPele", "mcOmbros"
    bool bothSides;
    Zoom zoom;
    // The layer whose thumbnail asset the group lists (its own, or the right side's).
    LayerId thumbnailLayer;
    // The layers whose variant the group sets, in table order.
    std::span<const LayerId> drives;
    // The layers whose slot k each picker k tints.
    std::span<const LayerId> colours;
    // Picker 1 also tints this slot of this layer (the eyebrows take hair and skin colour).
    std::optional<std::pair<LayerId, int>> picker1Extra;
};

const std::array<LayerInfo, kLayerCount>& layers();
const std::array<GroupInfo, kGroupCount>& groups();
const LayerInfo& layer(LayerId id);
const GroupInfo& group(GroupId id);
std::optional<LayerId> layerById(std::string_view id);
std::optional<GroupId> groupById(std::string_view id);

// "Nenhum": the key of no open group.
inline constexpr std::string_view kNoGroupObject = "mcNenhum";

}
