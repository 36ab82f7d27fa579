/*
 * Holds a compile-time table of the six models, one row each with an id and a layer order, and
 * derives from it the names the rest of the app uses. On first use the rows are expanded into one
 * shared Tables object, and models() and model() hand out references into it. The path and store
 * functions look a model up there and join its id or prefix with a layer id or slot number.
 * modelById() goes the other way, from id text to enum value, by scanning the rows directly.
 */
#include "catalogue/Models.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace orv::catalogue {

namespace {

using L = LayerId;

// The id views point at string literals, so they stay valid for the whole run. A stacking list
// with too many entries fails to compile, but one that is too short compiles and fills the rest
// with the LayerId of value zero, so count the entries after an edit.
struct ModelRow {
    ModelId model;
    std::string_view id;
    std::array<LayerId, kLayerCount> stacking;
};

// Button and picture order; each stacking column runs from depth 1 (bottom) to depth 54 (top).
constexpr std::array<ModelRow, kModelCount> kModelRows { {
    { ModelId::GuerreiroM, "guerreiroM", {
        L::cenario, L::cabelot, L::costas, L::apendice, L::asas, L::itemdt, L::ombrodt, L::ombroet, L::elmot,
        L::calcat, L::pele, L::maod, L::itemd, L::peled, L::calca, L::bracod, L::maodf, L::cotovelod,
        L::anted, L::camisa, L::ped, L::pedf, L::pee, L::peef, L::joelhod, L::joelhoe, L::calcaf,
        L::bracoe, L::peitoral, L::cintura, L::pescoco, L::itemdf, L::ombrod, L::ombroe, L::maoe, L::iteme,
        L::pelee, L::maoef, L::cotoveloe, L::antee, L::itemef, L::rosto, L::olhos, L::sobrancelhas, L::boca,
        L::barba, L::bigode, L::nariz, L::cabelo, L::mascara, L::orelhas, L::testa, L::cabelof, L::elmo,
    } },
    { ModelId::GuerreiroF, "guerreiroF", {
        L::cenario, L::cabelot, L::costas, L::apendice, L::asas, L::itemdt, L::ombrodt, L::ombroet, L::elmot,
        L::calcat, L::pele, L::maod, L::calca, L::bracod, L::cotovelod, L::anted, L::camisa, L::ped,
        L::pedf, L::pee, L::peef, L::joelhod, L::joelhoe, L::calcaf, L::bracoe, L::peitoral, L::cintura,
        L::pescoco, L::ombrod, L::ombroe, L::maoe, L::iteme, L::pelee, L::maoef, L::cotoveloe, L::antee,
        L::itemef, L::rosto, L::olhos, L::sobrancelhas, L::boca, L::barba, L::bigode, L::nariz, L::cabelo,
        L::mascara, L::orelhas, L::testa, L::cabelof, L::elmo, L::itemd, L::peled, L::maodf, L::itemdf,
    } },
    { ModelId::MagoM, "magoM", {
        L::cenario, L::cabelot, L::costas, L::apendice, L::asas, L::itemdt, L::ombrodt, L::ombroet, L::elmot,
        L::calcat, L::pele, L::maod, L::calca, L::bracod, L::cotovelod, L::anted, L::camisa, L::ped,
        L::pedf, L::pee, L::peef, L::joelhod, L::joelhoe, L::calcaf, L::bracoe, L::peitoral, L::cintura,
        L::pescoco, L::ombrod, L::ombroe, L::maoe, L::iteme, L::pelee, L::maoef, L::cotoveloe, L::antee,
        L::rosto, L::olhos, L::sobrancelhas, L::boca, L::barba, L::bigode, L::nariz, L::cabelo, L::mascara,
        L::orelhas, L::testa, L::cabelof, L::elmo, L::itemd, L::peled, L::maodf, L::itemef, L::itemdf,
    } },
    { ModelId::MagoF, "magoF", {
        L::cenario, L::cabelot, L::costas, L::apendice, L::asas, L::itemdt, L::ombrodt, L::ombroet, L::elmot,
        L::calcat, L::pele, L::maod, L::calca, L::bracod, L::cotovelod, L::anted, L::camisa, L::ped,
        L::pedf, L::pee, L::peef, L::joelhod, L::joelhoe, L::calcaf, L::bracoe, L::peitoral, L::cintura,
        L::pescoco, L::ombrod, L::ombroe, L::maoe, L::iteme, L::pelee, L::maoef, L::cotoveloe, L::antee,
        L::itemef, L::rosto, L::olhos, L::sobrancelhas, L::boca, L::barba, L::bigode, L::nariz, L::cabelo,
        L::mascara, L::orelhas, L::testa, L::cabelof, L::elmo, L::itemd, L::peled, L::maodf, L::itemdf,
    } },
    { ModelId::LadinoM, "ladinoM", {
        L::cenario, L::cabelot, L::costas, L::apendice, L::asas, L::itemdt, L::ombrodt, L::ombroet, L::elmot,
        L::calcat, L::pele, L::maod, L::itemd, L::peled, L::calca, L::bracod, L::maodf, L::cotovelod,
        L::anted, L::camisa, L::ped, L::pedf, L::pee, L::peef, L::joelhod, L::joelhoe, L::calcaf,
        L::peitoral, L::cintura, L::bracoe, L::pescoco, L::itemdf, L::ombrod, L::ombroe, L::maoe, L::iteme,
        L::pelee, L::maoef, L::cotoveloe, L::antee, L::itemef, L::rosto, L::olhos, L::sobrancelhas, L::boca,
        L::barba, L::bigode, L::nariz, L::cabelo, L::mascara, L::orelhas, L::testa, L::cabelof, L::elmo,
    } },
    { ModelId::LadinoF, "ladinoF", {
        L::cenario, L::iteme, L::cabelot, L::costas, L::apendice, L::asas, L::itemdt, L::ombrodt, L::ombroet,
        L::elmot, L::calcat, L::pele, L::maod, L::calca, L::bracod, L::cotovelod, L::anted, L::camisa,
        L::ped, L::pedf, L::pee, L::peef, L::joelhod, L::joelhoe, L::calcaf, L::bracoe, L::peitoral,
        L::cintura, L::pescoco, L::ombrod, L::ombroe, L::maoe, L::itemef, L::pelee, L::maoef, L::cotoveloe,
        L::antee, L::rosto, L::olhos, L::sobrancelhas, L::boca, L::barba, L::bigode, L::nariz, L::cabelo,
        L::mascara, L::orelhas, L::testa, L::cabelof, L::elmo, L::itemd, L::peled, L::maodf, L::itemdf,
    } },
} };

// model() indexes the table by enum value.
static_assert([] {
    // Swapping the MagoM and MagoF rows, for example, would put value 3 at index 2 and stop the
    // build here, instead of letting lookups return the wrong model.
    for (std::size_t i = 0; i < kModelCount; ++i) {
        if (std::size_t(kModelRows[i].model) != i)
            return false;
    }
    return true;
}());

// The names made from the id with its first letter capitalised, held here once so that the
// string_views of the info table stay valid for the life of the app.
struct Tables {
    std::array<std::string, kModelCount> suffixes;
    std::array<std::string, kModelCount> buttons;
    std::array<std::string, kModelCount> handlers;
    std::array<std::string, kModelCount> storePrefixes;
    std::array<ModelInfo, kModelCount> models;

    Tables()
    {
        for (std::size_t i = 0; i < kModelCount; ++i) {
            const ModelRow& row = kModelRows[i];
            suffixes[i] = std::string(row.id);
            // toupper is undefined for negative values other than EOF, and plain char may be
            // signed, hence the cast. Only the first letter changes: "magoF" becomes "MagoF".
            suffixes[i][0] = char(std::toupper(static_cast<unsigned char>(suffixes[i][0])));
            // Each name builds on an earlier one, so the order matters: "MagoF" gives
            // "btnModeloMagoF", then "btnModeloMagoFClick". All four strings must be finished
            // before ModelInfo takes its views of them below.
            buttons[i] = "btnModelo" + suffixes[i];
            handlers[i] = buttons[i] + "Click";
            storePrefixes[i] = "slot" + suffixes[i];
            // The number is the model's place in the table, the frame of the load screen's picture.
            models[i] = ModelInfo { row.model, int(i) + 1, row.id, buttons[i], handlers[i], storePrefixes[i],
                suffixes[i], row.stacking };
        }
    }
    // The models of a copy would still view the strings of the object it was copied from, and
    // dangle once that object was gone.
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;
};

const Tables& tables()
{
    // C++ runs this initialisation once even if several threads arrive together. Building on the
    // first call also means that code running during static initialisation elsewhere finds the
    // table complete.
    static const Tables t;
    return t;
}

}

const std::array<ModelInfo, kModelCount>& models() { return tables().models; }

// at() throws std::out_of_range for a number cast to ModelId that lies outside 0..5, where []
// would read past the array.
const ModelInfo& model(ModelId id) { return models().at(std::size_t(id)); }

// The match is exact and case-sensitive: "magoM" gives ModelId::MagoM, while "MagoM" and empty
// text fall through to nullopt. Reading kModelRows leaves Tables unbuilt.
std::optional<ModelId> modelById(std::string_view id)
{
    for (auto& row : kModelRows) {
        if (row.id == id)
            return row.model;
    }
    return std::nullopt;
}

std::string assetPath(ModelId m, LayerId l)
{
    // One background serves all six models.
    if (l == LayerId::cenario)
        return "itens/cenario";
    return "itens/" + std::string(model(m).id) + "/" + std::string(layer(l).id);
}

std::string thumbnailPath(ModelId m, GroupId g) { return assetPath(m, group(g).thumbnailLayer) + "_T"; }

std::string storeName(ModelId m, int slot)
{
    // A number outside 1..20 would name a store beyond the 120 the app keeps.
    if (slot < 1 || slot > kSlotsPerModel)
        throw std::out_of_range("slot number " + std::to_string(slot) + " outside 1.." + std::to_string(kSlotsPerModel));
    // The number is not padded: slot 7 of MagoF is "slotMagoF7", and sorting the names as text
    // puts slot 10 before slot 2.
    return std::string(model(m).storePrefix) + std::to_string(slot);
}

}
