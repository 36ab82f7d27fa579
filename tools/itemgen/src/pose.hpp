// The six pose models: where each one's joints stand in the 640 x 960 design area.
//
// The body presets scale every body layer about the origin and move the head layers without
// scaling them; a head stays on its neck only if the neck joint is the point that both moves
// agree on. The joints below are chosen for that (see the preset check in the tests).
#pragma once

#include "catalogue.hpp"
#include "colour.hpp"
#include "geom.hpp"

#include <array>

namespace itemgen {

enum class Theme { Warrior, Mage, Rogue };
enum class Side { Right, Left }; // the character's own sides: right is on the viewer's left

// Where the parts of a hand-held item go. The item layers stand at different depths in each
// model, so the pose decides which layer carries the part behind the body, the part the hand
// closes on and the part in front of the fingers.
enum class Slot3 { Back, Body, Grip, Front };

struct Limbs {
    Pt shoulder, elbow, wrist;
    Pt hip, knee, ankle;
    double grip;  // degrees, the direction from the fist to the business end of its item
    double toe;   // -1: the foot points to the viewer's left, +1 to the right
};

struct Pose {
    cat::ModelId model;
    Theme theme;
    bool female;
    Pt neck;        // where the head meets the neck
    double head;    // head size
    double headDrop; // how far below the joint the head's own origin sits
    double cx;      // the torso's middle
    double chestY, chestHalf;
    double waistY, waistHalf;
    double hipY, hipHalf;
    double crotchY;
    Limbs right, left;
    // For each hand, the layer of each item part: index by Slot3.
    std::array<cat::LayerId, 4> itemRight, itemLeft;
    // The body layers are drawn at this scale about the neck joint, so that the whole figure
    // stands inside the part of the stage that the editor's panels leave uncovered at every
    // body preset; the joint itself, which the presets keep joined, does not move.
    double bodyScale { 1 };
    // How far the head's own origin stands beside the joint (the neck leans to it), so that
    // the head fills the middle of the model's head view.
    double headShift { 0 };

    const Limbs& side(Side s) const { return s == Side::Right ? right : left; }
    double dir(Side s) const { return s == Side::Right ? -1.0 : 1.0; } // outwards on screen
    double bulk() const { return female ? 0.86 : 1.0; }
};

const Pose& pose(cat::ModelId model);

// Limb radii, shared by every part that dresses a limb.
struct LimbRadii {
    double shoulder, elbow, wrist, hip, knee, ankle;
};
LimbRadii radii(const Pose& p);

// Points of the torso outline for one side, top to bottom.
struct TorsoSide {
    Pt neckBase, shoulderTop, shoulderOut, armpit, chest, waist, hip, legOuter;
};
TorsoSide torsoSide(const Pose& p, Side s);
// The torso from the neck base to the crotch, grown outwards by `grow` units.
Contour torsoOutline(const Pose& p, double grow = 0, double bottomY = -1);

// The fist: centre and the unit vector along the grip.
struct Fist {
    Pt c;
    Pt along; // towards the item's business end
    Pt across;
    double size;
};
Fist fist(const Pose& p, Side s);

// Head geometry, in design units, for head-relative drawing: a point given in head units
// (origin at the neck joint, 100 units from chin to crown) mapped into the design area.
struct Head {
    Pt joint;
    double k;
    Pt at(double x, double y) const { return { joint.x + x * k, joint.y + y * k }; }
    double u(double v) const { return v * k; }
};
Head head(const Pose& p);
// The map from the pose's own coordinates to where the body layers are drawn.
Affine bodyFit(const Pose& p);

} // namespace itemgen
