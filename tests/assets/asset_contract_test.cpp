// The generated itens/ folder holds the contract, and the checker that guards an artist's
// replacement files notices when a file breaks it.
#include "catalogue.hpp"
#include "check.hpp"
#include "editing/Palette.h"
#include "catalogue/Wardrobe.h"
#include "pose.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace itemgen;

namespace {

const fs::path kAssets = ORVANDEL_ASSETS_DIR;

std::string read(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write(const fs::path& f, const std::string& s)
{
    std::ofstream out(f, std::ios::binary | std::ios::trunc);
    out << s;
}

std::string joined(const std::vector<std::string>& faults)
{
    std::string s;
    for (const auto& f : faults)
        s += f + "\n";
    return s;
}

// A private copy of the generated folder that a test may break.
class BrokenCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
            / ("itens-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::copy(kAssets, m_dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Replaces the first match of `pattern` in one file of the copy.
    void edit(const std::string& rel, const std::string& pattern, const std::string& with)
    {
        std::string text = read(m_dir / rel);
        std::string changed = std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
        ASSERT_NE(text, changed) << rel << " has no match for " << pattern;
        write(m_dir / rel, changed);
    }

    fs::path m_dir;
};

} // namespace

TEST(AssetContract, GeneratedFolderHoldsTheContract)
{
    std::vector<std::string> faults = checkFolder(kAssets);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(AssetContract, EveryModelOffersTheCatalogueVariantCounts)
{
    std::vector<std::string> faults;
    for (const cat::ModelInfo& model : cat::models())
        for (const ArtGroup& g : artGroups()) {
            std::string rel = thumbFileName(model.model, g.group);
            EXPECT_EQ(checkThumbFile(kAssets / rel, rel, faults), g.variants) << rel;
            // Optional pieces can be taken off again: their first design draws nothing, in
            // whichever frame the model's numbering puts it.
            if (!g.optional || g.group == cat::GroupId::Cenario)
                continue;
            std::string empty = std::to_string(cat::frameOfDesign(model.model, g.group, 1, g.variants));
            for (cat::LayerId l : cat::group(g.group).drives) {
                std::string item = read(kAssets / itemFileName(model.model, l));
                for (const char* sub : { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" })
                    EXPECT_NE(item.find("<g id=\"" + std::string(sub) + "-" + empty + "\"/>"), std::string::npos) << itemFileName(model.model, l) << " " << sub;
            }
        }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(AssetContract, OutlinesFollowTheLineColourRuleOfTheirFill)
{
    // In every item asset the outline group of slot k is drawn in the rule's colour of the
    // fill group of slot k, frame by frame.
    std::regex fillRe("<g id=\"mcCor(\\d)-(\\d+)\" fill=\"#([0-9a-f]{6})\"");
    std::regex lineRe("<g id=\"mcLinha(\\d)-(\\d+)\" fill=\"none\" stroke=\"#([0-9a-f]{6})\"");
    int compared = 0;
    for (const cat::ModelInfo& model : cat::models())
        for (cat::LayerId l : figureLayers()) {
            std::string rel = itemFileName(model.model, l);
            std::string text = read(kAssets / rel);
            std::map<std::string, unsigned> fills;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), fillRe); it != std::sregex_iterator(); ++it)
                fills[(*it)[1].str() + "-" + (*it)[2].str()] = static_cast<unsigned>(std::stoul((*it)[3].str(), nullptr, 16));
            for (auto it = std::sregex_iterator(text.begin(), text.end(), lineRe); it != std::sregex_iterator(); ++it) {
                auto f = fills.find((*it)[1].str() + "-" + (*it)[2].str());
                if (f == fills.end())
                    continue; // an outline with no fill of its own slot in that frame
                EXPECT_EQ(std::stoul((*it)[3].str(), nullptr, 16), orv::editing::lineColour(f->second)) << rel << " slot " << (*it)[1] << " frame " << (*it)[2];
                ++compared;
            }
        }
    EXPECT_GT(compared, 1000);
}

TEST(AssetContract, AFreshFigureWearsItsClassOutfit)
{
    // What a new character of each model shows before it is dressed (frame 1 of every asset):
    // the warrior's helmet, armour, sword and shield, the wizard's hat, robe and staff, the
    // rogue's hood, leathers and blade or bow.
    using G = cat::GroupId;
    struct Class {
        Theme theme;
        std::vector<G> worn;
    };
    const Class classes[] {
        { Theme::Warrior, { G::Elmo, G::Peitoral, G::Ombrod, G::Maod, G::Itemd, G::Iteme } },
        { Theme::Mage, { G::Elmo, G::Calcaf, G::Pescoco, G::Itemd } },
        { Theme::Rogue, { G::Elmo, G::Peitoral, G::Anted, G::Itemd } },
    };
    for (const cat::ModelInfo& model : cat::models())
        for (const Class& c : classes) {
            if (pose(model.model).theme != c.theme)
                continue;
            for (G g : c.worn) {
                // The pose decides which of the group's layers carries the piece.
                bool worn = false;
                for (cat::LayerId l : cat::group(g).drives)
                    worn |= read(kAssets / itemFileName(model.model, l)).find("<g id=\"mcLinha1-1\"/>") == std::string::npos;
                EXPECT_TRUE(worn) << model.id << " " << cat::group(g).id << ": a fresh figure wears nothing there";
            }
        }
}

TEST(AssetContract, ModelPictureStacksTheFreshFiguresArtworkInTheModelsOrder)
{
    // Every layer of a fresh figure (frame 1) appears in the picture with the very paths of its
    // item asset's frame, and the layers follow one another as the model stacks them.
    std::regex fillRe("<g id=\"mcCor\\d-\\d+\"( fill=\"#[0-9a-f]{6}\">.*?</g>)");
    for (const cat::ModelInfo& model : cat::models()) {
        std::string picture = read(kAssets / pictureFileName(model.model));
        size_t at = 0;
        int found = 0;
        for (cat::LayerId l : model.stacking) {
            if (l == cat::LayerId::cenario)
                continue;
            std::string text = read(kAssets / itemFileName(model.model, l));
            std::string frame = "-1\"";
            for (auto it = std::sregex_iterator(text.begin(), text.end(), fillRe); it != std::sregex_iterator(); ++it) {
                if (it->str().find(frame) == std::string::npos)
                    continue;
                std::string fills = "<g" + (*it)[1].str();
                size_t where = picture.find(fills, at);
                ASSERT_NE(where, std::string::npos) << pictureFileName(model.model) << " lacks or misplaces " << itemFileName(model.model, l) << " frame 1";
                at = where + fills.size();
                ++found;
            }
        }
        // Far more than a bare figure's layers: the outfit is worn.
        EXPECT_GT(found, 40) << pictureFileName(model.model);
    }
}

TEST_F(BrokenCopy, ReportsWhatEachBreakIs)
{
    struct Break {
        const char* file;
        const char* pattern;
        const char* with;
        const char* fault;
    };
    const Break breaks[] = {
        // One frame fewer in one sub-layer.
        { "guerreiroM/cabelo.svg", "<g id=\"mcCor2-8\"[^\n]*\n", "", "guerreiroM/cabelo.svg: mcCor2 holds 7 frames, mcCor1 holds 8" },
        // A sub-layer renamed away.
        { "magoF/pele.svg", "id=\"mcLinha3\"", "id=\"layer1\"", "magoF/pele.svg: missing sub-layer mcLinha3" },
        // Frames out of order.
        { "ladinoM/olhos.svg", "id=\"mcCor1-2\"", "id=\"mcCor1-9\"", "ladinoM/olhos.svg: mcCor1: frame 2 is \"mcCor1-9\", expected \"mcCor1-2\"" },
        // A frame hidden, which renders nothing in the app.
        { "ladinoF/boca.svg", "<g id=\"mcCor1-3\"", "<g id=\"mcCor1-3\" style=\"display: none\"", "ladinoF/boca.svg: the frame \"mcCor1-3\" is hidden (display:none)" },
        // A transform on a sub-layer, which would move it off its place.
        { "guerreiroF/camisa.svg", "<g id=\"mcCor1\">", "<g id=\"mcCor1\" transform=\"translate(4 0)\">", "guerreiroF/camisa.svg: the sub-layer mcCor1 carries a transform" },
    };
    for (const Break& b : breaks)
        edit(b.file, b.pattern, b.with);
    // And a thumbnail asset with one frame more than its item asset, and a model picture with
    // a second frame.
    edit("magoM/nariz_T.svg", "</svg>", "<g id=\"frame-9\"/></svg>");
    edit("magoM/modelo.svg", "</svg>", "<g id=\"frame-2\"/></svg>");
    std::string faults = joined(checkFolder(m_dir));
    for (const Break& b : breaks)
        EXPECT_NE(faults.find(b.fault), std::string::npos) << "expected: " << b.fault << "\ngot:\n" << faults;
    EXPECT_NE(faults.find("magoM/nariz.svg: 8 frames, but magoM/nariz_T.svg has 9"), std::string::npos) << faults;
    EXPECT_NE(faults.find("magoM/modelo.svg: holds 2 frames, a model picture holds exactly frame-1"), std::string::npos) << faults;
}

TEST_F(BrokenCopy, PairsAndMissingFilesAreReported)
{
    // The left shoulder loses its last variant everywhere it is drawn, thumbnails included:
    // the file agrees with its thumbnails but not with the right shoulder.
    for (const char* sub : { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" })
        edit("ladinoF/ombroe.svg", std::string("<g id=\"") + sub + "-6\"[^\n]*\n", "");
    for (const char* sub : { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" })
        edit("ladinoF/ombroet.svg", std::string("<g id=\"") + sub + "-6\"[^\n]*\n", "");
    edit("ladinoF/ombroe_T.svg", "<g id=\"frame-6\">[^\n]*\n", "");
    fs::remove(m_dir / "guerreiroM" / "itemdf.svg");
    fs::remove(m_dir / "ladinoM" / "modelo.svg");
    edit("magoF/modelo.svg", "viewBox=\"[^\"]*\"", "viewBox=\"0 0 0 640\"");
    write(m_dir / "cenario_T.svg", "<svg viewBox=\"0 0 64 64\"><g id=\"frame-1\">");

    std::string faults = joined(checkFolder(m_dir));
    EXPECT_NE(faults.find("ladinoF/ombroe.svg: 5 frames, but ladinoF/ombrod.svg has 6 (both sides number their variants alike)"), std::string::npos) << faults;
    EXPECT_EQ(faults.find("ladinoF/ombroet.svg"), std::string::npos) << faults;
    EXPECT_NE(faults.find("guerreiroM/itemdf.svg: missing file"), std::string::npos) << faults;
    EXPECT_NE(faults.find("ladinoM/modelo.svg: missing file"), std::string::npos) << faults;
    EXPECT_NE(faults.find("magoF/modelo.svg: the viewBox \"0 0 0 640\" is not four numbers"), std::string::npos) << faults;
    EXPECT_NE(faults.find("cenario_T.svg: not well-formed XML"), std::string::npos) << faults;
}

TEST(AssetContract, AcceptsAnInkscapeStyleFile)
{
    // What an artist's editor adds around the six layers is no fault.
    fs::path f = fs::temp_directory_path() / "itemgen-inkscape.svg";
    write(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Created with Inkscape -->\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\"640\" height=\"960\" viewBox=\"0 0 640 960\">"
             "<defs id=\"defs1\"/><metadata id=\"m\"/>"
             "<g inkscape:groupmode=\"layer\" inkscape:label=\"mcCor1\" id=\"mcCor1\"><g id=\"mcCor1-1\"><path id=\"p1\" d=\"M0 0h10v10z\"/></g><g id=\"mcCor1-2\"/></g>"
             "<g id=\"mcCor2\"><g id=\"mcCor2-1\"/><g id=\"mcCor2-2\"/></g><g id=\"mcCor3\"><g id=\"mcCor3-1\"/><g id=\"mcCor3-2\"/></g>"
             "<g id=\"mcLinha1\"><g id=\"mcLinha1-1\"/><g id=\"mcLinha1-2\"/></g><g id=\"mcLinha2\"><g id=\"mcLinha2-1\"/><g id=\"mcLinha2-2\"/></g>"
             "<g id=\"mcLinha3\"><g id=\"mcLinha3-1\"/><g id=\"mcLinha3-2\"/></g></svg>");
    std::vector<std::string> faults;
    EXPECT_EQ(checkItemFile(f, "inkscape.svg", faults), 2) << joined(faults);
    fs::remove(f);
}

TEST(AssetContract, AThumbnailOrItemPastTheFrameLimitIsAFault)
{
    auto thumbs = [](int n) {
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">";
        for (int k = 1; k <= n; ++k)
            svg += "<g id=\"frame-" + std::to_string(k) + "\"/>";
        return svg + "</svg>";
    };
    std::vector<std::string> faults;
    EXPECT_EQ(checkThumbText(thumbs(1000), "t", faults), 1000) << joined(faults);
    EXPECT_EQ(checkThumbText(thumbs(1001), "t", faults), -1);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("1001 frames, more than the 1000"), std::string::npos) << faults[0];

    std::string item = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 960\">";
    for (const char* layer : { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" }) {
        item += std::string("<g id=\"") + layer + "\">";
        for (int k = 1; k <= 1001; ++k)
            item += std::string("<g id=\"") + layer + "-" + std::to_string(k) + "\"/>";
        item += "</g>";
    }
    faults.clear();
    EXPECT_EQ(checkItemText(item + "</svg>", "i", faults), -1);
    EXPECT_EQ(faults.size(), 6u) << joined(faults);
}
