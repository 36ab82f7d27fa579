// The check of an artist's folder of replacement files: it holds only the files it replaces,
// and each is checked on its own, against the built-in files it must agree with, for where it
// draws and for the line-colour rule.
#include "catalogue.hpp"
#include "replacements.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace itemgen;

namespace {

const fs::path kAssets = ORVANDEL_ASSETS_DIR;

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// A folder of a few replacement files, copied from the generated art and edited.
class Replacements : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
            / ("replacements-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void copy(const std::string& rel)
    {
        fs::create_directories((m_dir / rel).parent_path());
        fs::copy_file(kAssets / rel, m_dir / rel, fs::copy_options::overwrite_existing);
    }
    void write(const std::string& rel, const std::string& text)
    {
        fs::create_directories((m_dir / rel).parent_path());
        std::ofstream(m_dir / rel, std::ios::binary | std::ios::trunc) << text;
    }
    // Copies a generated file and replaces the first match of pattern in it.
    void edit(const std::string& rel, const std::string& pattern, const std::string& with)
    {
        std::ifstream in(kAssets / rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        std::string changed = std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
        ASSERT_NE(text, changed) << rel << " has no match for " << pattern;
        write(rel, changed);
    }

    fs::path m_dir;
};

} // namespace

TEST_F(Replacements, AFolderOfAFewGoodFilesPassesAndSaysWhatWasChecked)
{
    // Hair and its thumbnails, a face, the background's thumbnails and a model picture:
    // nothing else is there, and what is missing is the built-in art's.
    for (const char* rel : { "magoF/cabelo.svg", "magoF/cabelo_T.svg", "magoF/rosto.svg", "cenario_T.svg", "ladinoM/modelo.svg" })
        copy(rel);
    write("magoF/notes.txt", "ideas for the next hats");
    ReplacementReport report = checkReplacements(m_dir);
    EXPECT_TRUE(report.faults.empty()) << joined(report.faults);
    EXPECT_EQ(report.files, 5);
    EXPECT_EQ(report.skipped, 1);
    std::string checked = joined(report.checked);
    for (const char* line : {
             "cenario_T.svg: thumbnails, ",
             " frames; frames against 1 item asset; drawing inside 64 x 64\n",
             "ladinoM/modelo.svg: model picture; drawing inside its viewBox\n",
             "magoF/cabelo.svg: item asset, ",
             "frames against magoF/cabelo_T.svg; drawing inside the editor's uncovered screen at the 4 body presets and in the head view; line colours\n",
             "magoF/cabelo_T.svg: thumbnails, ",
         })
        EXPECT_NE(checked.find(line), std::string::npos) << line << "\nin:\n" << checked;
    EXPECT_EQ(report.checked.size(), 5u) << checked;
}

TEST_F(Replacements, EachBreakIsNamedWithItsFile)
{
    struct Break {
        const char* file;
        const char* pattern;
        const char* with;
        const char* fault;
    };
    // Each edit adds a piece after a frame group's opening tag (of a frame that draws).
    const Break breaks[] = {
        // Drawn past the side panel, at every build.
        { "magoF/camisa.svg", "(<g id=\"mcCor1-2\"[^>]*>)", "$1<rect x=\"600\" y=\"300\" width=\"30\" height=\"30\"/>",
            "magoF/camisa.svg: frame 2 lands at 214,300 .. 630,547 at body preset 1, outside the editor's uncovered 0,80 .. 460,826" },
        // Inside the body view, but far from the face: off the head view's screen.
        { "magoF/rosto.svg", "(<g id=\"mcCor1-1\"[^>]*>)", "$1<rect x=\"100\" y=\"400\" width=\"10\" height=\"10\"/>",
            "magoF/rosto.svg: frame 1 draws at 100," },
        // A helmet whose lower edge hangs below the head view; its crown may be cut, its
        // lower edge not.
        { "guerreiroM/elmo.svg", "(<g id=\"mcCor1-3\"[^>/]*>)", "$1<rect x=\"270\" y=\"180\" width=\"20\" height=\"300\"/>",
            "guerreiroM/elmo.svg: frame 3 draws at " },
        // An outline in a colour of its own.
        { "ladinoF/calca.svg", "(<g id=\"mcLinha1-3\" fill=\"none\" stroke=\")#[0-9a-f]{6}", "$1#123456",
            "ladinoF/calca.svg: mcLinha1-3 is drawn in #123456; the line colour of its fill" },
        // A second colour in a fill frame, as an artist's style attribute.
        { "ladinoF/camisa.svg", "(<g id=\"mcCor2-2\"[^>]*>)", "$1<rect style=\"fill:#00FF00;stroke:none\" x=\"250\" y=\"400\" width=\"4\" height=\"4\"/>",
            "ladinoF/camisa.svg: mcCor2-2 is drawn in " },
        // A gradient where a flat colour belongs.
        { "magoM/calca.svg", "(<g id=\"mcCor1-2\") fill=\"#[0-9a-f]{6}\"", "$1 fill=\"url(#sheen)\"",
            "magoM/calca.svg: mcCor1-2 is drawn in url(#sheen), not one flat #rrggbb colour" },
        // A thumbnail running out of its box.
        { "magoF/nariz_T.svg", "(<g id=\"frame-2\">)", "$1<rect x=\"50\" y=\"10\" width=\"30\" height=\"10\"/>",
            "magoF/nariz_T.svg: frame-2 draws at " },
        // A model picture drawing outside its viewBox (which starts at 122, 167).
        { "magoF/modelo.svg", "(<g id=\"frame-1\">)", "$1<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>",
            "magoF/modelo.svg: frame-1 draws at 0,0 .. " },
        // The background past the design area.
        { "cenario.svg", "(<g id=\"mcLinha1-2\"[^>]*>)", "$1<rect x=\"-40\" y=\"0\" width=\"10\" height=\"10\"/>",
            "cenario.svg: frame 2 draws at -40,0 .. " },
    };
    for (const Break& b : breaks)
        edit(b.file, b.pattern, b.with);
    // One variant fewer in the nose than its built-in thumbnails hold.
    edit("magoM/nariz.svg", "<g id=\"mcCor1-8\"[^\n]*\n", "");
    for (const char* sub : { "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" }) {
        std::string rel = "magoM/nariz.svg";
        std::ifstream in(m_dir / rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        in.close();
        write(rel, std::regex_replace(ss.str(), std::regex(std::string("<g id=\"") + sub + "-8\"[^\n]*\n"), ""));
    }
    // A name that no asset has, and a file that is no SVG at all.
    copy("magoF/pele.svg");
    fs::rename(m_dir / "magoF/pele.svg", m_dir / "magoF/capa.svg");
    write("guerreiroF/olhos.svg", "drawn on paper");

    ReplacementReport report = checkReplacements(m_dir);
    std::string faults = joined(report.faults);
    for (const Break& b : breaks)
        EXPECT_NE(faults.find(b.fault), std::string::npos) << "expected: " << b.fault << "\ngot:\n" << faults;
    EXPECT_NE(faults.find("magoM/nariz.svg: 7 frames, but magoM/nariz_T.svg has 8 in the built-in art (one frame per thumbnail of its group)"),
        std::string::npos) << faults;
    EXPECT_NE(faults.find("magoF/capa.svg: no file of the app's art has this name"), std::string::npos) << faults;
    EXPECT_NE(faults.find("guerreiroF/olhos.svg: not well-formed XML"), std::string::npos) << faults;
    // The unchanged parts of each file bring no fault of their own: one line per break.
    EXPECT_EQ(report.faults.size(), std::size(breaks) + 3) << faults;
}

TEST_F(Replacements, FramesAgreeWithTheOtherReplacementsBeforeTheBuiltInArt)
{
    // The left shoulder gains a variant, with its back part and its thumbnails: they agree
    // with each other, but the built-in right shoulder has one fewer.
    auto withExtraFrame = [](std::string text, const std::vector<std::string>& groups, int n) {
        for (const std::string& g : groups) {
            std::string open = "<g id=\"" + g + "\">";
            std::size_t at = text.find(open);
            EXPECT_NE(at, std::string::npos) << g;
            // The group's frames end where the next top-level group (or the file) begins.
            std::size_t end = text.find("\n</g>", at);
            text.insert(end, "\n<g id=\"" + g + "-" + std::to_string(n + 1) + "\"/>");
        }
        return text;
    };
    auto read = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    int n = artOf(cat::LayerId::ombroe).variants;
    // The shoulder and its back part, which the same group drives.
    for (const char* rel : { "ladinoF/ombroe.svg", "ladinoF/ombroet.svg" })
        write(rel, withExtraFrame(read(kAssets / rel), { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" }, n));
    std::string thumbs = read(kAssets / "ladinoF/ombroe_T.svg");
    thumbs.insert(thumbs.rfind("</svg>"), "<g id=\"frame-" + std::to_string(n + 1) + "\"/>");
    write("ladinoF/ombroe_T.svg", thumbs);
    ReplacementReport report = checkReplacements(m_dir);
    std::string faults = joined(report.faults);
    EXPECT_EQ(report.faults.size(), 1u) << faults;
    EXPECT_NE(faults.find("ladinoF/ombroe.svg: " + std::to_string(n + 1) + " frames, but ladinoF/ombrod.svg has " + std::to_string(n)
                  + " in the built-in art (both sides number their variants alike)"),
        std::string::npos) << faults;
}

TEST(ReplacementCheck, TheGeneratedArtHoldsEveryRule)
{
    // The whole generated folder, taken as replacements: none of the checks finds fault with
    // the art the generator draws.
    ReplacementReport report = checkReplacements(kAssets);
    EXPECT_TRUE(report.faults.empty()) << joined(report.faults);
    EXPECT_EQ(report.checked.size(), std::size_t(report.files));
    EXPECT_GT(report.files, 500);
}

TEST(ReplacementCheck, AMissingFolderSaysSo)
{
    auto report = checkReplacements(fs::temp_directory_path() / "no-such-replacements-folder");
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_NE(report.faults[0].find("no such folder"), std::string::npos) << report.faults[0];
}
