/*
 * Answers which variant of a group a pose wears by choosing one of six tables from the pose's
 * theme and female flag, then scanning it for the group. The tables hold only variants above 1, so
 * a missing group is a normal case that falls back to 1. They are built during the program's
 * static initialisation, so a lookup must not run from another file's static initialiser.
 */
#include "outfit.hpp"

#include <utility>
#include <vector>

namespace itemgen {

namespace {

using G = cat::GroupId;
using Outfit = std::vector<std::pair<G, int>>;

// Helmet, plate, shoulder plates, gauntlets and greaves; sword and shield.
const Outfit kWarrior {
    { G::Elmo, 2 }, { G::Barba, 4 }, { G::Camisa, 5 }, { G::Peitoral, 2 }, { G::Ombrod, 2 }, { G::Ombroe, 2 },
    { G::Bracod, 2 }, { G::Bracoe, 2 }, { G::Anted, 3 }, { G::Antee, 3 }, { G::Cotovelod, 2 }, { G::Cotoveloe, 2 },
    { G::Maod, 3 }, { G::Maoe, 3 }, { G::Cintura, 6 }, { G::Calcaf, 2 }, { G::Joelhod, 2 }, { G::Joelhoe, 2 },
    { G::Ped, 6 }, { G::Pee, 6 }, { G::Pedf, 2 }, { G::Peef, 2 }, { G::Costas, 2 }, { G::Itemd, 2 }, { G::Iteme, 2 },
};
// Has no Barba, Cotovelod or Cotoveloe entry, so those three groups resolve to 1 here, while
// kWarrior gives 4, 2 and 2.
const Outfit kWarriorF {
    { G::Elmo, 9 }, { G::Camisa, 5 }, { G::Peitoral, 7 }, { G::Ombrod, 2 }, { G::Ombroe, 2 },
    { G::Bracod, 2 }, { G::Bracoe, 2 }, { G::Anted, 3 }, { G::Antee, 3 }, { G::Maod, 3 }, { G::Maoe, 3 },
    { G::Cintura, 6 }, { G::Calcaf, 2 }, { G::Joelhod, 2 }, { G::Joelhoe, 2 }, { G::Ped, 6 }, { G::Pee, 6 },
    { G::Pedf, 2 }, { G::Peef, 2 }, { G::Costas, 5 }, { G::Itemd, 2 }, { G::Iteme, 3 },
};
// Pointed hat, long robe with bell sleeves, amulet and rope belt; staff and orb.
const Outfit kWizard {
    { G::Elmo, 4 }, { G::Barba, 5 }, { G::Bigode, 6 }, { G::Sobrancelhas, 5 }, { G::Pescoco, 2 }, { G::Camisa, 3 },
    { G::Bracod, 5 }, { G::Bracoe, 5 }, { G::Cintura, 5 }, { G::Calcaf, 5 }, { G::Ped, 5 }, { G::Pee, 5 }, { G::Costas, 5 },
    { G::Itemd, 6 }, { G::Iteme, 7 },
};
// Testa is set here but not in kWizard; Costas is set there but not here, so it falls back to 1.
const Outfit kWizardF {
    { G::Elmo, 8 }, { G::Pescoco, 2 }, { G::Testa, 6 }, { G::Camisa, 3 }, { G::Bracod, 5 }, { G::Bracoe, 5 },
    { G::Cintura, 5 }, { G::Calcaf, 5 }, { G::Ped, 5 }, { G::Pee, 5 }, { G::Itemd, 6 }, { G::Iteme, 4 },
};
// Hood, face cloth, leather jerkin, bracers and tall boots; a dagger in each hand.
const Outfit kRogue {
    { G::Elmo, 5 }, { G::Mascara, 3 }, { G::Peitoral, 3 }, { G::Ombrod, 3 }, { G::Ombroe, 3 }, { G::Bracod, 2 },
    { G::Bracoe, 2 }, { G::Anted, 2 }, { G::Antee, 2 }, { G::Maod, 4 }, { G::Maoe, 4 }, { G::Cintura, 2 },
    { G::Ped, 4 }, { G::Pee, 4 }, { G::Costas, 2 }, { G::Itemd, 8 }, { G::Iteme, 6 },
};
// Differs from kRogue in two places: Mascara is left out and Peitoral is 5 instead of 3.
const Outfit kRogueF {
    { G::Elmo, 5 }, { G::Peitoral, 5 }, { G::Ombrod, 3 }, { G::Ombroe, 3 }, { G::Bracod, 2 }, { G::Bracoe, 2 },
    { G::Anted, 2 }, { G::Antee, 2 }, { G::Maod, 4 }, { G::Maoe, 4 }, { G::Cintura, 2 }, { G::Ped, 4 },
    { G::Pee, 4 }, { G::Costas, 2 }, { G::Itemd, 8 }, { G::Iteme, 6 },
};

const Outfit& outfitOf(const Pose& p)
{
    switch (p.theme) {
    case Theme::Warrior: return p.female ? kWarriorF : kWarrior;
    case Theme::Mage: return p.female ? kWizardF : kWizard;
    case Theme::Rogue: return p.female ? kRogueF : kRogue;
    }
    // Reached only by a theme value without a case above; the switch has no default.
    return kWarrior;
}

} // namespace

int outfitVariant(const Pose& p, cat::GroupId group)
{
    // The first match wins, so a second entry for a group in the same table would have no effect.
    // For a female mage, Elmo gives 8, while Barba runs through the whole table and gives 1.
    for (auto [g, v] : outfitOf(p))
        if (g == group)
            return v;
    return 1;
}

} // namespace itemgen
