/*
 * Supplies variant counts, layer lists, pairs of left and right groups, and asset file names to
 * the rest of the tool. Only the variant table is written out by hand; the layer list and the
 * pairs are derived from the app's catalogue on first use and kept in function-local statics, so
 * the returned references stay valid and later calls rebuild nothing. A group without a row, or an
 * address outside the asset folder, throws std::logic_error rather than yielding a default.
 */
#include "catalogue.hpp"

#include <stdexcept>

namespace itemgen {

namespace {

using G = cat::GroupId;

// The asset folder's own name, which the app's addresses start with.
constexpr std::string_view kFolderPrefix = "itens/";

std::string relative(std::string address)
{
    // compare stops at the end of a shorter string, so an address shorter than the prefix also
    // differs from it and throws. "itens/guerreiroM/pele" comes back as "guerreiroM/pele"; the
    // callers add the extension.
    if (address.compare(0, kFolderPrefix.size(), kFolderPrefix) != 0)
        throw std::logic_error("asset address outside itens/: " + address);
    return address.substr(kFolderPrefix.size());
}

} // namespace

const std::vector<ArtGroup>& artGroups()
{
    // One count per group, the same in every model, so that a character's variant numbers
    // mean something whichever model wears them.
    static const std::vector<ArtGroup> g {
        { G::Pele, 6, false }, { G::Rosto, 8, false }, { G::Sobrancelhas, 8, false }, { G::Olhos, 8, false },
        { G::Nariz, 8, false }, { G::Boca, 8, false }, { G::Orelhas, 8, false }, { G::Testa, 6, true },
        { G::Cabelo, 8, false }, { G::Bigode, 6, true }, { G::Barba, 6, true }, { G::Mascara, 6, true },
        { G::Elmo, 9, true }, { G::Pescoco, 6, true }, { G::Ombrod, 6, true }, { G::Ombroe, 6, true },
        { G::Camisa, 8, false }, { G::Bracod, 6, false }, { G::Bracoe, 6, false }, { G::Peitoral, 9, true },
        { G::Anted, 6, true }, { G::Antee, 6, true }, { G::Cotovelod, 6, true }, { G::Cotoveloe, 6, true },
        { G::Maod, 6, false }, { G::Maoe, 6, false }, { G::Cintura, 6, false }, { G::Calca, 8, false },
        { G::Calcaf, 6, true }, { G::Joelhod, 6, true }, { G::Joelhoe, 6, true }, { G::Ped, 8, false },
        { G::Pee, 8, false }, { G::Pedf, 6, true }, { G::Peef, 6, true }, { G::Costas, 6, true },
        { G::Asas, 6, true }, { G::Apendice, 6, true }, { G::Itemd, 9, true }, { G::Iteme, 9, true },
        { G::Cenario, 7, true },
    };
    return g;
}

// Both-sides groups have no row and end in the throw, so pass the group of one side.
const ArtGroup& art(cat::GroupId group)
{
    for (const ArtGroup& g : artGroups())
        if (g.group == group)
            return g;
    throw std::logic_error("the artwork offers no variants for group " + std::string(cat::group(group).id));
}

const ArtGroup& artOf(cat::LayerId layer) { return art(cat::layer(layer).tappedGroup); }

const std::vector<cat::LayerId>& figureLayers()
{
    static const std::vector<cat::LayerId> all = [] {
        std::vector<cat::LayerId> out;
        for (const cat::LayerInfo& l : cat::layers())
            if (l.layer != cat::LayerId::cenario)
                out.push_back(l.layer);
        return out;
    }();
    return all;
}

const std::vector<SidePair>& sidePairs()
{
    static const std::vector<SidePair> all = [] {
        std::vector<SidePair> out;
        for (const cat::GroupInfo& g : cat::groups()) {
            if (!g.bothSides)
                continue;
            // The group lists the right side's thumbnails; the other side is the group that owns
            // the rest of what it drives.
            G right = cat::layer(g.thumbnailLayer).tappedGroup;
            // Stops at the first driven layer that the right-hand group does not own, so a group
            // gives one pair however many layers the other side has. If the right-hand group owns
            // them all, no pair is added.
            for (cat::LayerId l : g.drives) {
                G owner = cat::layer(l).tappedGroup;
                if (owner != right) {
                    out.push_back({ right, owner });
                    break;
                }
            }
        }
        return out;
    }();
    return all;
}

std::string itemFileName(cat::ModelId model, cat::LayerId layer) { return relative(cat::assetPath(model, layer)) + ".svg"; }

std::string thumbFileName(cat::ModelId model, cat::GroupId group) { return relative(cat::thumbnailPath(model, group)) + ".svg"; }

std::string pictureFileName(cat::ModelId model) { return std::string(cat::model(model).id) + "/modelo.svg"; }

} // namespace itemgen
