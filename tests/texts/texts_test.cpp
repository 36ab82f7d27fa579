/*
 * Checks the table of interface texts, where each entry has a dotted path and its wording in every
 * language, and the functions that choose a language, a help page or a promotion frame. The table
 * is held against the catalogue's models and groups, so a button added there without its text
 * fails here. Sample wordings are compared letter for letter, since agreement between two entries
 * alone would not show that both are wrong.
 */
#include "texts/Texts.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace orv::texts;

namespace {

// Walks the table and returns the address of the entry itself, or null for an unknown path. Tests
// that build the path from parts assert the result first; those with a fixed path use it directly
// and would crash if the entry were renamed.
const TextEntry* find(std::string_view path)
{
    for (auto& e : interfaceTexts()) {
        if (e.path == path)
            return &e;
    }
    return nullptr;
}

// The parts are views into the text, which must outlive them. Empty parts are kept: "a..b" gives
// "a", "" and "b", and an empty text gives one empty part, so the result always has a front().
std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the last character so that the final part is pushed too; the test for the
    // end comes first, so that position is never read.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}

TEST(Texts, PathsAreUniqueDotChainsScreenByScreen)
{
    std::set<std::string_view> paths;
    std::vector<std::string_view> screens;
    for (auto& e : interfaceTexts()) {
        // insert reports false when the path is already in the set, which is how a repeat is
        // caught.
        EXPECT_TRUE(paths.insert(e.path).second) << e.path;
        auto names = split(e.path, '.');
        // An empty name means a dot at the start, at the end, or two in a row.
        for (auto name : names)
            EXPECT_TRUE(!name.empty() && name.find(' ') == std::string_view::npos) << e.path;
        // A screen is noted only when it differs from the one before. Entries for menu, textName
        // and menu again would give three names, so a text placed away from its screen breaks the
        // order compared below.
        if (screens.empty() || screens.back() != names.front())
            screens.push_back(names.front());
        EXPECT_FALSE(e.english.empty()) << e.path;
        EXPECT_FALSE(e.portuguese.empty()) << e.path;
    }
    // Each screen's texts stand together, in this order.
    EXPECT_EQ(screens, (std::vector<std::string_view> { "telaIniciar", "telaModelos", "telaCarregar", "telaSalvar",
                           "telaExportar", "telaCreditos", "telaCodigo", "telaNovo", "telaAviso", "telaSair", "menu",
                           "textName", "controles", "label_itens", "menuGrupos" }));
}

TEST(Texts, SharedTextsAreTheSameEverywhere)
{
    for (std::string_view field : { ".instrucoes", ".btnSim.label", ".btnNao.label" }) {
        // The new character question serves as the model; the other two must match its wording.
        auto* novo = find("telaNovo" + std::string(field));
        ASSERT_TRUE(novo) << field;
        for (std::string_view dialog : { "telaAviso", "telaSair" }) {
            auto* other = find(std::string(dialog) + std::string(field));
            ASSERT_TRUE(other) << dialog << field;
            EXPECT_EQ(other->english, novo->english);
            EXPECT_EQ(other->portuguese, novo->portuguese);
        }
    }
    EXPECT_EQ(find("telaSair.btnNao.label")->portuguese, "Não");

    // Every model has a button on both the model and the load screen, and the label must be the
    // same on each.
    for (auto& m : orv::catalogue::models()) {
        auto* onModels = find("telaModelos." + std::string(m.button) + ".label");
        auto* onLoad = find("telaCarregar." + std::string(m.button) + ".label");
        ASSERT_TRUE(onModels && onLoad) << m.id;
        EXPECT_EQ(onModels->english, onLoad->english);
        EXPECT_EQ(onModels->portuguese, onLoad->portuguese);
    }
    EXPECT_EQ(find("telaCarregar.btnModeloLadinoF.label")->in(Language::English), "Female Rogue");
    EXPECT_EQ(find("telaModelos.btnModeloGuerreiroM.label")->in(Language::Portuguese), "Guerreiro");
}

TEST(Texts, GroupButtonsInMenuOrder)
{
    const std::string_view prefix = "menuGrupos.grupos.";
    std::vector<std::string_view> listed;
    for (auto& e : interfaceTexts()) {
        if (e.path.starts_with(prefix))
            listed.push_back(e.path);
    }
    std::vector<std::string> expected;
    for (auto& g : orv::catalogue::groups())
        expected.push_back(std::string(prefix) + std::string(g.button) + ".label");
    // The loop below indexes both lists by the length of expected, so unequal lengths must stop
    // the test here.
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(listed[i], expected[i]);

    struct Case {
        std::string_view button, english, portuguese;
    };
    for (auto c : { Case { "btnSobrancelhas", "Eyebrows", "Sobrancelhas" }, Case { "btnMaos", "Hands", "Mãos" },
             Case { "btnCalcaf", "Overpants", "Calça F." }, Case { "btnPes", "Feet", "Pés" },
             Case { "btnCenario", "Background", "Cenário" } }) {
        auto* e = find(std::string(prefix) + std::string(c.button) + ".label");
        ASSERT_TRUE(e) << c.button;
        EXPECT_EQ(e->english, c.english);
        EXPECT_EQ(e->portuguese, c.portuguese);
    }
}

TEST(Texts, LineBrokenTexts)
{
    EXPECT_EQ(find("telaIniciar.btnIniciar.iniciar")->english, "Touch \n to Start");
    EXPECT_EQ(find("telaIniciar.btnIniciar.iniciar")->portuguese, "Toque \n para Iniciar");
    auto* credits = find("telaCreditos.txtCreditos");
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->english, credits->portuguese);
    // Spaces around the names and the blank line belong to the text. The empty third part comes
    // from two line breaks in a row.
    EXPECT_EQ(split(credits->english, '\n'),
        (std::vector<std::string_view> { "Programação:", " Ana Tolvane ", "", " Arte:", " Bruno Vael ", " Carla Mendes" }));
}

TEST(Texts, LanguageFromCode)
{
    struct Case {
        std::string_view code;
        Language language;
    };
    // Case is ignored, and the two letters must be the whole code or be followed by a separator:
    // "pt_PT.UTF-8" is Portuguese, but "ptx" is not. Unknown, cut short and empty codes all give
    // English.
    for (auto c : { Case { "pt", Language::Portuguese }, Case { "pt-BR", Language::Portuguese },
             Case { "PT", Language::Portuguese }, Case { "pt_PT.UTF-8", Language::Portuguese },
             Case { "en", Language::English }, Case { "es", Language::Spanish }, Case { "es-MX", Language::Spanish },
             Case { "fr", Language::French }, Case { "FR_ca", Language::French }, Case { "de", Language::German },
             Case { "de_AT.UTF-8", Language::German }, Case { "it", Language::English }, Case { "zh", Language::English },
             Case { "", Language::English }, Case { "p", Language::English }, Case { "ptx", Language::English },
             Case { "dex", Language::English } })
        EXPECT_EQ(languageFromCode(c.code), c.language) << c.code;
}

TEST(Texts, LanguageDependentAddressesAndFrame)
{
    EXPECT_EQ(helpPath(Language::English), "/ajuda_eng.html");
    EXPECT_EQ(helpPath(Language::Portuguese), "/ajuda.html");
    EXPECT_EQ(exportHelpPath(Language::English), "/salvar_eng.html");
    EXPECT_EQ(exportHelpPath(Language::Portuguese), "/salvar.html");
    EXPECT_EQ(promotionFrame(Language::English), "en");
    EXPECT_EQ(promotionFrame(Language::Portuguese), "pt");
    EXPECT_EQ(find("textName")->in(Language::Portuguese), "Nome");
    // The maker has help pages in Portuguese and English only: the other languages get English's.
    for (Language l : { Language::Spanish, Language::French, Language::German }) {
        EXPECT_EQ(helpPath(l), "/ajuda_eng.html");
        EXPECT_EQ(exportHelpPath(l), "/salvar_eng.html");
        // Unlike the help pages, the promotion has a frame for each of these languages, named by
        // the language's code.
        EXPECT_EQ(promotionFrame(l), languageCode(l));
    }
    EXPECT_EQ(find("menu.btnSair.label")->in(Language::German), "Beenden");
}

TEST(Texts, EveryTextIsWrittenInEveryLanguage)
{
    // A translation is written by hand, never left to fall back on English: a text added to
    // the table needs its Portuguese, Spanish, French and German too.
    for (auto& e : interfaceTexts())
        EXPECT_TRUE(e.phrase().complete()) << "not in every language: " << e.path;
    // The order is English, Portuguese, Spanish, French, German, so Spanish and German are the
    // missing ones here.
    constexpr Phrase partial { "Save", "Salvar", "", "Enregistrer", "" };
    EXPECT_FALSE(partial.complete());
    EXPECT_EQ(partial.in(Language::Spanish), "Save") << "a missing translation shows the English";
    // The fallback works language by language: gaps elsewhere do not turn a written translation
    // into English.
    EXPECT_EQ(partial.in(Language::French), "Enregistrer");
}
