#include "editing/Dice.h"

#include "catalogue/Wardrobe.h"
#include "editing/History.h"
#include "editing/Palette.h"
#include "catalogue/Presets.h"
#include "engine/Require.h"
#include "ui/Button.h"
#include "ui/TextInput.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace orv::editing {

namespace {

using catalogue::FigureDescription;
using catalogue::GroupId;
using catalogue::LayerId;
using catalogue::ModelId;
using engine::Rgb;
using G = GroupId;

enum class HeroClass { Warrior, Wizard, Rogue };

HeroClass classOf(ModelId model)
{
    switch (model) {
    case ModelId::GuerreiroM:
    case ModelId::GuerreiroF:
        return HeroClass::Warrior;
    case ModelId::MagoM:
    case ModelId::MagoF:
        return HeroClass::Wizard;
    case ModelId::LadinoM:
    case ModelId::LadinoF:
        return HeroClass::Rogue;
    }
    return HeroClass::Warrior;
}

bool isFemale(ModelId model) { return model == ModelId::GuerreiroF || model == ModelId::MagoF || model == ModelId::LadinoF; }

// Draws from the engine's raw 32-bit output, so a seed gives the same hero on every
// standard library (the standard distributions are free to differ between them).
class Draw {
public:
    explicit Draw(DiceEngine& engine)
        : m_engine(engine)
    {
    }
    // 0 .. n-1.
    int below(int n) { return n <= 1 ? 0 : int((std::uint64_t(m_engine()) * std::uint64_t(n)) >> 32); }
    bool chance(double p) { return double(m_engine()) / 4294967296.0 < p; }
    template<class T>
    T from(std::span<const T> options) { return options[std::size_t(below(int(options.size())))]; }
    template<class T>
    T from(std::initializer_list<T> options) { return from(std::span<const T>(options.begin(), options.size())); }

private:
    DiceEngine& m_engine;
};

// Optional pieces (their variant 1 draws nothing) and how often a hero wears one.
struct Optional {
    GroupId group;
    double wornMale;
    double wornFemale;
};
constexpr Optional kOptional[] {
    { G::Testa, 0.15, 0.2 }, { G::Bigode, 0.35, 0 }, { G::Barba, 0.35, 0 }, { G::Mascara, 0.1, 0.1 },
    { G::Elmo, 0.55, 0.55 }, { G::Pescoco, 0.3, 0.35 }, { G::Ombros, 0.4, 0.4 }, { G::Peitoral, 0.45, 0.45 },
    { G::Antes, 0.45, 0.45 }, { G::Cotovelos, 0.25, 0.25 }, { G::Calcaf, 0.3, 0.35 }, { G::Joelhos, 0.3, 0.3 },
    { G::Pesf, 0.3, 0.3 }, { G::Costas, 0.35, 0.35 }, { G::Asas, 0.06, 0.06 }, { G::Apendice, 0.06, 0.06 },
    { G::Cenario, 0.9, 0.9 },
};

const Optional* optionalOf(GroupId g)
{
    for (auto& o : kOptional)
        if (o.group == g)
            return &o;
    return nullptr;
}

// Pieces that suit a class, as the artwork numbers its designs (tools/itemgen; each model's
// assets show the card's design first, catalogue/Wardrobe): helmets 2 open, 3 horned,
// 4 pointed hat, 5 hood, 7 feathered cap, 8 wide brim, 9 winged; right hand 2 sword, 3 axe,
// 4 mace, 5 spear, 6 staff, 7 wand, 8 dagger, 9 bow (held in both hands); left hand 1 empty,
// 2 round shield, 3 kite shield, 4 book, 5 lantern, 6 dagger, 7 orb, 8 torch, 9 potion. The
// dice draws designs and puts on the frame that shows each.
struct Signature {
    HeroClass hero;
    GroupId group;
    std::initializer_list<int> variants;
    std::initializer_list<int> bothHands {};
};
const Signature kSignatures[] {
    { HeroClass::Warrior, G::Elmo, { 2, 3, 9 } },
    { HeroClass::Warrior, G::Camisa, { 5 } },
    { HeroClass::Warrior, G::Peitoral, { 2, 7 } },
    { HeroClass::Warrior, G::Ombros, { 2 } },
    { HeroClass::Warrior, G::Antes, { 3 } },
    { HeroClass::Warrior, G::Cotovelos, { 2 } },
    { HeroClass::Warrior, G::Maos, { 3 } },
    { HeroClass::Warrior, G::Joelhos, { 2 } },
    { HeroClass::Warrior, G::Pes, { 6 } },
    { HeroClass::Warrior, G::Pesf, { 2 } },
    { HeroClass::Warrior, G::Calcaf, { 2 } },
    { HeroClass::Warrior, G::Costas, { 2, 5 } },
    { HeroClass::Warrior, G::Itemd, { 2, 3, 4, 5 } },
    { HeroClass::Warrior, G::Iteme, { 1, 2, 3, 8 } },
    { HeroClass::Wizard, G::Elmo, { 4, 8, 5 } },
    { HeroClass::Wizard, G::Camisa, { 3 } },
    { HeroClass::Wizard, G::Bracos, { 5 } },
    { HeroClass::Wizard, G::Calcaf, { 5 } },
    { HeroClass::Wizard, G::Cintura, { 5 } },
    { HeroClass::Wizard, G::Pes, { 5 } },
    { HeroClass::Wizard, G::Pescoco, { 2 } },
    { HeroClass::Wizard, G::Costas, { 5 } },
    { HeroClass::Wizard, G::Itemd, { 6, 7 } },
    { HeroClass::Wizard, G::Iteme, { 1, 4, 5, 7, 9 } },
    { HeroClass::Rogue, G::Elmo, { 5, 7, 8 } },
    { HeroClass::Rogue, G::Mascara, { 3 } },
    { HeroClass::Rogue, G::Peitoral, { 3, 5 } },
    { HeroClass::Rogue, G::Ombros, { 3 } },
    { HeroClass::Rogue, G::Antes, { 2 } },
    { HeroClass::Rogue, G::Maos, { 4 } },
    { HeroClass::Rogue, G::Cintura, { 2 } },
    { HeroClass::Rogue, G::Pes, { 4 } },
    { HeroClass::Rogue, G::Costas, { 2 } },
    { HeroClass::Rogue, G::Itemd, { 8, 2, 9 }, { 9 } },
    { HeroClass::Rogue, G::Iteme, { 1, 6, 8, 9 } },
};

// Whether the design in the main hand takes the off hand too.
bool heldInBothHands(int design)
{
    for (auto& s : kSignatures)
        if (s.group == G::Itemd && std::count(s.bothHands.begin(), s.bothHands.end(), design))
            return true;
    return false;
}

// The signature variants of a group that the asset has, or none.
std::vector<int> signatureOf(HeroClass hero, GroupId group, int frames)
{
    std::vector<int> out;
    for (auto& s : kSignatures) {
        if (s.hero != hero || s.group != group)
            continue;
        for (int v : s.variants)
            if (v <= frames)
                out.push_back(v);
    }
    return out;
}

// The groups the dice dresses: every group that drives layers of its own, with the pairs
// drawn once for both sides.
constexpr GroupId kDressed[] {
    G::Pele, G::Rosto, G::Sobrancelhas, G::Olhos, G::Nariz, G::Boca, G::Orelhas, G::Testa, G::Cabelo, G::Bigode,
    G::Barba, G::Mascara, G::Elmo, G::Pescoco, G::Ombros, G::Camisa, G::Bracos, G::Peitoral, G::Antes, G::Cotovelos,
    G::Maos, G::Cintura, G::Calca, G::Calcaf, G::Joelhos, G::Pes, G::Pesf, G::Costas, G::Asas, G::Apendice, G::Itemd,
    G::Iteme, G::Cenario,
};

int framesOf(const catalogue::FrameCounts& frames, GroupId group)
{
    // Every layer a group drives has the same frames; the smallest keeps a choice in all.
    int n = 0;
    bool first = true;
    for (LayerId id : catalogue::group(group).drives) {
        int f = frames[std::size_t(id)];
        n = first ? f : std::min(n, f);
        first = false;
    }
    return std::max(n, 0);
}

// The variants a hero of the class may wear when the draw is free: all from `first` to the
// frames, less the pieces that are another class's signature and not its own (no pointed
// hat on a warrior, no horned helm on a wizard).
std::vector<int> freeChoices(HeroClass hero, GroupId group, int first, int frames)
{
    auto own = signatureOf(hero, group, frames);
    std::vector<int> out;
    for (int v = first; v <= frames; ++v) {
        bool foreign = false;
        for (auto other : { HeroClass::Warrior, HeroClass::Wizard, HeroClass::Rogue }) {
            auto theirs = signatureOf(other, group, frames);
            if (other != hero && std::count(theirs.begin(), theirs.end(), v) && !std::count(own.begin(), own.end(), v))
                foreign = true;
        }
        if (!foreign)
            out.push_back(v);
    }
    if (out.empty())
        for (int v = first; v <= frames; ++v)
            out.push_back(v);
    return out;
}

int drawVariant(Draw& draw, HeroClass hero, bool female, GroupId group, int frames)
{
    if (frames <= 1)
        return 1;
    auto signature = signatureOf(hero, group, frames);
    if (auto* optional = optionalOf(group)) {
        if (!draw.chance(female ? optional->wornFemale : optional->wornMale))
            return 1;
        if (!signature.empty() && draw.chance(0.6)) {
            int v = draw.from(std::span<const int>(signature));
            if (v > 1)
                return v;
        }
        auto choices = freeChoices(hero, group, 2, frames);
        return draw.from(std::span<const int>(choices));
    }
    if (group == G::Pele) {
        // Mostly bare skin; tattoos, a scar, paint, freckles or scales now and then.
        return draw.chance(0.55) ? 1 : 2 + draw.below(frames - 1);
    }
    if (!signature.empty() && draw.chance(0.35))
        return draw.from(std::span<const int>(signature));
    auto choices = freeChoices(hero, group, 1, frames);
    return draw.from(std::span<const int>(choices));
}

// Colour by hue, saturation and value, to build related colours and contrasts.
struct Hsv {
    double h, s, v;
};
Hsv hsvOf(Rgb c)
{
    double r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = (c & 0xFF) / 255.0;
    double mx = std::max({ r, g, b }), mn = std::min({ r, g, b }), d = mx - mn;
    double h = 0;
    if (d > 0) {
        if (mx == r)
            h = 60 * std::fmod((g - b) / d + 6, 6);
        else if (mx == g)
            h = 60 * ((b - r) / d + 2);
        else
            h = 60 * ((r - g) / d + 4);
    }
    return { h, mx > 0 ? d / mx : 0, mx };
}
double hueDistance(double a, double b)
{
    double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

template<class Keep>
std::vector<Rgb> paletteWhere(Keep keep)
{
    std::vector<Rgb> out;
    for (Rgb c : paletaQZ())
        if (keep(hsvOf(c)))
            out.push_back(c);
    return out;
}

// Natural skin tones, from the palette's skin and brown rows.
constexpr Rgb kSkins[] { 0xF5DCC2, 0xE6CBAD, 0xD5B694, 0xC4A27C, 0xB69167, 0xDE997A, 0xCE8869, 0xBB7555, 0xFFCC99, 0xE7B481,
    0xCC9966, 0xB07D4A, 0x996633, 0x704B25, 0xAC8A75, 0x947664, 0x795F51, 0xD08C72, 0xBC785E, 0xA45F45, 0x8D482E };
// Black, browns, auburn, red, blond, grey and white.
constexpr Rgb kNaturalHair[] { 0x191919, 0x363636, 0x402916, 0x4B3019, 0x583A1D, 0x654321, 0x704B25, 0x996633, 0xB07D4A,
    0xCC9966, 0xD5B694, 0xE6CBAD, 0xDBDBA8, 0x9B542C, 0x854421, 0xA63300, 0x8D8D8D, 0xABABAB, 0xC8C8C8, 0xE7E7E7 };
constexpr Rgb kFantasyHair[] { 0x4DB3CC, 0x6496FB, 0xFD64CA, 0x801180, 0x00AF45, 0xBF131C, 0x98FEFE, 0xFFFFFF };
// Leathers and dark cloth; steel; gold and brass.
constexpr Rgb kNeutrals[] { 0x704B25, 0x654321, 0x583A1D, 0x4B3019, 0x5A442F, 0x4B3624, 0x795F51, 0x5F493F, 0x363636, 0x535353 };
constexpr Rgb kMetals[] { 0xABABAB, 0x8D8D8D, 0xC8C8C8, 0x8F9AA3, 0x737F87, 0x7B8593, 0x95A9AB };
constexpr Rgb kGolds[] { 0xE9C604, 0xD39A09, 0xFFCC00, 0xE89E00 };

// The palette's neighbour in the same row: the rows run from light to dark.
Rgb rowNeighbour(Rgb c, int step)
{
    auto& p = paletaQZ();
    auto it = std::find(p.begin(), p.end(), c);
    if (it == p.end())
        return c;
    int i = int(it - p.begin()), column = i % 10 + step;
    return column >= 0 && column < 10 ? p[std::size_t(i + step)] : c;
}

struct Scheme {
    Rgb main, related, neutral, neutral2, accent, shell;
};

// Cloth of the skin's own family (a tan shirt on tan skin, brown leather on brown skin) reads
// as bare skin: near in hue, value and saturation. Greys and near-greys belong to no family.
bool skinFamily(Hsv c, Hsv skin)
{
    return c.s >= 0.12 && hueDistance(c.h, skin.h) <= 30 && std::fabs(c.v - skin.v) <= 0.25 && std::fabs(c.s - skin.s) <= 0.35;
}

Scheme drawScheme(Draw& draw, HeroClass hero, Rgb skinColour)
{
    Hsv skin = hsvOf(skinColour);
    auto apart = [&](std::span<const Rgb> colours) {
        std::vector<Rgb> out;
        for (Rgb c : colours)
            if (!skinFamily(hsvOf(c), skin))
                out.push_back(c);
        return out;
    };
    Scheme s {};
    auto mains = paletteWhere([&](Hsv c) { return c.s >= 0.35 && c.v >= 0.3 && c.v <= 0.85 && !skinFamily(c, skin); });
    s.main = draw.from(std::span<const Rgb>(mains));
    Hsv m = hsvOf(s.main);
    // Near-white pastels read as see-through on cloth; the related colour stays in the middle.
    auto related = paletteWhere([&](Hsv c) { return c.s >= 0.2 && c.v >= 0.2 && c.v <= 0.9 && hueDistance(c.h, m.h) <= 30 && std::fabs(c.v - m.v) >= 0.12 && !skinFamily(c, skin); });
    s.related = related.empty() ? rowNeighbour(s.main, 2) : draw.from(std::span<const Rgb>(related));
    // The greys stay whatever the skin.
    auto neutrals = apart(kNeutrals);
    s.neutral = draw.from(std::span<const Rgb>(neutrals));
    s.neutral2 = draw.from(std::span<const Rgb>(neutrals));
    auto golds = apart(kGolds);
    if (golds.empty())
        golds.assign(std::begin(kGolds), std::end(kGolds));
    if (draw.chance(0.4)) {
        s.accent = draw.from(std::span<const Rgb>(golds));
    } else {
        auto contrasts = paletteWhere([&](Hsv c) { return c.s >= 0.5 && c.v >= 0.45 && hueDistance(c.h, m.h) >= 120 && !skinFamily(c, skin); });
        s.accent = contrasts.empty() ? draw.from(std::span<const Rgb>(golds)) : draw.from(std::span<const Rgb>(contrasts));
    }
    // What an armour piece is made of: steel on a warrior, leather on a rogue, cloth on a wizard.
    switch (hero) {
    case HeroClass::Warrior: s.shell = draw.from(std::span<const Rgb>(kMetals)); break;
    case HeroClass::Rogue: s.shell = s.neutral; break;
    case HeroClass::Wizard: s.shell = s.main; break;
    }
    return s;
}

enum class Role { Main, Related, Neutral, Neutral2, Accent, Shell };
// The roles of a piece's three colour slots; on a piece that does not carry the hero's accent,
// `plain` takes the accent's place (a trim in one of the piece's own colours).
struct Dress {
    GroupId group;
    std::array<Role, 3> slots;
    Role plain;
};
constexpr Dress kDress[] {
    { G::Camisa, { Role::Main, Role::Related, Role::Accent }, Role::Related },
    { G::Calca, { Role::Related, Role::Neutral, Role::Accent }, Role::Neutral },
    { G::Calcaf, { Role::Main, Role::Related, Role::Accent }, Role::Related },
    { G::Cintura, { Role::Neutral, Role::Accent, Role::Accent }, Role::Neutral2 },
    { G::Pes, { Role::Neutral2, Role::Related, Role::Accent }, Role::Related },
    { G::Maos, { Role::Neutral, Role::Related, Role::Accent }, Role::Related },
    { G::Costas, { Role::Related, Role::Main, Role::Accent }, Role::Main },
    { G::Pescoco, { Role::Accent, Role::Main, Role::Related }, Role::Related },
    { G::Mascara, { Role::Related, Role::Neutral, Role::Accent }, Role::Neutral },
    { G::Testa, { Role::Accent, Role::Main, Role::Related }, Role::Related },
    { G::Elmo, { Role::Shell, Role::Related, Role::Accent }, Role::Shell },
    { G::Peitoral, { Role::Shell, Role::Related, Role::Accent }, Role::Shell },
    { G::Ombros, { Role::Shell, Role::Related, Role::Accent }, Role::Shell },
    { G::Antes, { Role::Shell, Role::Related, Role::Accent }, Role::Shell },
    { G::Cotovelos, { Role::Shell, Role::Related, Role::Accent }, Role::Shell },
    { G::Joelhos, { Role::Shell, Role::Related, Role::Accent }, Role::Shell },
    { G::Pesf, { Role::Shell, Role::Related, Role::Accent }, Role::Shell },
};
// The pieces that may carry the accent, the likeliest to show it well first: a hero wears it
// on one or two of those it has on.
constexpr GroupId kAccentPieces[] { G::Cintura, G::Pescoco, G::Testa, G::Costas, G::Elmo, G::Peitoral, G::Camisa, G::Calcaf, G::Maos, G::Pes };

Rgb colourOf(const Scheme& s, Role role)
{
    switch (role) {
    case Role::Main: return s.main;
    case Role::Related: return s.related;
    case Role::Neutral: return s.neutral;
    case Role::Neutral2: return s.neutral2;
    case Role::Accent: return s.accent;
    case Role::Shell: return s.shell;
    }
    return s.main;
}

// A pick in picker k with the group open, on a description: the same layers and the same
// line colour as the editor's colouring gives them.
void pick(FigureDescription& d, GroupId group, int picker, Rgb fill)
{
    fill &= 0xFFFFFF;
    Rgb line = lineColour(fill);
    auto tint = [&](LayerId id, int slot) {
        auto& tints = d.layer(id).tints;
        tints[std::size_t(catalogue::fillOf(slot))] = fill;
        tints[std::size_t(catalogue::lineOf(slot))] = line;
    };
    auto& info = catalogue::group(group);
    for (LayerId id : info.colours)
        tint(id, picker);
    if (picker == 1 && info.picker1Extra)
        tint(info.picker1Extra->first, info.picker1Extra->second);
}

void place(FigureDescription& d, ModelId model, int preset)
{
    preset = std::clamp(preset, 1, catalogue::kPresetCount);
    catalogue::BodyTransform body = catalogue::bodyPreset(preset);
    engine::Point head = catalogue::headPreset(model, preset);
    auto set = [&](LayerId id, double scale, double x, double y) {
        auto& l = d.layer(id);
        l.scale = scale;
        l.x = x;
        l.y = y;
    };
    set(LayerId::pele, body.scale, body.x, body.y);
    set(LayerId::rosto, 1, head.x, head.y);
    for (LayerId id : catalogue::headFollowers())
        set(id, 1, head.x, head.y);
    for (LayerId id : catalogue::bodyFollowers())
        set(id, body.scale, body.x, body.y);
}

}

FigureDescription rollHero(ModelId model, const catalogue::FrameCounts& frames, DiceEngine& engine, int preset)
{
    Draw draw(engine);
    HeroClass hero = classOf(model);
    bool female = isFemale(model);
    FigureDescription d;
    d.model = model;

    auto variantOf = [&](GroupId group) { return d.layer(catalogue::group(group).drives[0]).variant; };
    // Each group wears the frame that shows the design drawn for it.
    auto wear = [&](GroupId group, int design, int count) {
        int frame = count <= 1 ? 1 : catalogue::frameOfDesign(model, group, design, count);
        for (LayerId id : catalogue::group(group).drives)
            d.layer(id).variant = frame;
    };
    for (GroupId group : kDressed) {
        int count = framesOf(frames, group);
        wear(group, drawVariant(draw, hero, female, group, count), count);
    }
    // Held items: each class's own, the off hand empty behind a bow, something in the main hand.
    int right = framesOf(frames, G::Itemd), left = framesOf(frames, G::Iteme);
    auto held = [&](GroupId group, int count) {
        auto suits = signatureOf(hero, group, count);
        return suits.empty() || count <= 1 ? 1 : draw.from(std::span<const int>(suits));
    };
    int inRight = draw.chance(0.9) ? held(G::Itemd, right) : 1;
    int inLeft = heldInBothHands(inRight) ? 1 : held(G::Iteme, left);
    wear(G::Itemd, inRight, right);
    wear(G::Iteme, inLeft, left);

    Rgb skin = draw.from(std::span<const Rgb>(kSkins));
    Rgb hair = draw.chance(0.1) ? draw.from(std::span<const Rgb>(kFantasyHair)) : draw.from(std::span<const Rgb>(kNaturalHair));
    // The hair first, then the skin: the eyebrows take a slot from each.
    pick(d, G::Cabelo, 1, hair);
    pick(d, G::Cabelo, 2, rowNeighbour(hair, -1));
    pick(d, G::Cabelo, 3, rowNeighbour(hair, 1));
    pick(d, G::Pele, 1, skin);

    Scheme scheme = drawScheme(draw, hero, skin);
    // The accent goes on one or two of the pieces the hero has on.
    std::vector<GroupId> worn;
    for (GroupId group : kAccentPieces) {
        int count = framesOf(frames, group);
        bool on = !optionalOf(group) || (count > 1 && variantOf(group) != catalogue::frameOfDesign(model, group, 1, count));
        if (on)
            worn.push_back(group);
    }
    std::vector<GroupId> accented;
    for (int n = draw.chance(0.5) ? 1 : 2; n > 0 && !worn.empty(); --n) {
        auto at = worn.begin() + draw.below(int(worn.size()));
        accented.push_back(*at);
        worn.erase(at);
    }
    for (auto& dress : kDress) {
        bool accent = std::count(accented.begin(), accented.end(), dress.group) > 0;
        for (int k = 1; k <= 3; ++k) {
            Role role = dress.slots[std::size_t(k - 1)];
            pick(d, dress.group, k, colourOf(scheme, role == Role::Accent && !accent ? dress.plain : role));
        }
    }

    place(d, model, preset);
    return d;
}

FigureDescription keepLocked(FigureDescription rolled, const FigureDescription& current, const GroupLocks& locks)
{
    for (const auto& info : catalogue::groups()) {
        if (!locks.test(std::size_t(info.group)))
            continue;
        for (LayerId id : info.drives)
            rolled.layer(id).variant = current.layer(id).variant;
        for (LayerId id : info.colours)
            rolled.layer(id).tints = current.layer(id).tints;
        if (info.picker1Extra) {
            auto [id, slot] = *info.picker1Extra;
            for (auto sub : { catalogue::fillOf(slot), catalogue::lineOf(slot) })
                rolled.layer(id).tints[std::size_t(sub)] = current.layer(id).tints[std::size_t(sub)];
        }
    }
    return rolled;
}

FigureDescription coloursOf(const FigureDescription& rolled, FigureDescription current)
{
    for (std::size_t i = 0; i < catalogue::kLayerCount; ++i) {
        const auto& tints = rolled.layers[i].tints;
        if (std::any_of(tints.begin(), tints.end(), [](const auto& t) { return t.has_value(); }))
            current.layers[i].tints = tints;
    }
    return current;
}

HeroDice::HeroDice(catalogue::EditorState& state, catalogue::Figure& figure, History& history, platform::Clock& clock,
    const EditorElements& elements)
    : m_state(state)
    , m_figure(figure)
    , m_history(history)
    , m_clock(clock)
    , m_palco(*elements.palco)
    , m_textName(*elements.textName)
{
    elements.btnDado->onTap([this](engine::TapEvent&) { roll(); });
    elements.btnDadoCores->onTap([this](engine::TapEvent&) { rollColours(); });
    for (const auto& info : catalogue::groups()) {
        ui::Button& button = *elements.groupButtons[std::size_t(info.group)];
        m_lockIcons[std::size_t(info.group)] = &engine::require<engine::Node>(button, "cadeado");
        button.onLongPress([this, group = info.group](engine::TapEvent&) { toggleLock(group); });
    }
}

void HeroDice::toggleLock(GroupId group)
{
    m_locks.flip(std::size_t(group));
    m_lockIcons[std::size_t(group)]->setVisible(m_locks.test(std::size_t(group)));
}

void HeroDice::roll() { roll(What::Hero); }

void HeroDice::rollColours() { roll(What::Colours); }

void HeroDice::roll(What what)
{
    auto model = m_state.model();
    if (!model)
        return;
    if (!m_engine)
        m_engine.emplace(std::uint32_t(std::fmod(m_clock.now() * 1e6, 4294967296.0)));
    int preset = std::clamp(m_state.fisico.size() > 6 ? m_state.fisico.back() - '0' : 1, 1, catalogue::kPresetCount);
    FigureDescription current = catalogue::describe(m_figure, m_palco, m_textName.text(), *model);
    FigureDescription hero = rollHero(*model, catalogue::frameCounts(m_figure), *m_engine, preset);
    if (what == What::Colours)
        hero = coloursOf(hero, current);
    hero = keepLocked(std::move(hero), current, m_locks);
    hero.name = m_textName.text();
    hero.stageScaleX = m_palco.scaleX();
    hero.stageX = m_palco.x();
    catalogue::apply(hero, m_figure, m_palco);
    m_history.record();
}

}
