// The drawing of every figure layer. Each function draws one variant (1-based) of one layer
// for one pose into a canvas, in design units, and sets the canvas's slot colours.
#pragma once

#include "canvas.hpp"
#include "catalogue.hpp"
#include "palette.hpp"
#include "pose.hpp"

#include <string>

namespace itemgen {

using L = cat::LayerId;

// Draws variant `v` of figure layer `layer` (any layer but the background), where the figure
// stands: body layers fitted by the pose's body scale.
void drawLayer(const Pose& p, L layer, int v, Canvas& c);
// The same in the pose's own coordinates, before the body is fitted.
void drawPiece(const Pose& p, L layer, int v, Canvas& c);
// The layers that the body presets move with the head (rosto and its followers).
bool isHeadLayer(L layer);
// Background variant `v` (2..N; variant 1 is empty) as SVG elements in full colour, drawn over
// the whole design area, or only the part inside `cut` where it is set.
std::string backgroundFrame(int v, const Box& cut = {});
// The square of background `v` its thumbnail shows: where its scene tells it from the others.
Box backgroundThumbView(int v);

namespace parts {
void skin(const Pose& p, L layer, int v, Canvas& c);
void face(const Pose& p, L layer, int v, Canvas& c);
void hair(const Pose& p, L layer, int v, Canvas& c);
void headwear(const Pose& p, L layer, int v, Canvas& c);
void torso(const Pose& p, L layer, int v, Canvas& c);
void arm(const Pose& p, L layer, int v, Canvas& c);
void leg(const Pose& p, L layer, int v, Canvas& c);
void extra(const Pose& p, L layer, int v, Canvas& c);
void item(const Pose& p, L layer, int v, Canvas& c);
// The bare fist of one side in the skin's own colours, as the fresh figure wears it.
void bareFist(const Pose& p, Side s, Canvas& c);
} // namespace parts

// Whether variant v held on side s is a shield, which may slide along the forearm towards the
// body rather than shrink when it would reach past the room the panels leave.
bool shieldItem(Side s, int v);

// The character's side a layer dresses.
Side sideOf(L layer);

} // namespace itemgen
