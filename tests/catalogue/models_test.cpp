/*
 * Pins down the model tables and the functions that read them: ids and names, the order in which
 * each model stacks its layers, the paths of assets and thumbnails, store names, and the numbering
 * of designs. The stacking tests copy a model's stacking into a plain vector and compare positions
 * in it or edit the copy, so one model's order can be stated as another's with a few layers moved.
 * The expected values are written out by hand, so a deliberate change to a table has to be made
 * here too. The tests share no state and can run in any order.
 */
#include "catalogue/Models.h"
#include "catalogue/Wardrobe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

using namespace orv::catalogue;
using L = LayerId;
using M = ModelId;

namespace {

using Order = std::vector<LayerId>;

Order order(ModelId m)
{
    auto& s = model(m).stacking;
    return { s.begin(), s.end() };
}

// 1-based depth; 0 when the layer is missing.
int depth(const Order& o, LayerId l)
{
    // The first layer of the stacking gets 1, so 0 is free to mean missing: a layer at index 12
    // has depth 13.
    auto it = std::ranges::find(o, l);
    return it == o.end() ? 0 : int(it - o.begin()) + 1;
}

// The depth is counted after the layer has been taken out, so it is the layer's depth in the
// result: moving a to 3 in a, b, c, d gives b, c, a, d. The layer must be in the order, since
// erasing at end() is undefined.
Order moved(Order o, LayerId l, int toDepth)
{
    o.erase(std::ranges::find(o, l));
    o.insert(o.begin() + (toDepth - 1), l);
    return o;
}

// Works on its own copy and keeps the remaining layers in their relative order, which lets two
// stackings be compared while ignoring a few layers.
Order without(Order o, std::initializer_list<LayerId> gone)
{
    std::erase_if(o, [&](LayerId l) { return std::ranges::find(gone, l) != gone.end(); });
    return o;
}

}

TEST(Models, TableOrderNumbersAndNames)
{
    for (std::size_t i = 0; i < kModelCount; ++i) {
        auto& m = models()[i];
        // The table is indexed by the enum's value, and the number shown is one more than the
        // index.
        EXPECT_EQ(std::size_t(m.model), i);
        EXPECT_EQ(m.number, int(i) + 1);
        EXPECT_EQ(modelById(m.id), m.model);
    }
    struct Case {
        ModelId model;
        std::string_view id, button, handler, storePrefix, animSuffix;
    };
    for (auto c : std::initializer_list<Case> {
             { M::GuerreiroM, "guerreiroM", "btnModeloGuerreiroM", "btnModeloGuerreiroMClick", "slotGuerreiroM", "GuerreiroM" },
             { M::MagoF, "magoF", "btnModeloMagoF", "btnModeloMagoFClick", "slotMagoF", "MagoF" },
             { M::LadinoF, "ladinoF", "btnModeloLadinoF", "btnModeloLadinoFClick", "slotLadinoF", "LadinoF" },
         }) {
        auto& m = model(c.model);
        EXPECT_EQ(m.id, c.id);
        EXPECT_EQ(m.button, c.button);
        EXPECT_EQ(m.handler, c.handler);
        EXPECT_EQ(m.storePrefix, c.storePrefix);
        EXPECT_EQ(m.animSuffix, c.animSuffix);
    }
    // The lookup is exact: a different capital, an empty id or only the start of one finds no
    // model.
    for (std::string_view notAModel : { kNoModel, std::string_view("GuerreiroM"), std::string_view(""), std::string_view("mago") })
        EXPECT_FALSE(modelById(notAModel)) << notAModel;
}

TEST(Models, EveryStackingHoldsEachLayerOnce)
{
    for (auto& m : models()) {
        // The set drops repeats, so a layer listed twice in place of another leaves it short of
        // kLayerCount.
        std::set<LayerId> seen(m.stacking.begin(), m.stacking.end());
        EXPECT_EQ(seen.size(), kLayerCount) << m.id;
    }
}

TEST(Models, StackingsRelateAsDescribed)
{
    const Order gM = order(M::GuerreiroM), gF = order(M::GuerreiroF);

    EXPECT_EQ(order(M::MagoF), gF);

    // The right hand and its item: low in guerreiroM, the top four in guerreiroF.
    EXPECT_EQ(depth(gM, L::itemd), 13);
    EXPECT_EQ(depth(gM, L::peled), 14);
    EXPECT_EQ(depth(gM, L::maodf), 17);
    EXPECT_EQ(depth(gM, L::itemdf), 32);
    EXPECT_EQ(Order(gF.end() - 4, gF.end()), (Order { L::itemd, L::peled, L::maodf, L::itemdf }));
    auto rightHand = { L::itemd, L::peled, L::maodf, L::itemdf };
    // With these four layers taken out of both, the two orders must be identical, so the right
    // hand and its item are the sole difference between them.
    EXPECT_EQ(without(gM, rightHand), without(gF, rightHand));

    EXPECT_EQ(depth(gF, L::itemef) + 1, depth(gF, L::rosto));
    EXPECT_EQ(order(M::MagoM), moved(gF, L::itemef, 53));

    EXPECT_EQ(depth(gM, L::bracoe), 28);
    // From 28 to 30: the two layers that were at 29 and 30 slip down to 28 and 29, and the rest
    // stay where they were.
    EXPECT_EQ(order(M::LadinoM), moved(gM, L::bracoe, 30));

    // The inner move runs first, so 33 is counted in a stack that already has iteme at 2.
    EXPECT_EQ(order(M::LadinoF), moved(moved(gF, L::iteme, 2), L::itemef, 33));
}

// A missing lower layer has depth 0 and would pass its rule unnoticed; the test that each stacking
// holds every layer covers that case.
TEST(Models, DepthRulesHoldInEveryModel)
{
    struct Below {
        LayerId lower, upper;
    };
    std::vector<Below> rules {
        { L::maod, L::maodf }, { L::itemd, L::maodf }, { L::maoe, L::maoef }, { L::iteme, L::maoef },
        { L::maodf, L::itemdf }, { L::cabelo, L::cabelof }, { L::rosto, L::cabelof },
    };
    // The layers drawn behind the body are the ones whose id ends in t.
    int behind = 0;
    for (auto& l : layers()) {
        if (l.id.back() == 't') {
            rules.push_back({ l.layer, L::pele });
            ++behind;
        }
    }
    // Guards the rule taken from the ids: if an id were renamed, its layer would otherwise drop
    // out of the checks silently.
    EXPECT_EQ(behind, 6);
    for (auto& m : models()) {
        Order o = order(m.model);
        for (auto r : rules)
            EXPECT_LT(depth(o, r.lower), depth(o, r.upper)) << m.id << ": " << layer(r.lower).id << " below " << layer(r.upper).id;
    }
}

TEST(Models, AssetAndThumbnailPaths)
{
    struct AssetCase {
        ModelId model;
        LayerId layer;
        std::string_view path;
    };
    for (auto c : std::initializer_list<AssetCase> {
             { M::GuerreiroM, L::pele, "itens/guerreiroM/pele" },
             { M::MagoF, L::itemdf, "itens/magoF/itemdf" },
             { M::LadinoM, L::cabelot, "itens/ladinoM/cabelot" },
         })
        EXPECT_EQ(assetPath(c.model, c.layer), c.path);

    struct ThumbCase {
        ModelId model;
        GroupId group;
        std::string_view path;
    };
    // A group that drives several layers takes its thumbnails from one layer's name: Maos uses
    // maod_T and Pesf uses pedf_T.
    for (auto c : std::initializer_list<ThumbCase> {
             { M::GuerreiroF, GroupId::Pele, "itens/guerreiroF/pele_T" },
             { M::LadinoM, GroupId::Maos, "itens/ladinoM/maod_T" },
             { M::MagoF, GroupId::Pesf, "itens/magoF/pedf_T" },
             { M::MagoM, GroupId::Itemd, "itens/magoM/itemd_T" },
         })
        EXPECT_EQ(thumbnailPath(c.model, c.group), c.path);

    // Every model has its own pieces and shares the one background.
    std::set<std::string> paths;
    for (auto& m : models()) {
        EXPECT_EQ(assetPath(m.model, L::cenario), "itens/cenario");
        EXPECT_EQ(thumbnailPath(m.model, GroupId::Cenario), "itens/cenario_T");
        for (auto& l : layers())
            paths.insert(assetPath(m.model, l.layer));
    }
    // The set folds the background's path, the same for each model, into one entry; the other
    // layers must give a different path for every model.
    EXPECT_EQ(paths.size(), kModelCount * (kLayerCount - 1) + 1);
}

TEST(Models, StoreNames)
{
    EXPECT_EQ(storeName(M::GuerreiroM, 1), "slotGuerreiroM1");
    EXPECT_EQ(storeName(M::MagoF, 3), "slotMagoF3");
    EXPECT_EQ(storeName(M::LadinoF, 20), "slotLadinoF20");
    std::set<std::string> names;
    for (auto& m : models()) {
        for (int slot = 1; slot <= kSlotsPerModel; ++slot)
            names.insert(storeName(m.model, slot));
    }
    // Six models with 20 slots each; two models sharing a prefix would leave fewer names. Slots
    // count from 1, so 0 and 21 are the nearest values outside the range.
    EXPECT_EQ(names.size(), 120u);
    EXPECT_THROW(storeName(M::MagoM, 0), std::out_of_range);
    EXPECT_THROW(storeName(M::MagoM, 21), std::out_of_range);
}

TEST(Wardrobe, EachModelsNumberingPutsTheCardsDesignFirstAndKeepsEveryDesign)
{
    // A both-sides group answers for both of its sides, which wear the same design; a design
    // numbering past a short asset's frames leaves that asset in the artwork's order.
    for (auto& m : models())
        for (auto& g : groups()) {
            if (!g.bothSides)
                continue;
            for (LayerId l : g.drives)
                EXPECT_EQ(cardDesign(m.model, layer(l).tappedGroup), cardDesign(m.model, g.group)) << m.id << " " << layer(l).id;
        }
    struct Case {
        ModelId model;
        GroupId group;
        int frames;
        std::vector<int> designs; // frame by frame
    };
    // In the first case design 9 moves to frame 1 and designs 1 to 8 follow in frames 2 to 9. With
    // 6 frames the same group has no design 9 to put first, so the order stays 1 to 6. Each list
    // needs at least as many entries as its frames, because it is indexed by frame - 1.
    const Case cases[] {
        { M::GuerreiroF, GroupId::Elmo, 9, { 9, 1, 2, 3, 4, 5, 6, 7, 8 } },
        { M::GuerreiroM, GroupId::Ombros, 6, { 2, 1, 3, 4, 5, 6 } },
        { M::GuerreiroF, GroupId::Elmo, 6, { 1, 2, 3, 4, 5, 6 } },
        { M::MagoF, GroupId::Cabelo, 8, { 1, 2, 3, 4, 5, 6, 7, 8 } },
    };
    for (auto& c : cases)
        for (int frame = 1; frame <= c.frames; ++frame) {
            int design = c.designs[std::size_t(frame - 1)];
            EXPECT_EQ(designOfFrame(c.model, c.group, frame, c.frames), design) << group(c.group).id << " frame " << frame;
            // The two functions must undo each other: for Ombros, frame 1 gives design 2, and
            // design 2 gives frame 1 back.
            EXPECT_EQ(frameOfDesign(c.model, c.group, design, c.frames), frame) << group(c.group).id << " design " << design;
        }
}
