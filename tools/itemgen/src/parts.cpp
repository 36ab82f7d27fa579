#include "parts.hpp"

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

void drawLayer(const Pose& p, L layer, int v, Canvas& c)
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
