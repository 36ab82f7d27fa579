#include "parts.hpp"

namespace itemgen {

void drawLayer(const Pose& p, std::string_view layer, int v, Canvas& c)
{
    auto is = [&](std::initializer_list<std::string_view> ids) {
        for (std::string_view id : ids)
            if (layer == id)
                return true;
        return false;
    };
    if (is({ "pele", "peled", "pelee" }))
        parts::skin(p, layer, v, c);
    else if (is({ "rosto", "olhos", "sobrancelhas", "nariz", "boca", "orelhas", "testa", "barba", "bigode", "mascara" }))
        parts::face(p, layer, v, c);
    else if (is({ "cabelo", "cabelof", "cabelot" }))
        parts::hair(p, layer, v, c);
    else if (is({ "elmo", "elmot" }))
        parts::headwear(p, layer, v, c);
    else if (is({ "camisa", "peitoral", "cintura", "pescoco", "costas" }))
        parts::torso(p, layer, v, c);
    else if (is({ "ombrod", "ombrodt", "ombroe", "ombroet", "bracod", "bracoe", "anted", "antee", "cotovelod", "cotoveloe", "maod", "maodf", "maoe", "maoef" }))
        parts::arm(p, layer, v, c);
    else if (is({ "calca", "calcaf", "calcat", "joelhod", "joelhoe", "ped", "pee", "pedf", "peef" }))
        parts::leg(p, layer, v, c);
    else if (is({ "asas", "apendice" }))
        parts::extra(p, layer, v, c);
    else if (is({ "itemd", "itemdt", "itemdf", "iteme", "itemef" }))
        parts::item(p, layer, v, c);
}

} // namespace itemgen
