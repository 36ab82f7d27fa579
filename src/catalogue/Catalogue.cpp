/*
 * Ties the figure's layers to the menu groups and serves both as ready-made records. Two constant
 * tables are written by hand and checked while compiling. The first call that needs the derived
 * names builds a single Tables object from them, and later calls return references into that
 * object. Lookups by text id scan the hand-written tables directly, so they do not depend on that
 * object. The views and spans handed out stay valid until static objects are destroyed at exit.
 */
#include "catalogue/Catalogue.h"

#include <cctype>
#include <initializer_list>
#include <string>

namespace orv::catalogue {

namespace {

using L = LayerId;
using G = GroupId;

// The hand-written facts about one layer, from which Tables derives the remaining names. For
// example, ombrodt opens Ombrod when tapped and also follows Ombros.
struct LayerRow {
    LayerId layer;
    // Must be lower case throughout: hasLayerOfSameId lowers the group's id only and compares it
    // with this text as it stands.
    std::string_view id;
    GroupId tappedGroup;
    // The same relation appears from the other side in the drives of the both-sides group. The
    // build check below compares row positions only, so a change here has to be matched there by
    // hand.
    std::optional<GroupId> alsoDrivenBy;
};

// Catalogue order: the order in which the layer objects are created and asset addresses prepared.
constexpr std::array<LayerRow, kLayerCount> kLayerRows { {
    { L::pele, "pele", G::Pele, {} },
    { L::peled, "peled", G::Pele, {} },
    { L::pelee, "pelee", G::Pele, {} },
    { L::rosto, "rosto", G::Rosto, {} },
    { L::sobrancelhas, "sobrancelhas", G::Sobrancelhas, {} },
    { L::olhos, "olhos", G::Olhos, {} },
    { L::nariz, "nariz", G::Nariz, {} },
    { L::boca, "boca", G::Boca, {} },
    { L::orelhas, "orelhas", G::Orelhas, {} },
    { L::testa, "testa", G::Testa, {} },
    { L::cabelo, "cabelo", G::Cabelo, {} },
    { L::cabelof, "cabelof", G::Cabelo, {} },
    { L::cabelot, "cabelot", G::Cabelo, {} },
    { L::bigode, "bigode", G::Bigode, {} },
    { L::barba, "barba", G::Barba, {} },
    { L::mascara, "mascara", G::Mascara, {} },
    { L::elmo, "elmo", G::Elmo, {} },
    { L::elmot, "elmot", G::Elmo, {} },
    { L::pescoco, "pescoco", G::Pescoco, {} },
    { L::ombrod, "ombrod", G::Ombrod, G::Ombros },
    { L::ombrodt, "ombrodt", G::Ombrod, G::Ombros },
    { L::ombroe, "ombroe", G::Ombroe, G::Ombros },
    { L::ombroet, "ombroet", G::Ombroe, G::Ombros },
    { L::camisa, "camisa", G::Camisa, {} },
    { L::bracod, "bracod", G::Bracod, G::Bracos },
    { L::bracoe, "bracoe", G::Bracoe, G::Bracos },
    { L::peitoral, "peitoral", G::Peitoral, {} },
    { L::anted, "anted", G::Anted, G::Antes },
    { L::antee, "antee", G::Antee, G::Antes },
    { L::cotovelod, "cotovelod", G::Cotovelod, G::Cotovelos },
    { L::cotoveloe, "cotoveloe", G::Cotoveloe, G::Cotovelos },
    { L::maod, "maod", G::Maod, G::Maos },
    { L::maodf, "maodf", G::Maod, G::Maos },
    { L::maoe, "maoe", G::Maoe, G::Maos },
    { L::maoef, "maoef", G::Maoe, G::Maos },
    { L::cintura, "cintura", G::Cintura, {} },
    { L::calca, "calca", G::Calca, {} },
    { L::calcaf, "calcaf", G::Calcaf, {} },
    { L::calcat, "calcat", G::Calcaf, {} },
    { L::joelhod, "joelhod", G::Joelhod, G::Joelhos },
    { L::joelhoe, "joelhoe", G::Joelhoe, G::Joelhos },
    { L::ped, "ped", G::Ped, G::Pes },
    { L::pee, "pee", G::Pee, G::Pes },
    { L::pedf, "pedf", G::Pedf, G::Pesf },
    { L::peef, "peef", G::Peef, G::Pesf },
    { L::costas, "costas", G::Costas, {} },
    { L::asas, "asas", G::Asas, {} },
    { L::apendice, "apendice", G::Apendice, {} },
    { L::itemd, "itemd", G::Itemd, {} },
    { L::itemdt, "itemdt", G::Itemd, {} },
    { L::itemdf, "itemdf", G::Itemd, {} },
    { L::iteme, "iteme", G::Iteme, {} },
    { L::itemef, "itemef", G::Iteme, {} },
    { L::cenario, "cenario", G::Cenario, {} },
} };

// A short list of layers stored inside its row, so that the group table stays one constant table
// and the spans handed out point into it.
struct LayerList {
    // Seven places fit the longest list, the colours of Pele. Shorter lists leave the tail at the
    // zero value, which is LayerId::pele, so readers must stop at size and not walk the whole
    // array.
    std::array<LayerId, 7> ids {};
    std::size_t size { 0 };

    // Takes a braced list, including the empty one that gives Cenario no colours. The rows are
    // built in constant evaluation, where writing past the array is an error, so an eighth entry
    // stops the build and ids must grow first.
    constexpr LayerList(std::initializer_list<LayerId> list)
    {
        for (LayerId id : list)
            ids[size++] = id;
    }
    constexpr std::span<const LayerId> view() const { return { ids.data(), size }; }
};

// The hand-written facts about one group. Tables copies them into GroupInfo and adds the derived
// names and the both-sides flag, which is worked out from the id and therefore has no column here.
struct GroupRow {
    GroupId group;
    std::string_view id;
    Zoom zoom;
    LayerId thumbnailLayer;
    LayerList drives;
    // Written separately because tinting can reach further than the variant does: Camisa drives
    // camisa alone, yet its pickers also tint bracod and bracoe.
    LayerList colours;
    // Layer and slot that the first picker tints as well. Pele reaches slot 2 of sobrancelhas and
    // Cabelo slot 1, so the two groups do not overwrite each other's eyebrow colour.
    std::optional<std::pair<LayerId, int>> picker1Extra;
};

// Group-menu order. The colour lists have an order of their own, which differs from the drive
// order for the both-sides groups.
constexpr std::array<GroupRow, kGroupCount> kGroupRows { {
    { G::Pele, "Pele", Zoom::Out, L::pele, { L::pele, L::peled, L::pelee },
        { L::pele, L::peled, L::pelee, L::rosto, L::orelhas, L::boca, L::nariz }, std::pair { L::sobrancelhas, 2 } },
    { G::Rosto, "Rosto", Zoom::In, L::rosto, { L::rosto }, { L::rosto }, {} },
    { G::Sobrancelhas, "Sobrancelhas", Zoom::In, L::sobrancelhas, { L::sobrancelhas }, { L::sobrancelhas }, {} },
    { G::Olhos, "Olhos", Zoom::In, L::olhos, { L::olhos }, { L::olhos }, {} },
    { G::Nariz, "Nariz", Zoom::In, L::nariz, { L::nariz }, { L::nariz }, {} },
    { G::Boca, "Boca", Zoom::In, L::boca, { L::boca }, { L::boca }, {} },
    { G::Orelhas, "Orelhas", Zoom::In, L::orelhas, { L::orelhas }, { L::orelhas }, {} },
    { G::Testa, "Testa", Zoom::In, L::testa, { L::testa }, { L::testa }, {} },
    { G::Cabelo, "Cabelo", Zoom::In, L::cabelo, { L::cabelo, L::cabelof, L::cabelot },
        { L::cabelo, L::cabelof, L::cabelot, L::barba, L::bigode }, std::pair { L::sobrancelhas, 1 } },
    { G::Bigode, "Bigode", Zoom::In, L::bigode, { L::bigode }, { L::bigode }, {} },
    { G::Barba, "Barba", Zoom::In, L::barba, { L::barba }, { L::barba, L::bigode }, {} },
    { G::Mascara, "Mascara", Zoom::In, L::mascara, { L::mascara }, { L::mascara }, {} },
    { G::Elmo, "Elmo", Zoom::In, L::elmo, { L::elmo, L::elmot }, { L::elmo, L::elmot }, {} },
    { G::Pescoco, "Pescoco", Zoom::Out, L::pescoco, { L::pescoco }, { L::pescoco }, {} },
    { G::Ombrod, "Ombrod", Zoom::Out, L::ombrod, { L::ombrod, L::ombrodt }, { L::ombrod, L::ombrodt }, {} },
    { G::Ombroe, "Ombroe", Zoom::Out, L::ombroe, { L::ombroe, L::ombroet }, { L::ombroe, L::ombroet }, {} },
    { G::Ombros, "Ombros", Zoom::Out, L::ombrod, { L::ombrod, L::ombrodt, L::ombroe, L::ombroet },
        { L::ombrod, L::ombroe, L::ombrodt, L::ombroet }, {} },
    { G::Camisa, "Camisa", Zoom::Out, L::camisa, { L::camisa }, { L::camisa, L::bracod, L::bracoe }, {} },
    { G::Bracod, "Bracod", Zoom::Out, L::bracod, { L::bracod }, { L::bracod }, {} },
    { G::Bracoe, "Bracoe", Zoom::Out, L::bracoe, { L::bracoe }, { L::bracoe }, {} },
    { G::Bracos, "Bracos", Zoom::Out, L::bracod, { L::bracod, L::bracoe }, { L::bracod, L::bracoe }, {} },
    { G::Peitoral, "Peitoral", Zoom::Out, L::peitoral, { L::peitoral }, { L::peitoral }, {} },
    { G::Anted, "Anted", Zoom::Out, L::anted, { L::anted }, { L::anted }, {} },
    { G::Antee, "Antee", Zoom::Out, L::antee, { L::antee }, { L::antee }, {} },
    { G::Antes, "Antes", Zoom::Out, L::anted, { L::anted, L::antee }, { L::anted, L::antee }, {} },
    { G::Cotovelod, "Cotovelod", Zoom::Out, L::cotovelod, { L::cotovelod }, { L::cotovelod }, {} },
    { G::Cotoveloe, "Cotoveloe", Zoom::Out, L::cotoveloe, { L::cotoveloe }, { L::cotoveloe }, {} },
    { G::Cotovelos, "Cotovelos", Zoom::Out, L::cotovelod, { L::cotovelod, L::cotoveloe }, { L::cotovelod, L::cotoveloe }, {} },
    { G::Maod, "Maod", Zoom::Out, L::maod, { L::maod, L::maodf }, { L::maod, L::maodf }, {} },
    { G::Maoe, "Maoe", Zoom::Out, L::maoe, { L::maoe, L::maoef }, { L::maoe, L::maoef }, {} },
    { G::Maos, "Maos", Zoom::Out, L::maod, { L::maod, L::maodf, L::maoe, L::maoef },
        { L::maod, L::maoe, L::maodf, L::maoef }, {} },
    { G::Cintura, "Cintura", Zoom::Out, L::cintura, { L::cintura }, { L::cintura }, {} },
    { G::Calca, "Calca", Zoom::Out, L::calca, { L::calca }, { L::calca }, {} },
    { G::Calcaf, "Calcaf", Zoom::Out, L::calcaf, { L::calcaf, L::calcat }, { L::calcaf, L::calcat }, {} },
    { G::Joelhod, "Joelhod", Zoom::Out, L::joelhod, { L::joelhod }, { L::joelhod }, {} },
    { G::Joelhoe, "Joelhoe", Zoom::Out, L::joelhoe, { L::joelhoe }, { L::joelhoe }, {} },
    { G::Joelhos, "Joelhos", Zoom::Out, L::joelhod, { L::joelhod, L::joelhoe }, { L::joelhod, L::joelhoe }, {} },
    { G::Ped, "Ped", Zoom::Out, L::ped, { L::ped }, { L::ped }, {} },
    { G::Pee, "Pee", Zoom::Out, L::pee, { L::pee }, { L::pee }, {} },
    { G::Pes, "Pes", Zoom::Out, L::ped, { L::ped, L::pee }, { L::ped, L::pee }, {} },
    { G::Pedf, "Pedf", Zoom::Out, L::pedf, { L::pedf }, { L::pedf }, {} },
    { G::Peef, "Peef", Zoom::Out, L::peef, { L::peef }, { L::peef }, {} },
    { G::Pesf, "Pesf", Zoom::Out, L::pedf, { L::pedf, L::peef }, { L::pedf, L::peef }, {} },
    { G::Costas, "Costas", Zoom::Out, L::costas, { L::costas }, { L::costas }, {} },
    { G::Asas, "Asas", Zoom::Out, L::asas, { L::asas }, { L::asas }, {} },
    { G::Apendice, "Apendice", Zoom::Out, L::apendice, { L::apendice }, { L::apendice }, {} },
    { G::Itemd, "Itemd", Zoom::Out, L::itemd, { L::itemd, L::itemdt, L::itemdf }, { L::itemd, L::itemdt, L::itemdf }, {} },
    { G::Iteme, "Iteme", Zoom::Out, L::iteme, { L::iteme, L::itemef }, { L::iteme, L::itemef }, {} },
    // The background carries no tints.
    { G::Cenario, "Cenario", Zoom::Out, L::cenario, { L::cenario }, {}, {} },
} };

// layer() and group() index the tables by enum value.
static_assert([] {
    // Each row must stand at the position of its enum value. Swapping the pele and peled rows puts
    // value 1 at index 0 and fails the build. A forgotten last row fails too, since the
    // zero-filled row left at index 53 would hold value 0.
    for (std::size_t i = 0; i < kLayerCount; ++i) {
        if (std::size_t(kLayerRows[i].layer) != i)
            return false;
    }
    // The same check for the groups, so inserting a group means adding its enumerator and its row
    // at the same place.
    for (std::size_t i = 0; i < kGroupCount; ++i) {
        if (std::size_t(kGroupRows[i].group) != i)
            return false;
    }
    return true;
}());

// Handles ASCII letters only, which is enough for the ids, and is written out because std::tolower
// cannot be used in a constexpr function.
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A both-sides group is one that no layer shares its id with: it owns no layer and no tap.
constexpr bool hasLayerOfSameId(std::string_view groupId)
{
    // Compares without regard to the group's capitals. "Ombrod" becomes "ombrod" and finds its
    // layer, giving true. "Ombros" has the same length as ombrod and ombroe but differs in the
    // last letter, so the scan runs out and gives false.
    for (auto& row : kLayerRows) {
        // Equal lengths are settled first, which keeps row.id[i] below within bounds.
        if (row.id.size() != groupId.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < groupId.size(); ++i)
            same = same && lower(groupId[i]) == row.id[i];
        if (same)
            return true;
    }
    return false;
}

std::string capitalised(std::string_view id)
{
    // Works on a copy, because the view passed in points at constant text. The cast to unsigned
    // char is needed since std::toupper is undefined for negative char values.
    std::string out(id);
    if (!out.empty())
        out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// The names that follow from the ids ("mc" + Id, "btn" + Id + "Click", ...), made once; the
// string_views of the info tables point into the strings held here, so the object never moves.
struct Tables {
    // The string arrays own the text, while layers and groups only refer to it. A string must have
    // its final value before a view of it is taken, and must not be assigned again afterwards.
    std::array<std::string, kLayerCount> objects;
    std::array<std::string, kLayerCount> tapHandlers;
    std::array<std::string, kGroupCount> buttons;
    std::array<std::string, kGroupCount> handlers;
    std::array<std::string, kGroupCount> keyObjects;
    std::array<LayerInfo, kLayerCount> layers;
    std::array<GroupInfo, kGroupCount> groups;

    Tables()
    {
        for (std::size_t i = 0; i < kGroupCount; ++i) {
            // Has to be a reference: the spans taken from drives and colours point inside this
            // row, and a local copy would leave them dangling once the iteration ends.
            const GroupRow& row = kGroupRows[i];
            buttons[i] = "btn" + std::string(row.id);
            // Built from the button name just made, so the order matters: "Ombros" gives
            // "btnOmbros" and then "btnOmbrosClick".
            handlers[i] = buttons[i] + "Click";
            // For a group with a layer of its own, this equals that layer's object name letter for
            // letter ("mcPele"). Figure matches the two texts to find the group's key, so both
            // loops must form the name alike.
            keyObjects[i] = "mc" + std::string(row.id);
            groups[i] = GroupInfo { row.group, row.id, buttons[i], handlers[i], keyObjects[i],
                !hasLayerOfSameId(row.id), row.zoom, row.thumbnailLayer, row.drives.view(), row.colours.view(),
                row.picker1Extra };
        }
        for (std::size_t i = 0; i < kLayerCount; ++i) {
            const LayerRow& row = kLayerRows[i];
            // The object name keeps the layer's own id while the handler takes the group's:
            // ombrodt gets "mcOmbrodt" but "mcOmbrodClick".
            objects[i] = "mc" + capitalised(row.id);
            // A figure tap is handled under the name of the group it opens.
            tapHandlers[i] = "mc" + std::string(kGroupRows[std::size_t(row.tappedGroup)].id) + "Click";
            layers[i] = LayerInfo { row.layer, row.id, objects[i], tapHandlers[i], row.tappedGroup, row.alsoDrivenBy };
        }
    }
    // Deleting the copy operations also suppresses the implicit moves. A copied object would have
    // views that still point at the strings of the first one.
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;
};

const Tables& tables()
{
    // Built on first use, with initialisation that the language makes thread-safe, so callers
    // running during static initialisation elsewhere also find it complete.
    static const Tables t;
    return t;
}

}

const std::array<LayerInfo, kLayerCount>& layers() { return tables().layers; }

const std::array<GroupInfo, kGroupCount>& groups() { return tables().groups; }

// The static check makes the enum value the index, so no search is needed. A value cast from an
// out-of-range number makes at() throw std::out_of_range.
const LayerInfo& layer(LayerId id) { return layers().at(std::size_t(id)); }

const GroupInfo& group(GroupId id) { return groups().at(std::size_t(id)); }

// Matches the exact lower-case id: "pele" is found, while "Pele" and an unknown id give nullopt.
std::optional<LayerId> layerById(std::string_view id)
{
    for (auto& row : kLayerRows) {
        if (row.id == id)
            return row.layer;
    }
    return std::nullopt;
}

// Matches the exact capitalised id, so "Pele" is found and "pele" is not. Both-sides ids such as
// "Ombros" are found as well.
std::optional<GroupId> groupById(std::string_view id)
{
    for (auto& row : kGroupRows) {
        if (row.id == id)
            return row.group;
    }
    return std::nullopt;
}

}
