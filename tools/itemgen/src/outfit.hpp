// The signature outfit each model wears in its picture on the model and load screens: the
// variant of every group, chosen so that a player tells warrior, wizard and rogue apart.
#pragma once

#include "pose.hpp"

namespace itemgen {

// The variant the model's picture shows for `group` (a group that owns layers); 1 where the
// outfit leaves the fresh figure's variant.
int outfitVariant(const Pose& p, cat::GroupId group);

} // namespace itemgen
