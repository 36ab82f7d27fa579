/*
 * Writes through a StderrLog and reads back what reached the file or stderr, for a file that opens
 * and for one that cannot.
 */
#include "PlatformTestSupport.h"

#include "platform/desktop/StderrLog.h"

#include <regex>

using namespace orv::platform;
using namespace orv::platform::test;

TEST(StderrLog, AppendsTimestampedLinesWithControlCharactersEscaped)
{
    TempFolder dir;
    const std::string file = dir / "dev.log";
    writeFile(file, "earlier run\n");
    {
        StderrLog log(file, StderrLog::Console::Silent);
        log.line("Banner not Ready");
        log.line("name\nforged line\r\x1B[2J\ttab");
    }
    // The inner scope has destroyed the log by now, so the file is read after its writer is gone.
    std::istringstream in(readFile(file));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    // The newline inside the second message must not start a fourth line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier run");
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[1], m, stamped)) << lines[1];
    EXPECT_EQ(m[1], "Banner not Ready");
    ASSERT_TRUE(std::regex_match(lines[2], m, stamped)) << lines[2];
    // Just the escape byte of the terminal sequence is rewritten, and the tab passes through.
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
