/*
 * Sends command lines to a driver::Driver holding the real app, and judges the JSON text that
 * comes back, along with the notices and files the commands leave behind. Each test gets a fresh
 * driver, so a test that needs the editor first walks there with taps, each followed by "settle".
 * Commands answer at once, but some effects, such as the notice after a drop, show only once
 * "advance" has moved the app's time on.
 */
#include "Driver.h"

#include "platform/PlatformTestSupport.h"
#include "render/Backend.h"
#include "ui/Notice.h"
#include "ui/Utf8.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using namespace orv;

namespace {

// The folders are declared before the driver, so they are destroyed after it and exist for as long
// as it can use them.
struct DriverTest : ::testing::Test {
    platform::test::TempFolder data, docs, scratch;
    std::unique_ptr<driver::Driver> driver;

    // The driver is held by pointer so that it can be built here, after the render backend is
    // installed.
    DriverTest()
    {
        render::installDefaultBackend();
        driver = std::make_unique<driver::Driver>(driver::Options { "en", data.path(), docs.path(), ORVANDEL_ASSETS_DIR });
    }
    std::string run(const std::string& line) { return driver->execute(line); }
};

// Compares the start of the text alone, so "ok" must be the first key. An answer that only reports
// values, such as the one to "loads", passes neither this check nor isError().
bool isOk(const std::string& answer) { return answer.starts_with("{\"ok\":true"); }
bool isError(const std::string& answer) { return answer.starts_with("{\"error\":"); }

// Valid UTF-8 throughout; a replacement character only where one was written.
bool validUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        // decode() gives the replacement character for malformed bytes too; comparing with its own
        // three bytes, EF BF BD, tells one that was really written from a decoding failure.
        if (ui::utf8::decode(text, i, &length) == ui::utf8::kReplacement && text.compare(i, 3, "\xEF\xBF\xBD") != 0)
            return false;
        i += length;
    }
    return true;
}

}

TEST_F(DriverTest, NumbersOutsideTheirBoundsAreRefusedAtOnce)
{
    auto start = std::chrono::steady_clock::now();
    // 1e308 is a finite double and 1e999 overflows one; 99999999999 does not fit in 32 bits;
    // "tapat 10" lacks its second coordinate.
    for (const char* line : { "advance 1e308", "advance 3601", "advance -1", "advance nan", "advance inf", "advance x", "tapat 1e999 10",
             "tapat 10", "tile 99999999999", "pick 1", "preset 0" }) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(isError(run(line)));
    }
    // The limit covers all the lines together: a huge "advance" has to be refused before any of
    // its time is played.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(isOk(run("advance 0.25")));
    // Zero is accepted, so the lower bound of "advance" is inclusive.
    EXPECT_TRUE(isOk(run("advance 0")));
}

TEST_F(DriverTest, LinesAreTrimmedOfCarriageReturnsAndBlanks)
{
    EXPECT_TRUE(isOk(run("tap telaIniciar\r")));
    EXPECT_TRUE(isOk(run("advance 1\r")));
    EXPECT_TRUE(isOk(run("  tap telaModelos.btnModeloMagoF \t\r")));
    EXPECT_TRUE(isOk(run("settle\r")));
    std::string state = run(" state\r");
    EXPECT_NE(state.find("\"modeloTipo\":\"magoF\""), std::string::npos) << state;
    // Only a carriage return: trimming leaves an empty line, which is an error and not a silent
    // success.
    EXPECT_TRUE(isError(run("\r")));
}

TEST_F(DriverTest, AnswersAreValidUtf8WhateverTheBytesAsked)
{
    struct Case {
        std::string line;
        bool replaced;
    };
    // In order: bytes that never occur in UTF-8, a lead byte without its continuation, an encoded
    // surrogate (U+D800), a value past U+10FFFF (U+110000) and an overlong slash. The last two
    // lines are valid UTF-8, so nothing in them may be replaced, control characters included.
    const Case cases[] = {
        { "tap \xff\xfe", true },
        { "tap abc\xc3\x28", true },
        { "get \xed\xa0\x80surrogate", true },
        { "tap \xf4\x90\x80\x80past", true },
        { "layer \xc0\xaf", true },
        { "get caf\xc3\xa9 \xe5\x89\xa3", false },
        { "tap \x01\x1f\x7f", false },
    };
    for (const auto& c : cases) {
        std::string answer = run(c.line);
        SCOPED_TRACE(answer);
        EXPECT_TRUE(isError(answer));
        EXPECT_TRUE(validUtf8(answer));
        EXPECT_EQ(answer.find("\xEF\xBF\xBD") != std::string::npos, c.replaced);
        // The cast matters where char is signed: bytes of é would be negative there and fail the
        // comparison.
        for (char ch : answer)
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a control character is escaped";
    }
    EXPECT_NE(run("get caf\xc3\xa9").find("caf\xc3\xa9"), std::string::npos);
}

TEST_F(DriverTest, ShotWritesRegularFilesOnly)
{
    const std::string fifo = scratch / "fifo.png", folder = scratch / "folder.png", link = scratch / "link.png", target = scratch / "target.txt";
    // Opening a FIFO for writing normally blocks until a reader appears, so a "shot" that simply
    // opened the path would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(folder);
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, link);
    for (const std::string& path : { std::string("/dev/null"), fifo, folder, link }) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(isError(run("shot " + path)));
    }
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    // lstat() looks at the path itself, so a regular file put in place of the FIFO would show.
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(platform::test::readFile(target), "keep");

    const std::string fresh = scratch / "fresh.png", existing = scratch / "existing.png";
    std::ofstream(existing) << "old";
    for (const std::string& path : { fresh, existing }) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(isOk(run("shot " + path)));
        // The eight bytes of the PNG signature. For the existing file they also show that "old"
        // was overwritten from its start.
        EXPECT_EQ(platform::test::readFile(path).substr(0, 8), "\x89PNG\r\n\x1a\n");
    }
}

TEST_F(DriverTest, DropTakesOnePathOrJsonStringsAndTheAppAnswersInTheNextFrames)
{
    // No path, an unterminated string, loose text after a string, and a second string that never
    // closes.
    for (const char* line : { "drop", "drop \"a.png", "drop \"a.png\" b.png", "drop \"a.png\"\"b" }) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(isError(run(line)));
    }
    // On the start screen a drop is not taken, and the notice says where it goes.
    auto& notice = dynamic_cast<ui::Notice&>(*driver->app().stage().findPath("mensagem"));
    // Without quotes the rest of the line is one path, spaces included.
    EXPECT_TRUE(isOk(run("drop " + scratch / "a hero.png")));
    EXPECT_TRUE(isOk(run("advance 0.1")));
    EXPECT_EQ(notice.text(), "Drop the picture onto the editor.");

    for (const char* line : { "tap telaIniciar", "settle", "tap telaModelos.btnModeloMagoF", "settle", "tap telaCarregar.btnNovo", "settle",
             "tap telaPropaganda.btnPropagandaSair", "settle" })
        ASSERT_TRUE(isOk(run(line))) << line;
    // After the C++ escapes the second argument reads two \"2\".png, which JSON decodes to a name
    // with quotes in it. Neither file exists: the count alone brings the notice.
    EXPECT_TRUE(isOk(run("drop \"" + scratch / "one.png" + "\" \"" + scratch / "two \\\"2\\\".png" + "\"")));
    EXPECT_TRUE(isOk(run("advance 0.1")));
    EXPECT_EQ(notice.text(), "Drop one picture at a time.");
    // A folder, read by the real reader on its worker, within the frames asked for.
    EXPECT_TRUE(isOk(run("drop " + scratch.path())));
    EXPECT_TRUE(isOk(run("advance 0.05")));
    EXPECT_EQ(notice.text(), "Only a picture file can bring back a character.");
}

TEST_F(DriverTest, GetReportsTheTextOfFieldsInputsAndTextAreas)
{
    for (const char* line : { "tap telaIniciar", "settle", "tap telaModelos.btnModeloMagoF", "settle", "tap telaCarregar.btnNovo", "settle",
             "tap telaPropaganda.btnPropagandaSair", "settle", "tap btnMenuAbrir", "settle", "tap menu.btnCodigo", "settle" })
        ASSERT_TRUE(isOk(run(line))) << line;
    EXPECT_NE(run("get telaCodigo.imputCodigo").find("\"text\":\"Name,magoF,1,0,"), std::string::npos);
    EXPECT_NE(run("get textName").find("\"text\":\"Name\""), std::string::npos);
    EXPECT_NE(run("get telaCodigo.btnVoltar.label").find("\"text\":\"Back\""), std::string::npos);
}

TEST_F(DriverTest, TextArgumentsAreJsonStringsWithSurrogatePairs)
{
    struct Case {
        std::string argument;
        std::optional<std::string> text; // none: refused
    };
    // An argument that does not begin with a quote is taken literally. In a quoted one the pair
    // d83e dd99 joins to U+1F9D9, four bytes in UTF-8, while either half alone is refused, as is
    // \x41, which JSON does not know.
    const Case cases[] = {
        { "plain words, \"quotes\" kept", "plain words, \"quotes\" kept" },
        { R"("\ud83e\uddd9 mage")", "\xF0\x9F\xA7\x99 mage" },
        { R"(" a\tb\n\u00e9\/")", " a\tb\n\xC3\xA9/" },
        { R"("\ud83e alone")", std::nullopt },
        { R"("\udd99")", std::nullopt },
        { R"("unterminated)", std::nullopt },
        { R"("two" "strings")", std::nullopt },
        { R"("\x41")", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        std::string answer = run("clip " + c.argument);
        if (!c.text) {
            EXPECT_TRUE(isError(answer)) << answer;
            continue;
        }
        EXPECT_TRUE(isOk(answer)) << answer;
        // "clip" without an argument reads the text back. dump() leaves non-ASCII characters
        // unescaped, so the answer must hold them as raw UTF-8.
        EXPECT_EQ(run("clip"), "{\"text\":" + nlohmann::json(*c.text).dump() + "}");
    }
}

// The README's table of commands and the driver's own table list the same commands with
// the same arguments, in the same order.
TEST_F(DriverTest, TheReadmeListsEveryCommandOfTheTable)
{
    // If the file cannot be opened, nothing is listed and the comparison below fails.
    std::ifstream in(std::string(ORVANDEL_SOURCE_DIR) + "/tools/driver/README.md");
    std::string line;
    std::vector<std::string> listed;
    bool inCommands = false;
    while (std::getline(in, line)) {
        if (line.starts_with("## "))
            inCommands = line == "## Commands";
        if (!inCommands || !line.starts_with("| `"))
            continue;
        // The first cell: one command or several, each in backticks.
        std::string cell = line.substr(2, line.find(" | ", 2) - 2);
        // The inner find gives the closing backtick and the outer one the next opening: in "`a`,
        // `b`" open goes from 0, past the close at 2, to 5.
        for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', cell.find('`', open + 1) + 1)) {
            std::string usage = cell.substr(open + 1, cell.find('`', open + 1) - open - 1);
            // A pipe inside a Markdown table cell is written \|, so the backslash goes before the
            // comparison.
            for (std::size_t at; (at = usage.find("\\|")) != std::string::npos;)
                usage.erase(at, 1);
            listed.push_back(usage);
        }
    }
    std::vector<std::string> table;
    for (const auto& c : driver::Driver::commands())
        table.push_back(c.usage());
    EXPECT_EQ(listed, table);

    // The help answer is the table.
    auto help = nlohmann::json::parse(run("help"));
    ASSERT_EQ(help["commands"].size(), table.size());
    EXPECT_EQ(help["commands"][0]["command"], "tap PATH");
    EXPECT_FALSE(help["commands"][0]["help"].get<std::string>().empty());
}

TEST_F(DriverTest, HeldLoadsArriveAllAtOnceWhenReleased)
{
    EXPECT_TRUE(isError(run("loads keep")));
    // Checked for the absence of an error, since the answers to "loads" begin with "held" and
    // isOk() would reject them.
    for (const char* line : { "tap telaIniciar", "settle", "loads hold", "tap telaModelos.btnModeloMagoF", "settle" })
        ASSERT_FALSE(isError(run(line))) << line;
    EXPECT_EQ(run("loads"), "{\"held\":true,\"waiting\":true}");
    EXPECT_TRUE(driver->app().mainRoad().figureLoading()) << "settle does not wait for held loads";
    // No "advance" follows: the waiting loads arrive within the release command itself.
    EXPECT_EQ(run("loads release"), "{\"held\":false,\"waiting\":false}");
    EXPECT_FALSE(driver->app().mainRoad().figureLoading());
}
