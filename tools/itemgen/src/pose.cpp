/*
 * Keeps the joint table of the pose models and derives from it the shapes that dress a figure:
 * limb radii, the torso's side points and outline, the fists, the head frame and the fit of the
 * body layers. A caller looks up a Pose by model and hands it to the other functions, which
 * compute their result afresh from it. The table is built on first use and is not changed
 * afterwards. Sides are mirrored by one sign, -1 for the character's right and +1 for the left.
 */
#include "pose.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace itemgen {

namespace {

// Right-hand item parts: the back part behind the body, the item in the hand, the front part
// over the fingers.
using L = cat::LayerId;
using M = cat::ModelId;
// Indexed by Slot3 (Back, Body, Grip, Front), so the order of the entries matters; body and grip
// share itemd.
constexpr std::array<L, 4> kRightItem { L::itemdt, L::itemd, L::itemd, L::itemdf };
constexpr std::array<L, 4> kLeftItem { L::iteme, L::iteme, L::iteme, L::itemef };
// The female rogue's bow hangs behind her; only the grip shows in front of her palm.
constexpr std::array<L, 4> kLeftItemBehind { L::iteme, L::iteme, L::itemef, L::itemef };

// The pose moved sideways as a whole, joints and middle alike.
Pose shifted(Pose p, double dx)
{
    // The half widths and headShift are distances from cx and the neck, so they stay as they are:
    // at -22 the female wizard's neck goes from 300 to 278.
    p.neck.x += dx;
    p.cx += dx;
    for (Limbs* l : { &p.right, &p.left })
        for (Pt* q : { &l->shoulder, &l->elbow, &l->wrist, &l->hip, &l->knee, &l->ankle })
            q->x += dx;
    return p;
}

// Rows are filled by position, so they must follow the field order of Pose and Limbs. In the first
// row 300, 345, 74 are cx, chestY and chestHalf, and the 112, -1 that end its right limbs are grip
// and toe.
const std::vector<Pose>& poses()
{
    // The female wizard stands left of where she was first drawn, so that her neck rises
    // straight under a head centred in its view. (The female warrior's body presets agree about
    // no neck further left: her head stays beside the joint and her neck leans to it.)
    static const std::vector<Pose> all {
        { M::GuerreiroM, Theme::Warrior, false, { 300, 250 }, 0.92, 13, 300, 345, 74, 470, 56, 545, 62, 592,
            { { 220, 300 }, { 198, 412 }, { 186, 515 }, { 266, 562 }, { 250, 735 }, { 240, 882 }, 112, -1 },
            { { 380, 300 }, { 408, 410 }, { 418, 510 }, { 334, 562 }, { 352, 735 }, { 362, 882 }, -20, 1 },
            kRightItem, kLeftItem, 0.847, -4 },
        { M::GuerreiroF, Theme::Warrior, true, { 325, 295 }, 0.88, 0, 322, 385, 60, 495, 44, 575, 64, 612,
            { { 262, 338 }, { 240, 440 }, { 236, 538 }, { 296, 592 }, { 286, 758 }, { 282, 890 }, -106, -1 },
            { { 384, 338 }, { 406, 440 }, { 418, 535 }, { 348, 592 }, { 364, 758 }, { 374, 890 }, -20, 1 },
            kRightItem, kLeftItem, 0.836, -20 },
        { M::MagoM, Theme::Mage, false, { 250, 250 }, 0.88, 16, 255, 345, 70, 460, 56, 535, 60, 578,
            { { 182, 296 }, { 160, 398 }, { 150, 488 }, { 226, 560 }, { 220, 730 }, { 216, 884 }, -90, -1 },
            { { 326, 296 }, { 364, 392 }, { 398, 322 }, { 284, 560 }, { 292, 730 }, { 298, 884 }, -90, 1 },
            kRightItem, kLeftItem, 0.845, 0 },
        shifted({ M::MagoF, Theme::Mage, true, { 300, 295 }, 0.88, 0, 300, 385, 58, 495, 43, 570, 62, 610,
                    { { 240, 336 }, { 216, 438 }, { 206, 532 }, { 274, 590 }, { 268, 756 }, { 264, 892 }, -90, -1 },
                    { { 360, 336 }, { 392, 434 }, { 396, 528 }, { 326, 590 }, { 334, 756 }, { 340, 892 }, -15, 1 },
                    kRightItem, kLeftItem, 0.836, 0 },
            -22),
        { M::LadinoM, Theme::Rogue, false, { 250, 400 }, 0.92, 0, 255, 485, 72, 565, 56, 620, 62, 656,
            { { 176, 448 }, { 146, 540 }, { 148, 630 }, { 222, 640 }, { 160, 752 }, { 176, 888 }, 100, -1 },
            { { 334, 448 }, { 364, 544 }, { 386, 630 }, { 288, 640 }, { 350, 752 }, { 338, 888 }, -62, 1 },
            kRightItem, kLeftItem, 0.803, 4 },
        { M::LadinoF, Theme::Rogue, true, { 338, 400 }, 0.88, 0, 340, 480, 58, 550, 42, 612, 60, 645,
            { { 279, 441 }, { 256, 530 }, { 256, 615 }, { 310, 628 }, { 258, 746 }, { 272, 888 }, -115, -1 },
            { { 401, 441 }, { 428, 528 }, { 434, 612 }, { 370, 628 }, { 420, 746 }, { 408, 888 }, -90, 1 },
            kRightItem, kLeftItemBehind, 0.795, 0 },
    };
    return all;
}

} // namespace

// The reference points into the static table, so it stays valid while the program runs. A model
// without a row throws.
const Pose& pose(cat::ModelId model)
{
    for (const Pose& p : poses())
        if (p.model == model)
            return p;
    throw std::logic_error("no pose for model " + std::string(cat::model(model).id));
}

// Bulk narrows a female figure to 0.86: the shoulder radius goes from 21 to 18.06.
LimbRadii radii(const Pose& p)
{
    double b = p.bulk();
    return { 21 * b, 15.5 * b, 11.5 * b, 29 * b, 19.5 * b, 12 * b };
}

// Adding d * x moves a point outwards on either side, and subtracting it moves inwards. For the
// male warrior's right side the neck base is 300 - 17 = 283, 250 + 18 = 268.
TorsoSide torsoSide(const Pose& p, Side s)
{
    const Limbs& l = p.side(s);
    double d = p.dir(s);
    double b = p.bulk();
    TorsoSide t;
    t.neckBase = { p.neck.x + d * 17 * b, p.neck.y + 18 };
    t.shoulderTop = { l.shoulder.x - d * 4, l.shoulder.y - 20 * b };
    t.shoulderOut = { l.shoulder.x + d * 14 * b, l.shoulder.y + 2 };
    t.armpit = { l.shoulder.x - d * 6 * b, l.shoulder.y + 46 * b };
    t.chest = { p.cx + d * p.chestHalf, p.chestY };
    t.waist = { p.cx + d * p.waistHalf, p.waistY };
    t.hip = { p.cx + d * p.hipHalf, p.hipY };
    // At 0.95 of the hip radius the corner stays just inside the thigh's edge: 266 - 27.55 =
    // 238.45 for the male warrior's right leg.
    t.legOuter = { l.hip.x + d * radii(p).hip * 0.95, l.hip.y + 4 };
    return t;
}

// Runs down the right side, across the bottom and up the left side to the neck. A negative bottomY
// keeps the crotch; any other value cuts the torso flat at that height.
Contour torsoOutline(const Pose& p, double g, double bottomY)
{
    TorsoSide r = torsoSide(p, Side::Right), l = torsoSide(p, Side::Left);
    // Grows sideways alone; the shoulder tops and neck points subtract g from y themselves.
    auto out = [&](Pt q, double d) { return Pt { q.x + d * g, q.y }; };
    Contour c;
    c.add({ r.neckBase.x - g * 0.3, r.neckBase.y - g });
    c.add(out(r.shoulderTop, -1) + Pt { 0, -g });
    c.add(out(r.shoulderOut, -1));
    c.add(out(r.armpit, -1));
    c.add(out(r.chest, -1));
    c.add(out(r.waist, -1));
    if (bottomY < 0 || bottomY > r.hip.y) {
        c.add(out(r.hip, -1));
        if (bottomY < 0) {
            c.add(out(r.legOuter, -1));
            c.add({ p.cx, p.crotchY + g }, false);
            c.add(out(l.legOuter, 1));
        } else {
            // Between hip and leg the cut's width is interpolated: with the hip at 545 and the leg
            // corner at 566, a cut at 555.5 gives t = 0.5. Below the corner t stays 1, so the
            // width stops growing; the tiny term keeps the divisor from being zero.
            double t = std::min(1.0, (bottomY - r.hip.y) / (r.legOuter.y - r.hip.y + 1e-9));
            Pt rb = lerp(out(r.hip, -1), out(r.legOuter, -1), t), lb = lerp(out(l.hip, 1), out(l.legOuter, 1), t);
            c.add({ rb.x, bottomY }, true);
            c.add({ lb.x, bottomY }, true);
        }
        c.add(out(l.hip, 1));
    } else {
        // A cut halfway from the male warrior's waist (470) to his hip (545) gives t = 0.5 and a
        // half width of 59, between 56 and 62.
        double t = (bottomY - r.waist.y) / (r.hip.y - r.waist.y);
        Pt rb = lerp(out(r.waist, -1), out(r.hip, -1), t), lb = lerp(out(l.waist, 1), out(l.hip, 1), t);
        c.add({ rb.x, bottomY }, true);
        c.add({ lb.x, bottomY }, true);
    }
    c.add(out(l.waist, 1));
    c.add(out(l.chest, 1));
    c.add(out(l.armpit, 1));
    c.add(out(l.shoulderOut, 1));
    c.add(out(l.shoulderTop, 1) + Pt { 0, -g });
    c.add({ l.neckBase.x + g * 0.3, l.neckBase.y - g });
    c.add({ p.neck.x, p.neck.y + 24 - g });
    return c;
}

// The centre lies past the wrist on the forearm's line, while the grip angle alone sets along. A
// male fist has size 15.5 and sits 13.95 beyond the wrist.
Fist fist(const Pose& p, Side s)
{
    const Limbs& l = p.side(s);
    Pt fore = unit(l.wrist - l.elbow);
    Fist f;
    f.size = 14 * p.bulk() + 1.5;
    f.c = l.wrist + fore * (f.size * 0.9);
    f.along = polar(l.grip, 1);
    f.across = perp(f.along);
    return f;
}

Head head(const Pose& p) { return { p.neck + Pt { p.headShift, p.headDrop }, p.head }; }

// The neck is moved to the origin, scaled about and moved back, so it maps to itself: a point 100
// below the male warrior's neck lands 84.7 below it.
Affine bodyFit(const Pose& p)
{
    return Affine::translate(p.neck) * Affine::scale(p.bodyScale, p.bodyScale) * Affine::translate(Pt { -p.neck.x, -p.neck.y });
}

} // namespace itemgen
