/*
 * Translates between the design numbers of the artwork and the frame numbers of a model's assets,
 * where the card's design has been moved to the front. cardDesign looks the group up in the
 * model's outfit; shownFirst then checks that design against the asset's frame count.
 * frameOfDesign and designOfFrame both start from shownFirst, and must, because they undo each
 * other only when they agree on which design was moved.
 */
#include "catalogue/Wardrobe.h"

#include <initializer_list>
#include <utility>

namespace orv::catalogue {

namespace {

using G = GroupId;
using Outfit = std::initializer_list<std::pair<G, int>>;

// The designs of tools/itemgen. Helmet, plate, shoulder plates, gauntlets and greaves; sword
// and shield.
constexpr Outfit kWarriorM {
    { G::Elmo, 2 }, { G::Barba, 4 }, { G::Camisa, 5 }, { G::Peitoral, 2 }, { G::Ombrod, 2 }, { G::Ombroe, 2 },
    { G::Bracod, 2 }, { G::Bracoe, 2 }, { G::Anted, 3 }, { G::Antee, 3 }, { G::Cotovelod, 2 }, { G::Cotoveloe, 2 },
    { G::Maod, 3 }, { G::Maoe, 3 }, { G::Cintura, 6 }, { G::Calcaf, 2 }, { G::Joelhod, 2 }, { G::Joelhoe, 2 },
    { G::Ped, 6 }, { G::Pee, 6 }, { G::Pedf, 2 }, { G::Peef, 2 }, { G::Costas, 2 }, { G::Itemd, 2 }, { G::Iteme, 2 },
};
// A group left out of an outfit, such as G::Cotovelod here, gets design 1 from cardDesign.
constexpr Outfit kWarriorF {
    { G::Elmo, 9 }, { G::Camisa, 5 }, { G::Peitoral, 7 }, { G::Ombrod, 2 }, { G::Ombroe, 2 },
    { G::Bracod, 2 }, { G::Bracoe, 2 }, { G::Anted, 3 }, { G::Antee, 3 }, { G::Maod, 3 }, { G::Maoe, 3 },
    { G::Cintura, 6 }, { G::Calcaf, 2 }, { G::Joelhod, 2 }, { G::Joelhoe, 2 }, { G::Ped, 6 }, { G::Pee, 6 },
    { G::Pedf, 2 }, { G::Peef, 2 }, { G::Costas, 5 }, { G::Itemd, 2 }, { G::Iteme, 3 },
};
// Pointed hat, long robe with bell sleeves, amulet and rope belt; staff and orb.
constexpr Outfit kWizardM {
    { G::Elmo, 4 }, { G::Barba, 5 }, { G::Bigode, 6 }, { G::Sobrancelhas, 5 }, { G::Pescoco, 2 }, { G::Camisa, 3 },
    { G::Bracod, 5 }, { G::Bracoe, 5 }, { G::Cintura, 5 }, { G::Calcaf, 5 }, { G::Ped, 5 }, { G::Pee, 5 }, { G::Costas, 5 },
    { G::Itemd, 6 }, { G::Iteme, 7 },
};
constexpr Outfit kWizardF {
    { G::Elmo, 8 }, { G::Pescoco, 2 }, { G::Testa, 6 }, { G::Camisa, 3 }, { G::Bracod, 5 }, { G::Bracoe, 5 },
    { G::Cintura, 5 }, { G::Calcaf, 5 }, { G::Ped, 5 }, { G::Pee, 5 }, { G::Itemd, 6 }, { G::Iteme, 4 },
};
// Hood, face cloth, leather jerkin, bracers and tall boots; a dagger in each hand.
constexpr Outfit kRogueM {
    { G::Elmo, 5 }, { G::Mascara, 3 }, { G::Peitoral, 3 }, { G::Ombrod, 3 }, { G::Ombroe, 3 }, { G::Bracod, 2 },
    { G::Bracoe, 2 }, { G::Anted, 2 }, { G::Antee, 2 }, { G::Maod, 4 }, { G::Maoe, 4 }, { G::Cintura, 2 },
    { G::Ped, 4 }, { G::Pee, 4 }, { G::Costas, 2 }, { G::Itemd, 8 }, { G::Iteme, 6 },
};
constexpr Outfit kRogueF {
    { G::Elmo, 5 }, { G::Peitoral, 5 }, { G::Ombrod, 3 }, { G::Ombroe, 3 }, { G::Bracod, 2 }, { G::Bracoe, 2 },
    { G::Anted, 2 }, { G::Antee, 2 }, { G::Maod, 4 }, { G::Maoe, 4 }, { G::Cintura, 2 }, { G::Ped, 4 },
    { G::Pee, 4 }, { G::Costas, 2 }, { G::Itemd, 8 }, { G::Iteme, 6 },
};

// Returning a reference is sound because the outfits are namespace constants, not locals.
const Outfit& outfitOf(ModelId model)
{
    switch (model) {
    case ModelId::GuerreiroM: return kWarriorM;
    case ModelId::GuerreiroF: return kWarriorF;
    case ModelId::MagoM: return kWizardM;
    case ModelId::MagoF: return kWizardF;
    case ModelId::LadinoM: return kRogueM;
    case ModelId::LadinoF: return kRogueF;
    }
    // Reached only by a value that is none of the six enumerators.
    return kWarriorM;
}

// A both-sides group answers for the group of its right side, whose thumbnails it lists.
GroupId owner(GroupId group)
{
    // The outfits are searched by the id returned here, so a both-sides group is first swapped for
    // the group that its thumbnail layer answers to when tapped.
    const GroupInfo& g = catalogue::group(group);
    return g.bothSides ? layer(g.thumbnailLayer).tappedGroup : group;
}

// The card's design where it stands inside the asset, else 1 (the artwork's own order).
int shownFirst(ModelId model, GroupId group, int frames)
{
    // A card design of 5 in an asset of 4 frames gives 1, and with 1 both conversions below leave
    // the numbers as they are.
    int card = cardDesign(model, group);
    return card <= frames ? card : 1;
}

}

int cardDesign(ModelId model, GroupId group)
{
    GroupId g = owner(group);
    for (auto [piece, design] : outfitOf(model))
        if (piece == g)
            return design;
    return 1;
}

int frameOfDesign(ModelId model, GroupId group, int design, int frames)
{
    // The designs before the card's shift up by one to make room for it at frame 1, and those
    // after it keep their number. With card 5 and 6 frames, design 5 is frame 1, design 1 is frame
    // 2, design 4 is frame 5 and design 6 stays frame 6. The design is not checked against the
    // range 1..frames.
    int card = shownFirst(model, group, frames);
    if (design == card)
        return 1;
    return design < card ? design + 1 : design;
}

int designOfFrame(ModelId model, GroupId group, int frame, int frames)
{
    // The same shift undone: with card 5 and 6 frames, frame 1 is design 5, frame 2 is design 1,
    // frame 5 is design 4 and frame 6 stays design 6.
    int card = shownFirst(model, group, frames);
    if (frame == 1)
        return card;
    return frame <= card ? frame - 1 : frame;
}

}
