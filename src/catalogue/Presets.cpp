/*
 * Answers the preset lookups from constant tables fixed at build time. Both lookups turn a preset
 * counted from 1 into a table index through presetIndex, so they reject the same numbers with the
 * same exception. The follower spans point at constants that live as long as the program, so
 * callers may keep them.
 */
#include "catalogue/Presets.h"

#include <stdexcept>
#include <string>

namespace orv::catalogue {

namespace {

using catalogue::LayerId;
using catalogue::ModelId;
using L = LayerId;

// Given to pele; the same for every model.
constexpr std::array<BodyTransform, kPresetCount> kBodyPresets { {
    { 1, 0, 0 },
    { 1.1, -30, -75 },
    { 0.9, 30, 80 },
    { 0.8, 60, 160 },
} };

// The model is stored so that the assertion below can check the row order; headPreset does not
// search by it.
struct HeadRow {
    ModelId model;
    std::array<engine::Point, kPresetCount> positions;
};

// Given to rosto for presets 1..4, tuned per pose so that the unscaled head sits on the scaled body.
constexpr std::array<HeadRow, catalogue::kModelCount> kHeadPresets { {
    { ModelId::GuerreiroM, { { { 0, 0 }, { 0, -50 }, { 0, 55 }, { 0, 110 } } } },
    { ModelId::GuerreiroF, { { { 0, 0 }, { 0, -45 }, { -5, 50 }, { -10, 105 } } } },
    { ModelId::MagoM, { { { 0, 0 }, { -5, -50 }, { 5, 55 }, { 10, 110 } } } },
    { ModelId::MagoF, { { { 0, 0 }, { 0, -45 }, { 0, 50 }, { 5, 105 } } } },
    { ModelId::LadinoM, { { { 0, 0 }, { -5, -35 }, { 5, 40 }, { 10, 80 } } } },
    { ModelId::LadinoF, { { { 0, 0 }, { 5, -35 }, { -5, 40 }, { -10, 80 } } } },
} };

// headPreset uses the enum value as the row index, so a row out of order would give one model
// another's head positions. This stops the build instead.
static_assert([] {
    for (std::size_t i = 0; i < kHeadPresets.size(); ++i) {
        if (std::size_t(kHeadPresets[i].model) != i)
            return false;
    }
    return true;
}());

// rosto and pele stand in neither follower list, since they are the sources the followers copy.
constexpr std::array<LayerId, 14> kHeadFollowers {
    L::olhos, L::sobrancelhas, L::nariz, L::boca, L::orelhas, L::testa, L::cabelo,
    L::cabelof, L::cabelot, L::barba, L::bigode, L::mascara, L::elmo, L::elmot,
};

constexpr std::array<LayerId, 37> kBodyFollowers {
    L::peled, L::pelee, L::pescoco, L::ombrod, L::ombrodt, L::ombroe, L::ombroet, L::camisa,
    L::bracod, L::bracoe, L::peitoral, L::anted, L::antee, L::cotovelod, L::cotoveloe, L::maod,
    L::maodf, L::maoe, L::maoef, L::cintura, L::calca, L::calcaf, L::calcat, L::joelhod,
    L::joelhoe, L::ped, L::pee, L::pedf, L::peef, L::costas, L::asas, L::apendice,
    L::itemd, L::itemdt, L::itemdf, L::iteme, L::itemef,
};

std::size_t presetIndex(int preset)
{
    // Checked before the subtraction: 0 would otherwise become a huge unsigned index.
    if (preset < 1 || preset > kPresetCount)
        throw std::out_of_range("body preset " + std::to_string(preset) + " outside 1.." + std::to_string(kPresetCount));
    return std::size_t(preset - 1);
}

}

BodyTransform bodyPreset(int preset) { return kBodyPresets[presetIndex(preset)]; }

engine::Point headPreset(ModelId model, int preset)
{
    // MagoF with preset 4 reads row 3, position 3, which is { 5, 105 }.
    return kHeadPresets.at(std::size_t(model)).positions[presetIndex(preset)];
}

std::span<const LayerId> headFollowers() { return kHeadFollowers; }

std::span<const LayerId> bodyFollowers() { return kBodyFollowers; }

}
