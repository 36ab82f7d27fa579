/*
 * Checks the random hero rolls directly on the returned figure descriptions, without starting the
 * app. Each test seeds its own engines and passes them to rollHero with a table of frame counts;
 * every roll advances the engine, so the order of calls decides which heroes come out. The first
 * test holds single rolls to the rules in expectValid, and the later ones compare seeds, gather
 * statistics over hundreds of rolls, or feed two rolls to keepLocked and coloursOf. Results of
 * those two functions must pass expectValid as well.
 */
#include "editing/Dice.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Wardrobe.h"
#include "editing/Palette.h"
#include "catalogue/Presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace orv;
using catalogue::FigureDescription;
using catalogue::FrameCounts;
using catalogue::GroupId;
using catalogue::LayerId;
using catalogue::ModelId;
using catalogue::SubLayer;

namespace {

// Every layer of a group with the same count, as the artwork has them.
FrameCounts framesEach(int n)
{
    FrameCounts f {};
    f.fill(n);
    return f;
}

// Starts with six frames everywhere, then raises whole groups to eight or nine through the layers
// they drive, and last sets the background by its own layer. The order matters: a later write
// replaces the earlier count of the same layer.
FrameCounts shippedFrames()
{
    // The counts of the generated artwork: six to nine a group.
    FrameCounts f = framesEach(6);
    for (auto g : { GroupId::Rosto, GroupId::Sobrancelhas, GroupId::Olhos, GroupId::Nariz, GroupId::Boca, GroupId::Orelhas,
             GroupId::Cabelo, GroupId::Camisa, GroupId::Calca, GroupId::Pes })
        for (auto id : catalogue::group(g).drives)
            f[std::size_t(id)] = 8;
    for (auto g : { GroupId::Elmo, GroupId::Peitoral, GroupId::Itemd, GroupId::Iteme })
        for (auto id : catalogue::group(g).drives)
            f[std::size_t(id)] = 9;
    f[std::size_t(LayerId::cenario)] = 7;
    return f;
}

// The first driven layer speaks for the whole group, which works because expectValid demands equal
// variants within a group. The two held-item groups are exempt from that rule, so for them this
// reads the first layer only.
int variantOf(const FigureDescription& d, GroupId g) { return d.layer(catalogue::group(g).drives[0]).variant; }

// What makes a description a figure the editor could have made: every variant inside its
// frames, every group's layers alike, both sides of a pair alike, fills and lines paired by
// the line rule, the placement of a body preset.
void expectValid(const FigureDescription& d, const FrameCounts& frames, int preset)
{
    for (auto& info : catalogue::layers()) {
        auto& l = d.layer(info.layer);
        EXPECT_GE(l.variant, 1) << info.id;
        // A layer without frames must still hold variant 1, so counts of 0 and 1 both allow only
        // 1, while a count of 9 allows 1 to 9.
        EXPECT_LE(l.variant, std::max(1, frames[std::size_t(info.layer)])) << info.id;
        for (int slot = 1; slot <= 3; ++slot) {
            auto& fill = l.tints[std::size_t(catalogue::fillOf(slot))];
            auto& line = l.tints[std::size_t(catalogue::lineOf(slot))];
            // This must be fatal: with a fill but no line, the dereference of the line below would
            // read an empty optional. It ends only this function, so a caller that loops has to
            // ask HasFatalFailure itself.
            ASSERT_EQ(fill.has_value(), line.has_value()) << info.id << " slot " << slot;
            if (fill) {
                EXPECT_LE(*fill, 0xFFFFFFu);
                EXPECT_EQ(*line, editing::lineColour(*fill)) << info.id << " slot " << slot;
            }
        }
    }
    for (auto& g : catalogue::groups()) {
        // The layers of a held-item group are not required to share a variant, so they are checked
        // for range and tints only.
        if (g.group == GroupId::Itemd || g.group == GroupId::Iteme)
            continue;
        for (auto id : g.drives)
            EXPECT_EQ(d.layer(id).variant, d.layer(g.drives[0]).variant) << g.id;
    }
    // The expected placement comes from the same preset number the roll was given. The head's also
    // depends on the model, the body's does not.
    auto body = catalogue::bodyPreset(preset);
    auto head = catalogue::headPreset(d.model, preset);
    // A few layers stand for the rest: some follow the body preset, others the head preset, and
    // the hair keeps scale 1 whichever preset is used.
    EXPECT_EQ(d.layer(LayerId::pele).scale, body.scale);
    EXPECT_EQ(d.layer(LayerId::ombroet).y, body.y);
    EXPECT_EQ(d.layer(LayerId::elmot).x, head.x);
    EXPECT_EQ(d.layer(LayerId::cabelo).y, head.y);
    EXPECT_EQ(d.layer(LayerId::cabelo).scale, 1);
}

}

TEST(Dice, EveryRollIsAValidFigureOfItsModelWhateverTheFrames)
{
    struct Case {
        const char* what;
        FrameCounts frames;
    };
    FrameCounts uneven = shippedFrames();
    // An asset that has not arrived, and one of a single frame.
    for (auto id : catalogue::group(GroupId::Elmo).drives)
        uneven[std::size_t(id)] = 0;
    for (auto id : catalogue::group(GroupId::Itemd).drives)
        uneven[std::size_t(id)] = 1;
    const Case cases[] { { "the shipped counts", shippedFrames() }, { "two frames each", framesEach(2) },
        { "a missing and a single-frame asset", uneven }, { "no frames at all", framesEach(0) } };
    for (auto& c : cases) {
        for (auto& m : catalogue::models()) {
            // Each pair of case and model restarts from the same seed, so a failure can be
            // repeated without running the pairs before it.
            editing::DiceEngine engine(42);
            for (int i = 0; i < 60; ++i) {
                // Cycles through presets 1 to 4: roll 0 gets 1, roll 3 gets 4 and roll 4 gets 1
                // again, which makes 15 rolls of each in 60.
                int preset = 1 + i % 4;
                auto d = editing::rollHero(m.model, c.frames, engine, preset);
                SCOPED_TRACE(std::string(c.what) + ", " + std::string(m.id) + ", roll " + std::to_string(i));
                EXPECT_EQ(d.model, m.model);
                expectValid(d, c.frames, preset);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

TEST(Dice, ASeedGivesTheSameHeroesAndAnotherSeedOthers)
{
    auto frames = shippedFrames();
    // Engines a and b must be drawn from equally often, once per pass, or their sequences would
    // drift apart and the equal seeds would prove nothing.
    editing::DiceEngine a(7), b(7), c(8);
    int differ = 0;
    for (int i = 0; i < 20; ++i) {
        auto first = editing::rollHero(ModelId::MagoF, frames, a);
        EXPECT_EQ(first, editing::rollHero(ModelId::MagoF, frames, b));
        differ += first != editing::rollHero(ModelId::MagoF, frames, c);
    }
    // Each unequal pair adds one, so 20 means the other seed never gave the same hero at the same
    // position.
    EXPECT_EQ(differ, 20);
}

TEST(Dice, HeroesAreCoherentForTheirClassAndOptionalPiecesComeAndGo)
{
    auto frames = shippedFrames();
    // Hair fills outside this set are counted as fantasy colours below.
    const std::set<engine::Rgb> natural { 0x191919, 0x363636, 0x402916, 0x4B3019, 0x583A1D, 0x654321, 0x704B25, 0x996633,
        0xB07D4A, 0xCC9966, 0xD5B694, 0xE6CBAD, 0xDBDBA8, 0x9B542C, 0x854421, 0xA63300, 0x8D8D8D, 0xABABAB, 0xC8C8C8, 0xE7E7E7 };
    const auto& palette = editing::paletaQZ();
    // Held items and headwear by class, in the artwork's design numbers (each model's frames
    // put its card's design first): no pointed hat on a warrior, no horned helm on a wizard or
    // a rogue.
    struct Class {
        ModelId model;
        std::set<int> right;
        std::set<int> left;
        std::set<int> headwear;
    };
    const Class classes[] {
        { ModelId::GuerreiroM, { 1, 2, 3, 4, 5 }, { 1, 2, 3, 8 }, { 1, 2, 3, 6, 9 } },
        { ModelId::MagoF, { 1, 6, 7 }, { 1, 4, 5, 7, 9 }, { 1, 4, 5, 6, 8 } },
        { ModelId::LadinoM, { 1, 2, 8, 9 }, { 1, 6, 8, 9 }, { 1, 5, 6, 7, 8 } },
    };
    for (auto& c : classes) {
        // Rolled variants are frame numbers, which differ between models for the same design, so
        // each design number is translated for the model before it is compared.
        auto frameOf = [&](GroupId g, int design) { return catalogue::frameOfDesign(c.model, g, design, frames[std::size_t(catalogue::group(g).drives[0])]); };
        auto framesOfDesigns = [&](GroupId g, const std::set<int>& designs) {
            std::set<int> out;
            for (int v : designs)
                out.insert(frameOf(g, v));
            return out;
        };
        const std::set<int> right = framesOfDesigns(GroupId::Itemd, c.right), left = framesOfDesigns(GroupId::Iteme, c.left),
                            headwear = framesOfDesigns(GroupId::Elmo, c.headwear);
        editing::DiceEngine engine(2024);
        std::set<int> helmets, capes;
        int fantasyHair = 0, bareSkin = 0, beards = 0;
        const int rolls = 400;
        for (int i = 0; i < rolls; ++i) {
            auto d = editing::rollHero(c.model, frames, engine);
            int inRight = variantOf(d, GroupId::Itemd), inLeft = variantOf(d, GroupId::Iteme);
            EXPECT_TRUE(right.count(inRight)) << inRight;
            EXPECT_TRUE(left.count(inLeft)) << inLeft;
            // Design 9 in the right hand requires design 1 in the left. Of the three classes here
            // only the last one allows design 9.
            if (inRight == frameOf(GroupId::Itemd, 9)) {
                EXPECT_EQ(inLeft, frameOf(GroupId::Iteme, 1)) << "both hands on the bow";
            }
            helmets.insert(variantOf(d, GroupId::Elmo));
            EXPECT_TRUE(headwear.count(variantOf(d, GroupId::Elmo))) << variantOf(d, GroupId::Elmo);
            capes.insert(variantOf(d, GroupId::Costas));
            // The comparison adds 1 when it holds, so this counts the rolls that show design 1.
            bareSkin += variantOf(d, GroupId::Pele) == frameOf(GroupId::Pele, 1);
            beards += variantOf(d, GroupId::Barba) != frameOf(GroupId::Barba, 1);

            auto skin = d.layer(LayerId::pele).tints[std::size_t(SubLayer::Cor1)];
            ASSERT_TRUE(skin.has_value());
            EXPECT_EQ(d.layer(LayerId::rosto).tints[std::size_t(SubLayer::Cor1)], skin) << "the face is the body's skin";
            engine::Rgb s = *skin;
            // Red has to exceed blue: 0xCC9966, for instance, passes with 204 against 102.
            EXPECT_GT((s >> 16) & 0xFF, s & 0xFF) << std::hex << s << " is no skin tone";
            auto hair = *d.layer(LayerId::cabelo).tints[std::size_t(SubLayer::Cor1)];
            fantasyHair += !natural.count(hair);
            EXPECT_EQ(d.layer(LayerId::barba).tints[std::size_t(SubLayer::Cor1)], hair) << "the beard follows the hair";
            for (auto id : { LayerId::camisa, LayerId::calca, LayerId::cintura }) {
                auto fill = *d.layer(id).tints[std::size_t(SubLayer::Cor1)];
                EXPECT_NE(std::find(palette.begin(), palette.end(), fill), palette.end()) << "clothes from the palette";
            }
            EXPECT_EQ(d.layer(LayerId::bracod).tints, d.layer(LayerId::camisa).tints) << "the sleeves take the shirt's colours";
        }
        // Design 1 must turn up, and at least four of the five designs allowed to each class.
        EXPECT_TRUE(helmets.count(frameOf(GroupId::Elmo, 1)) && helmets.size() >= 4) << "a helmet now and then, of several kinds";
        EXPECT_TRUE(capes.count(frameOf(GroupId::Costas, 1)) && capes.size() >= 3);
        EXPECT_GT(fantasyHair, 0);
        // With 400 rolls the limit is 80, so between 1 and 79 heroes may have fantasy hair.
        EXPECT_LT(fantasyHair, rolls / 5) << "fantasy hair stays the exception";
        // 400 / 3 is 133 in whole numbers, so at least 134 rolls must show design 1 of this group.
        EXPECT_GT(bareSkin, rolls / 3);
        if (c.model == ModelId::MagoF)
            EXPECT_EQ(beards, 0);
        else
            EXPECT_GT(beards, 0);
    }
}

TEST(Dice, LockedGroupsKeepTheirDressAndColoursAndTheColourDiceKeepsEveryVariant)
{
    editing::DiceEngine engine(21);
    const FrameCounts frames = shippedFrames();
    // Both figures use preset 2, so whichever of them a merged figure takes its placement from,
    // expectValid can check it against preset 2.
    FigureDescription current = editing::rollHero(ModelId::MagoM, frames, engine, 2);
    FigureDescription rolled = editing::rollHero(ModelId::MagoM, frames, engine, 2);
    // Rolls that differ in the locked groups, so keeping them shows.
    while (variantOf(rolled, GroupId::Cabelo) == variantOf(current, GroupId::Cabelo)
        || rolled.layer(LayerId::cabelo).tints == current.layer(LayerId::cabelo).tints)
        rolled = editing::rollHero(ModelId::MagoM, frames, engine, 2);

    // One bit for each group, at the group's own enum value.
    editing::GroupLocks locks;
    locks.set(std::size_t(GroupId::Cabelo));
    locks.set(std::size_t(GroupId::Ombros));
    FigureDescription kept = editing::keepLocked(rolled, current, locks);
    for (auto id : { LayerId::cabelo, LayerId::cabelof, LayerId::cabelot, LayerId::ombrod, LayerId::ombroe, LayerId::ombrodt, LayerId::ombroet }) {
        EXPECT_EQ(kept.layer(id).variant, current.layer(id).variant) << catalogue::layer(id).id;
        EXPECT_EQ(kept.layer(id).tints, current.layer(id).tints) << catalogue::layer(id).id;
    }
    // The eyebrows keep the hair's slot and take the rolled skin's.
    auto brows = [](const FigureDescription& d, SubLayer s) { return d.layer(LayerId::sobrancelhas).tints[std::size_t(s)]; };
    // The slot of the eyebrows that the hair's first picker colours. Their tints therefore come
    // from two sources after a merge, and only this slot is held by the hair's lock.
    auto hair = catalogue::group(GroupId::Cabelo).picker1Extra->second;
    EXPECT_EQ(brows(kept, catalogue::fillOf(hair)), brows(current, catalogue::fillOf(hair)));
    EXPECT_EQ(brows(kept, catalogue::lineOf(hair)), brows(current, catalogue::lineOf(hair)));
    // Every other group is the rolled one: its variants always, its colours where no locked
    // group colours the same layer (the hair's colour goes on the beard too).
    std::set<LayerId> lockedColours;
    for (auto g : { GroupId::Cabelo, GroupId::Ombros })
        for (auto id : catalogue::group(g).colours)
            lockedColours.insert(id);
    // The hair reaches the eyebrows through its picker's extra, not its list of colours, so they
    // are added by hand; their mixed tints would not equal the rolled ones.
    lockedColours.insert(LayerId::sobrancelhas);
    for (auto& info : catalogue::groups()) {
        // Ombrod and Ombroe are not locked themselves, but the layers of the same names are held
        // by the lock on Ombros, so they need not match the roll.
        if (info.group == GroupId::Cabelo || info.group == GroupId::Ombros || info.group == GroupId::Ombrod || info.group == GroupId::Ombroe)
            continue;
        for (auto id : info.drives) {
            EXPECT_EQ(kept.layer(id).variant, rolled.layer(id).variant) << info.id;
            if (!lockedColours.contains(id)) {
                EXPECT_EQ(kept.layer(id).tints, rolled.layer(id).tints) << info.id;
            }
        }
    }
    expectValid(kept, frames, 2);

    // The first argument supplies the colours, the second everything else: variants, scale and
    // position.
    FigureDescription recoloured = editing::coloursOf(rolled, current);
    for (auto& info : catalogue::layers()) {
        const auto& c = current.layer(info.layer);
        const auto& r = recoloured.layer(info.layer);
        EXPECT_EQ(r.variant, c.variant) << info.id;
        EXPECT_EQ(r.scale, c.scale) << info.id;
        EXPECT_EQ(r.x, c.x) << info.id;
        // A single tint in the rolled layer is enough for its whole set to replace the current
        // one. A layer the roll leaves wholly untinted keeps the tints it had.
        bool diceColours = std::any_of(rolled.layer(info.layer).tints.begin(), rolled.layer(info.layer).tints.end(),
            [](const auto& t) { return t.has_value(); });
        EXPECT_EQ(r.tints, diceColours ? rolled.layer(info.layer).tints : c.tints) << info.id;
    }
    expectValid(recoloured, frames, 2);
}

TEST(Dice, ClothesStandApartFromTheSkinAndTheAccentStaysOnOneOrTwoPieces)
{
    // Cloth near the skin in hue, value and saturation reads as bare skin; and an accent on
    // every trim, buckle and gem scatters the hero. A piece carries the accent where its third
    // colour is neither of its own first two.
    struct Hsv {
        double h, s, v;
    };
    // Gives hue in degrees from 0 up to 360, and saturation and value from 0 to 1. Greys get hue
    // 0, and black also saturation 0, which avoids both divisions by zero. Adding 6 before fmod
    // keeps the hue positive when blue exceeds green. For 0xCC9966 the parts are 0.8, 0.6 and 0.4,
    // so the hue is 30, the saturation 0.5 and the value 0.8.
    auto hsv = [](engine::Rgb c) {
        double r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = (c & 0xFF) / 255.0;
        double mx = std::max({ r, g, b }), mn = std::min({ r, g, b }), d = mx - mn, h = 0;
        if (d > 0)
            h = mx == r ? 60 * std::fmod((g - b) / d + 6, 6) : mx == g ? 60 * ((b - r) / d + 2) : 60 * ((r - g) / d + 4);
        return Hsv { h, mx > 0 ? d / mx : 0, mx };
    };
    // All four conditions must hold for cloth to count as skin-like. Cloth with saturation below
    // 0.12 is close to grey and never does. Hue distance is taken the short way round the circle:
    // 350 and 10 differ by 340, which becomes 20 and is within the 30 allowed.
    auto skinLike = [&](engine::Rgb cloth, engine::Rgb skin) {
        Hsv c = hsv(cloth), s = hsv(skin);
        double dh = std::fabs(c.h - s.h);
        return c.s >= 0.12 && std::min(dh, 360 - dh) <= 30 && std::fabs(c.v - s.v) <= 0.25 && std::fabs(c.s - s.s) <= 0.35;
    };
    auto frames = shippedFrames();
    // Reads the tint without checking that it exists, so it may be asked only for groups whose
    // first layer the roll has coloured in that slot.
    auto fill = [](const FigureDescription& d, GroupId g, int slot) { return *d.layer(catalogue::group(g).drives[0]).tints[std::size_t(catalogue::fillOf(slot))]; };
    // Only fills 1 and 2 of these groups are compared with the skin; the third slot is judged by
    // the accent count instead.
    const GroupId cloth[] { GroupId::Camisa, GroupId::Calca, GroupId::Calcaf, GroupId::Costas, GroupId::Pes };
    const GroupId pieces[] { GroupId::Camisa, GroupId::Calca, GroupId::Calcaf, GroupId::Cintura, GroupId::Pes, GroupId::Maos, GroupId::Costas,
        GroupId::Pescoco, GroupId::Mascara, GroupId::Testa, GroupId::Elmo, GroupId::Peitoral, GroupId::Ombros, GroupId::Antes,
        GroupId::Cotovelos, GroupId::Joelhos, GroupId::Pesf };
    for (auto& m : catalogue::models()) {
        editing::DiceEngine engine(99);
        int accented = 0;
        for (int i = 0; i < 300; ++i) {
            auto d = editing::rollHero(m.model, frames, engine);
            engine::Rgb skin = *d.layer(LayerId::pele).tints[std::size_t(SubLayer::Cor1)];
            for (GroupId g : cloth)
                for (int slot : { 1, 2 })
                    EXPECT_FALSE(skinLike(fill(d, g, slot), skin)) << m.id << " roll " << i << " " << catalogue::group(g).id << " slot " << slot
                                                                 << std::hex << ": " << fill(d, g, slot) << " on skin " << skin;
            int carrying = 0;
            for (GroupId g : pieces) {
                engine::Rgb third = fill(d, g, 3);
                // Adds 1 only when the third fill differs from both others: fills A, B, C count as
                // an accent, while A, B, B and A, B, A do not.
                carrying += third != fill(d, g, 1) && third != fill(d, g, 2);
            }
            EXPECT_LE(carrying, 2) << m.id << " roll " << i;
            // Counts heroes, not pieces: one with two accented pieces still adds 1, and at least
            // 101 of the 300 must have some.
            accented += carrying > 0;
        }
        EXPECT_GT(accented, 100) << m.id << ": the accent shows on most heroes";
    }
}
