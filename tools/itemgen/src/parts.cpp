#include "parts.hpp"

#include "catalogue/Presets.h"

#include <algorithm>

namespace itemgen {

Side sideOf(L layer)
{
    const cat::LayerInfo& info = cat::layer(layer);
    if (info.alsoDrivenBy) {
        // A both-sides group lists the right side's thumbnails.
        cat::GroupId right = cat::layer(cat::group(*info.alsoDrivenBy).thumbnailLayer).tappedGroup;
        return info.tappedGroup == right ? Side::Right : Side::Left;
    }
    switch (layer) {
    case L::pelee:
    case L::iteme:
    case L::itemef:
        return Side::Left;
    default:
        return Side::Right;
    }
}

bool isHeadLayer(L layer)
{
    auto heads = orv::catalogue::headFollowers();
    return layer == L::rosto || std::find(heads.begin(), heads.end(), layer) != heads.end();
}

namespace {

// The part of the stage that the editor's panels leave uncovered in the body view: the top bar
// above y 80, the side panel from x 448 (its picture reaches 12 units left of the menus at x
// 460) and the control bar from y 826.
constexpr Box kUncovered { 0, 80, 448, 826 };
constexpr double kRoomMargin = 2;

// Where a body layer may draw so that every body preset, which scales the body about the
// stage's origin and moves it, still shows it uncovered.
Box bodyRoom()
{
    Box room { -1e18, -1e18, 1e18, 1e18 };
    for (int preset = 1; preset <= orv::catalogue::kPresetCount; ++preset) {
        orv::catalogue::BodyTransform b = orv::catalogue::bodyPreset(preset);
        room.x0 = std::max(room.x0, (kUncovered.x0 - b.x) / b.scale);
        room.y0 = std::max(room.y0, (kUncovered.y0 - b.y) / b.scale);
        room.x1 = std::min(room.x1, (kUncovered.x1 - b.x) / b.scale);
        room.y1 = std::min(room.y1, (kUncovered.y1 - b.y) / b.scale);
    }
    room.grow(-kRoomMargin);
    return room;
}

// The factor, at most 1, by which a span from `anchor` out to `reach` shrinks to stay in [lo, hi].
double shrinkInto(double anchor, double reach0, double reach1, double lo, double hi)
{
    double f = 1;
    if (reach1 > hi && reach1 > anchor)
        f = std::min(f, (hi - anchor) / (reach1 - anchor));
    if (reach0 < lo && reach0 < anchor)
        f = std::min(f, (anchor - lo) / (anchor - reach0));
    return std::max(f, 0.1);
}

bool isItemLayer(L layer)
{
    return layer == L::itemd || layer == L::itemdt || layer == L::itemdf || layer == L::iteme || layer == L::itemef;
}

} // namespace

void drawLayer(const Pose& p, L layer, int v, Canvas& c)
{
    drawPiece(p, layer, v, c);
    if (isHeadLayer(layer))
        return;
    Affine fit = bodyFit(p);
    c.transform(fit);
    Box room = bodyRoom();
    if (layer == L::asas || layer == L::apendice) {
        // Wings and tails spread less wide, drawn closer about the figure's middle.
        Box b = c.bounds();
        double mid = fit(Pt { p.cx, 0 }).x;
        double f = shrinkInto(mid, b.x0, b.x1, room.x0, room.x1);
        if (f < 1)
            c.transform(Affine::translate(Pt { mid, 0 }) * Affine::scale(f, 1) * Affine::translate(Pt { -mid, 0 }));
    } else if (isItemLayer(layer)) {
        // A held item too large for the room is held smaller: the whole item, all its parts
        // alike, shrinks about the fist that holds it.
        Side s = sideOf(layer);
        Box whole;
        for (L part : s == Side::Right ? p.itemRight : p.itemLeft) {
            Canvas piece;
            drawPiece(p, part, v, piece);
            piece.transform(fit);
            whole.add(piece.bounds());
        }
        if (!whole.valid())
            return;
        Pt f = fit(fist(p, s).c);
        if (shieldItem(s, v)) {
            // Up to half its width, towards the figure's middle.
            double over = std::max(whole.x1 - room.x1, room.x0 - whole.x0);
            if (over > 0) {
                double slide = std::min(over, (whole.x1 - whole.x0) / 2) * (whole.x1 > room.x1 ? -1 : 1);
                c.transform(Affine::translate(Pt { slide, 0 }));
                whole.x0 += slide;
                whole.x1 += slide;
                f.x += slide;
            }
        }
        double k = std::min(shrinkInto(f.x, whole.x0, whole.x1, room.x0, room.x1), shrinkInto(f.y, whole.y0, whole.y1, room.y0, room.y1));
        if (k < 1)
            c.transform(Affine::translate(f) * Affine::scale(k, k) * Affine::translate(Pt { -f.x, -f.y }));
    }
}

void drawPiece(const Pose& p, L layer, int v, Canvas& c)
{
    switch (layer) {
    case L::pele: case L::peled: case L::pelee:
        parts::skin(p, layer, v, c);
        break;
    case L::rosto: case L::olhos: case L::sobrancelhas: case L::nariz: case L::boca: case L::orelhas:
    case L::testa: case L::barba: case L::bigode: case L::mascara:
        parts::face(p, layer, v, c);
        break;
    case L::cabelo: case L::cabelof: case L::cabelot:
        parts::hair(p, layer, v, c);
        break;
    case L::elmo: case L::elmot:
        parts::headwear(p, layer, v, c);
        break;
    case L::camisa: case L::peitoral: case L::cintura: case L::pescoco: case L::costas:
        parts::torso(p, layer, v, c);
        break;
    case L::ombrod: case L::ombrodt: case L::ombroe: case L::ombroet: case L::bracod: case L::bracoe:
    case L::anted: case L::antee: case L::cotovelod: case L::cotoveloe: case L::maod: case L::maodf:
    case L::maoe: case L::maoef:
        parts::arm(p, layer, v, c);
        break;
    case L::calca: case L::calcaf: case L::calcat: case L::joelhod: case L::joelhoe: case L::ped:
    case L::pee: case L::pedf: case L::peef:
        parts::leg(p, layer, v, c);
        break;
    case L::asas: case L::apendice:
        parts::extra(p, layer, v, c);
        break;
    case L::itemd: case L::itemdt: case L::itemdf: case L::iteme: case L::itemef:
        parts::item(p, layer, v, c);
        break;
    case L::cenario:
        break;
    }
}

} // namespace itemgen
