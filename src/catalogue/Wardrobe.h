#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"

namespace orv::catalogue {

// What each model wears before the user dresses it: the outfit its card shows. The artwork
// numbers the designs of a group once for every model (design 1 of an optional piece is
// "nothing"); each model's assets list the card's design as frame 1, so that a fresh figure
// wears it, and the other designs after it in their own order. Everything that names a
// variant by what it pictures (the dice's class pieces, the model pictures) goes through this
// table.

// The design of the group that the card shows, 1 where it shows the first design. `group` is a
// group that owns layers or a both-sides group (which answers for its right side).
int cardDesign(ModelId model, GroupId group);

// The frame of `model`'s assets of `group` that shows `design`, with `frames` frames in the
// asset; and the inverse. A card design past the frames (an asset replaced with fewer) leaves
// the numbering as the artwork's.
int frameOfDesign(ModelId model, GroupId group, int design, int frames);
int designOfFrame(ModelId model, GroupId group, int frame, int frames);

}
