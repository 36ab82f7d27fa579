// What the artwork adds to the app's own tables (orv_tables): how many variants each group
// offers and whether its first variant is "nothing". Everything else the generator and the
// checker need to know about layers, groups and models is read from the app's tables.
#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"

#include <string>
#include <vector>

namespace itemgen {

namespace cat = orv::catalogue;

struct ArtGroup {
    cat::GroupId group;
    int variants; // frames of every asset the group drives
    bool optional; // variant 1 is "nothing"
};

// One row for every group that owns layers (all but the both-sides groups), background last.
const std::vector<ArtGroup>& artGroups();
// The row of the group that owns `layer` (its tapped group).
const ArtGroup& artOf(cat::LayerId layer);
const ArtGroup& art(cat::GroupId group);

// The 53 figure layers: every layer but the shared background, in catalogue order.
const std::vector<cat::LayerId>& figureLayers();

// The two groups that a both-sides group joins: their assets number their variants alike.
struct SidePair {
    cat::GroupId right, left;
};
const std::vector<SidePair>& sidePairs();

// File names inside the assets folder, as the app addresses them: "guerreiroM/pele.svg",
// "cenario.svg", "guerreiroM/ombrod_T.svg", "cenario_T.svg".
std::string itemFileName(cat::ModelId model, cat::LayerId layer);
std::string thumbFileName(cat::ModelId model, cat::GroupId group);
// The full-figure picture of a model shown on the model and load screens: "guerreiroM/modelo.svg".
std::string pictureFileName(cat::ModelId model);

} // namespace itemgen
