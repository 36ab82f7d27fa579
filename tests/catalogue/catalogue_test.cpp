/*
 * Checks the catalogue's fixed tables of layers and groups, partly against a few rows written out
 * here and mostly against each other. The tests walk layers() and groups() and reach the same fact
 * from two directions, such as a layer's tappedGroup and the drives list of that group. Groups
 * marked bothSides are the exception throughout: kBothSides names each with its right and left
 * halves, and several tests skip them or turn the expectation round. The tables are only read, so
 * the tests depend on no order among themselves.
 */
#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

using namespace orv::catalogue;
using G = GroupId;
using L = LayerId;

namespace {

std::set<LayerId> asSet(std::span<const LayerId> layers) { return { layers.begin(), layers.end() }; }

bool drives(const GroupInfo& g, LayerId l) { return std::ranges::find(g.drives, l) != g.drives.end(); }

struct Sides {
    GroupId both, right, left;
};

// The test of drivers collects the groups flagged bothSides and compares them with the first
// column, so a new both-sides group in the catalogue needs a row here too.
constexpr Sides kBothSides[] = {
    { G::Ombros, G::Ombrod, G::Ombroe },
    { G::Bracos, G::Bracod, G::Bracoe },
    { G::Antes, G::Anted, G::Antee },
    { G::Cotovelos, G::Cotovelod, G::Cotoveloe },
    { G::Maos, G::Maod, G::Maoe },
    { G::Joelhos, G::Joelhod, G::Joelhoe },
    { G::Pes, G::Ped, G::Pee },
    { G::Pesf, G::Pedf, G::Peef },
};

// A layer in both lists counts once in the result, so callers that care about repeats must compare
// lengths as well.
std::set<LayerId> united(std::span<const LayerId> a, std::span<const LayerId> b)
{
    std::set<LayerId> out = asSet(a);
    out.insert(b.begin(), b.end());
    return out;
}

}

TEST(Catalogue, LookupsAgreeWithTheEnumsAndIds)
{
    // Table position and enum value must match, since the tests and lookups treat the enum as an
    // index. Comparing addresses shows that layer() hands out the table's own entry.
    for (std::size_t i = 0; i < kLayerCount; ++i) {
        const LayerInfo& info = layers()[i];
        EXPECT_EQ(std::size_t(info.layer), i);
        EXPECT_EQ(layerById(info.id), info.layer) << info.id;
        EXPECT_EQ(&layer(info.layer), &info);
    }
    for (std::size_t i = 0; i < kGroupCount; ++i) {
        const GroupInfo& info = groups()[i];
        EXPECT_EQ(std::size_t(info.group), i);
        EXPECT_EQ(groupById(info.id), info.group) << info.id;
        EXPECT_EQ(&group(info.group), &info);
    }
    // Lookups match exactly. Case counts ("pele" is a layer, "Pele" a group), object and button
    // names are not ids, and a trailing blank is not trimmed.
    for (std::string_view unknown : { "", "Pele", "mcPele", "nenhum", "pele " })
        EXPECT_FALSE(layerById(unknown)) << unknown;
    for (std::string_view unknown : { "", "pele", "btnPele", "Nenhum" })
        EXPECT_FALSE(groupById(unknown)) << unknown;
}

TEST(Catalogue, NamesFollowTheIds)
{
    struct LayerCase {
        LayerId layer;
        std::string_view object, tapHandler;
    };
    // A layer's tap handler is named after the group it opens, not after the layer.
    for (auto c : std::initializer_list<LayerCase> {
             { L::pele, "mcPele", "mcPeleClick" },
             { L::peled, "mcPeled", "mcPeleClick" },
             { L::sobrancelhas, "mcSobrancelhas", "mcSobrancelhasClick" },
             { L::calcat, "mcCalcat", "mcCalcafClick" },
             { L::itemdf, "mcItemdf", "mcItemdClick" },
             { L::cenario, "mcCenario", "mcCenarioClick" },
         }) {
        EXPECT_EQ(layer(c.layer).object, c.object);
        EXPECT_EQ(layer(c.layer).tapHandler, c.tapHandler);
    }
    struct GroupCase {
        GroupId group;
        std::string_view button, handler, keyObject;
    };
    for (auto c : std::initializer_list<GroupCase> {
             { G::Pele, "btnPele", "btnPeleClick", "mcPele" },
             { G::Calcaf, "btnCalcaf", "btnCalcafClick", "mcCalcaf" },
             { G::Maos, "btnMaos", "btnMaosClick", "mcMaos" },
             { G::Pesf, "btnPesf", "btnPesfClick", "mcPesf" },
             { G::Cenario, "btnCenario", "btnCenarioClick", "mcCenario" },
         }) {
        EXPECT_EQ(group(c.group).button, c.button);
        EXPECT_EQ(group(c.group).handler, c.handler);
        EXPECT_EQ(group(c.group).keyObject, c.keyObject);
    }

    // A tappable group is held open by its own layer's object, a both-sides group by an object of
    // its own that no layer shares.
    std::set<std::string_view> objects;
    for (auto& l : layers())
        objects.insert(l.object);
    // A full count means that no two layers share an object name, since the set would have merged
    // them.
    EXPECT_EQ(objects.size(), kLayerCount);
    for (auto& g : groups())
        EXPECT_EQ(objects.contains(g.keyObject), !g.bothSides) << g.id;
    // The name that stands for no open group must differ from each layer's object, or the two
    // states could not be told apart.
    EXPECT_FALSE(objects.contains(kNoGroupObject));
}

TEST(Catalogue, EveryLayerIsDrivenByOneTappableGroupAndItsBothSidesGroup)
{
    std::set<GroupId> bothSides;
    for (auto& g : groups()) {
        if (g.bothSides)
            bothSides.insert(g.group);
    }
    std::set<GroupId> expected;
    for (auto s : kBothSides)
        expected.insert(s.both);
    EXPECT_EQ(bothSides, expected);

    int sharedLayers = 0;
    // Drivers are counted from the groups' side and then compared with what the layer itself
    // records. As both are optionals, a layer without a both-sides group must also have an empty
    // alsoDrivenBy.
    for (auto& l : layers()) {
        int tappable = 0;
        std::optional<GroupId> sides;
        for (auto& g : groups()) {
            if (!drives(g, l.layer))
                continue;
            if (g.bothSides) {
                EXPECT_FALSE(sides) << l.id << " is driven by two both-sides groups";
                sides = g.group;
            } else {
                ++tappable;
            }
        }
        EXPECT_EQ(tappable, 1) << l.id;
        EXPECT_EQ(sides, l.alsoDrivenBy) << l.id;
        sharedLayers += l.alsoDrivenBy ? 1 : 0;
    }
    // The checks above would still agree if a layer vanished from a both-sides group and lost its
    // alsoDrivenBy together; the fixed total catches that.
    EXPECT_EQ(sharedLayers, 20);
}

TEST(Catalogue, ATapOpensTheTappableGroupThatDrivesTheLayer)
{
    // Inverts tappedGroup into the set of layers that open each group. A layer of a right hand is
    // driven by both Maod and Maos, for instance, but a tap on it may open Maod alone.
    for (auto& g : groups()) {
        std::set<LayerId> tappedFrom;
        for (auto& l : layers()) {
            if (l.tappedGroup == g.group)
                tappedFrom.insert(l.layer);
        }
        if (g.bothSides)
            EXPECT_TRUE(tappedFrom.empty()) << g.id;
        else
            EXPECT_EQ(tappedFrom, asSet(g.drives)) << g.id;
    }
}

TEST(Catalogue, BothSidesGroupsJoinTheirRightAndLeftGroups)
{
    for (auto s : kBothSides) {
        const GroupInfo& both = group(s.both);
        const GroupInfo& right = group(s.right);
        const GroupInfo& left = group(s.left);
        EXPECT_TRUE(both.bothSides);
        EXPECT_EQ(asSet(both.drives), united(right.drives, left.drives)) << both.id;
        EXPECT_EQ(asSet(both.colours), united(right.colours, left.colours)) << both.id;
        // The sets above hide repeats. As each layer has one tappable group, the halves are
        // disjoint and the lengths must add up exactly.
        EXPECT_EQ(both.drives.size(), right.drives.size() + left.drives.size()) << both.id;
        // The joined group has no thumbnails of its own and shows those of the right side: Maos
        // uses the layer maod.
        EXPECT_EQ(both.thumbnailLayer, right.thumbnailLayer) << both.id;
        EXPECT_EQ(both.zoom, Zoom::Out) << both.id;
    }
}

TEST(Catalogue, HeadGroupsZoomInAndOthersListTheirOwnThumbnails)
{
    for (auto& g : groups()) {
        // Relies on the enum order: a group inserted between Rosto and Elmo counts as a head group
        // and is expected to zoom in.
        bool head = g.group >= G::Rosto && g.group <= G::Elmo;
        EXPECT_EQ(g.zoom, head ? Zoom::In : Zoom::Out) << g.id;
        if (g.bothSides)
            continue;
        // Apart from its capital, a tappable group's id is the id of its thumbnail layer, so
        // "Pele" becomes "pele".
        std::string lower(g.id);
        lower[0] = char(std::tolower(lower[0]));
        EXPECT_EQ(layer(g.thumbnailLayer).id, lower) << g.id;
    }
}

TEST(Catalogue, ColouringReachesTheDrivenLayersAndTheDescribedExtras)
{
    struct Extra {
        GroupId group;
        std::vector<LayerId> layers;
    };
    // Layers a group tints although it does not drive them. Barba, for example, must tint its own
    // layers and bigode, but a variant chosen there leaves bigode to its own group.
    const std::vector<Extra> extras {
        { G::Pele, { L::rosto, L::orelhas, L::boca, L::nariz } },
        { G::Cabelo, { L::barba, L::bigode } },
        { G::Barba, { L::bigode } },
        { G::Camisa, { L::bracod, L::bracoe } },
    };
    for (auto& g : groups()) {
        EXPECT_EQ(asSet(g.colours).size(), g.colours.size()) << g.id << " tints a slot twice";
        if (g.bothSides)
            continue; // the union of both sides, checked above
        std::set<LayerId> expected = asSet(g.drives);
        // The background can be changed but not coloured, so its group drives a layer and still
        // has an empty colours list.
        if (g.group == G::Cenario)
            expected.clear();
        for (auto& e : extras) {
            if (e.group == g.group)
                expected.insert(e.layers.begin(), e.layers.end());
        }
        EXPECT_EQ(asSet(g.colours), expected) << g.id;
    }
    // Skin and hair picker 1 also reach the eyebrows, each its own slot; nothing else has an extra.
    for (auto& g : groups()) {
        std::optional<std::pair<LayerId, int>> extra;
        if (g.group == G::Pele)
            extra = std::pair { L::sobrancelhas, 2 };
        if (g.group == G::Cabelo)
            extra = std::pair { L::sobrancelhas, 1 };
        EXPECT_EQ(g.picker1Extra, extra) << g.id;
    }
    // The comparison above would accept these two if Pele drove them, so this also fixes that it
    // does not.
    EXPECT_FALSE(asSet(group(G::Pele).colours).contains(L::testa));
    EXPECT_FALSE(asSet(group(G::Pele).colours).contains(L::pescoco));
}
