/*
 * Runs StderrLog against real files in a temporary folder and checks the line format, the fallback
 * to stderr, the refusal of links and FIFOs, and the size bound. Each log lives in an inner scope,
 * so it is destroyed before the test reads back the file or the captured stderr. Console::Silent
 * is passed where only the file matters.
 */
#include "platform/PlatformTestSupport.h"

#include "platform/desktop/StderrLog.h"

#include <regex>

using namespace orv::platform;
using namespace orv::platform::test;

TEST(StderrLog, AppendsTimestampedLinesWithControlCharactersEscaped)
{
    TempFolder dir;
    const std::string file = dir / "dev.log";
    // Still being there as lines[0] proves that opening the log appends and does not truncate.
    writeFile(file, "earlier run\n");
    {
        StderrLog log(file, StderrLog::Console::Silent);
        log.line("Banner not Ready");
        log.line("name\nforged line\r\x1B[2J\ttab");
    }
    std::istringstream in(readFile(file));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier run");
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[1], m, stamped)) << lines[1];
    EXPECT_EQ(m[1], "Banner not Ready");
    ASSERT_TRUE(std::regex_match(lines[2], m, stamped)) << lines[2];
    // A newline comes out as the four characters \x0A, so a logged name cannot start a line of its
    // own; a tab passes unchanged.
    EXPECT_EQ(m[1], "name\\x0Aforged line\\x0D\\x1B[2J\ttab");
}

TEST(StderrLog, UnopenableFileStillLogsToStderr)
{
    TempFolder dir;
    testing::internal::CaptureStderr();
    {
        StderrLog log(dir / "no/such/folder/dev.log");
        log.line("still here");
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("dev.log"), std::string::npos) << err;
    EXPECT_NE(err.find("still here"), std::string::npos) << err;
}

TEST(StderrLog, ALinkOrFifoInTheFilesPlaceIsRefused)
{
    TempFolder dir;
    writeFile(dir / "outside.txt", "outside\n");
    std::filesystem::create_symlink(dir / "outside.txt", dir / "linked.log");
    // An ordinary open of a FIFO for writing blocks until a reader comes, so a log that did not
    // refuse it could hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo.log").c_str(), 0600), 0);
    for (const char* name : { "linked.log", "fifo.log" }) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        {
            StderrLog log(dir / name);
            log.line("not outside");
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("logging to stderr only"), std::string::npos) << err;
        EXPECT_NE(err.find("not outside"), std::string::npos) << err;
    }
    EXPECT_EQ(readFile(dir / "outside.txt"), "outside\n");
}

TEST(StderrLog, TheFileStaysBoundedAndKeepsThePreviousOne)
{
    TempFolder dir;
    const std::string file = dir / "dev.log";
    const std::string line(100, 'x');
    {
        // A line takes 24 bytes of stamp, up to 2 digits, 100 x's and a newline, at most 127. A
        // hundred of them make about 12.7 KB, so the file is renewed more than once, yet only one
        // predecessor may remain. Since 32 lines fill 4064 bytes, the predecessor must exceed
        // 3500.
        StderrLog log(file, StderrLog::Console::Silent, 4096);
        for (int i = 0; i < 100; ++i)
            log.line(std::to_string(i) + line);
    }
    auto size = std::filesystem::file_size(file);
    EXPECT_LE(size, 4096u);
    EXPECT_LE(std::filesystem::file_size(file + ".1"), 4096u);
    EXPECT_GT(std::filesystem::file_size(file + ".1"), 3500u);
    EXPECT_NE(readFile(file).find("99" + line), std::string::npos);
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string> { "dev.log", "dev.log.1" }));
    // A file already at its bound is renewed when the log opens.
    writeFile(file, std::string(5000, 'o'));
    {
        StderrLog log(file, StderrLog::Console::Silent, 4096);
        log.line("fresh");
    }
    // The full file is moved aside whole, replacing the earlier dev.log.1, so here the predecessor
    // may be larger than the bound.
    EXPECT_EQ(std::filesystem::file_size(file + ".1"), 5000u);
    EXPECT_NE(readFile(file).find("fresh"), std::string::npos);
}
