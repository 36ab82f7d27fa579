#include "catalogue.hpp"

namespace itemgen {

const std::vector<std::string_view>& modelIds()
{
    static const std::vector<std::string_view> ids { "guerreiroM", "guerreiroF", "magoM", "magoF", "ladinoM", "ladinoF" };
    return ids;
}

const std::vector<LayerInfo>& figureLayers()
{
    static const std::vector<LayerInfo> layers {
        { "pele", "pele" }, { "peled", "pele" }, { "pelee", "pele" },
        { "rosto", "rosto" }, { "sobrancelhas", "sobrancelhas" }, { "olhos", "olhos" },
        { "nariz", "nariz" }, { "boca", "boca" }, { "orelhas", "orelhas" }, { "testa", "testa" },
        { "cabelo", "cabelo" }, { "cabelof", "cabelo" }, { "cabelot", "cabelo" },
        { "bigode", "bigode" }, { "barba", "barba" }, { "mascara", "mascara" },
        { "elmo", "elmo" }, { "elmot", "elmo" }, { "pescoco", "pescoco" },
        { "ombrod", "ombrod" }, { "ombrodt", "ombrod" }, { "ombroe", "ombroe" }, { "ombroet", "ombroe" },
        { "camisa", "camisa" }, { "bracod", "bracod" }, { "bracoe", "bracoe" }, { "peitoral", "peitoral" },
        { "anted", "anted" }, { "antee", "antee" }, { "cotovelod", "cotovelod" }, { "cotoveloe", "cotoveloe" },
        { "maod", "maod" }, { "maodf", "maod" }, { "maoe", "maoe" }, { "maoef", "maoe" },
        { "cintura", "cintura" }, { "calca", "calca" }, { "calcaf", "calcaf" }, { "calcat", "calcaf" },
        { "joelhod", "joelhod" }, { "joelhoe", "joelhoe" }, { "ped", "ped" }, { "pee", "pee" },
        { "pedf", "pedf" }, { "peef", "peef" }, { "costas", "costas" }, { "asas", "asas" },
        { "apendice", "apendice" }, { "itemd", "itemd" }, { "itemdt", "itemd" }, { "itemdf", "itemd" },
        { "iteme", "iteme" }, { "itemef", "iteme" },
    };
    return layers;
}

const std::vector<GroupInfo>& groups()
{
    // One count per group, the same in every model, so that a character's variant numbers
    // mean something whichever model wears them.
    static const std::vector<GroupInfo> g {
        { "pele", 6, false }, { "rosto", 8, false }, { "sobrancelhas", 8, false }, { "olhos", 8, false },
        { "nariz", 8, false }, { "boca", 8, false }, { "orelhas", 8, false }, { "testa", 6, true },
        { "cabelo", 8, false }, { "bigode", 6, true }, { "barba", 6, true }, { "mascara", 6, true },
        { "elmo", 9, true }, { "pescoco", 6, true }, { "ombrod", 6, true }, { "ombroe", 6, true },
        { "camisa", 8, false }, { "bracod", 6, false }, { "bracoe", 6, false }, { "peitoral", 9, true },
        { "anted", 6, true }, { "antee", 6, true }, { "cotovelod", 6, true }, { "cotoveloe", 6, true },
        { "maod", 6, false }, { "maoe", 6, false }, { "cintura", 6, false }, { "calca", 8, false },
        { "calcaf", 6, true }, { "joelhod", 6, true }, { "joelhoe", 6, true }, { "ped", 8, false },
        { "pee", 8, false }, { "pedf", 6, true }, { "peef", 6, true }, { "costas", 6, true },
        { "asas", 6, true }, { "apendice", 6, true }, { "itemd", 9, true }, { "iteme", 9, true },
        { "cenario", 7, true },
    };
    return g;
}

const GroupInfo* findGroup(std::string_view id)
{
    for (const GroupInfo& g : groups())
        if (g.id == id)
            return &g;
    return nullptr;
}

const std::vector<std::pair<std::string_view, std::string_view>>& sidePairs()
{
    static const std::vector<std::pair<std::string_view, std::string_view>> p {
        { "ombrod", "ombroe" }, { "bracod", "bracoe" }, { "anted", "antee" }, { "cotovelod", "cotoveloe" },
        { "maod", "maoe" }, { "joelhod", "joelhoe" }, { "ped", "pee" }, { "pedf", "peef" },
    };
    return p;
}

} // namespace itemgen
