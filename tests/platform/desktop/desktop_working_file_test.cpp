/*
 * Checks how the working file keeps a text from one run to the next in a folder. keep() may be
 * called in quick succession, finish() or the destructor sees the last text written, and a new
 * object on the same folder finds it through kept(). The other test puts links, a FIFO, a folder
 * and an oversized file in its place, none of which may be read, and a link may not be written
 * through.
 */
#include "platform/PlatformTestSupport.h"

#include "platform/FakeLog.h"
#include "platform/desktop/DesktopWorkingFile.h"

#include <sys/stat.h>

using namespace orv::platform;
using orv::platform::test::TempFolder;

namespace {

constexpr const char* kName = DesktopWorkingFile::kFileName;

}

TEST(DesktopWorkingFile, TheLastOfQuickKeepsIsWrittenAndReadByTheNextRun)
{
    TempFolder folder;
    FakeLog log;
    {
        DesktopWorkingFile file(folder.path(), log);
        EXPECT_EQ(file.kept(), std::nullopt);
        for (int i = 0; i < 50; ++i)
            file.keep("hero " + std::to_string(i));
        file.finish();
        // Of the fifty texts, numbered 0 to 49, the file holds the last one whole once finish()
        // has returned.
        EXPECT_EQ(test::readFile(folder / kName), "hero 49");
        file.keep("hero 50");
    }
    // The last keep is written before the file goes, and nothing else is left beside it.
    EXPECT_EQ(test::listFolder(folder.path()), std::vector<std::string> { kName });
    DesktopWorkingFile next(folder.path(), log);
    EXPECT_EQ(next.kept(), "hero 50");
}

TEST(DesktopWorkingFile, OnlyARegularFileOfBoundedSizeIsRead)
{
    TempFolder folder;
    FakeLog log;
    test::writeFile(folder / "elsewhere.txt", "a hero kept somewhere else");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        { "a link to a file", [&](const std::string& p) { ASSERT_EQ(::symlink((folder / "elsewhere.txt").c_str(), p.c_str()), 0); } },
        { "a link to /dev/zero", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); } },
        { "a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); } },
        { "a folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); } },
        { "a file too large", [](const std::string& p) { test::writeFile(p, std::string(DesktopWorkingFile::kMaxBytes + 1, 'x')); } },
    };
    for (const auto& c : cases) {
        std::string path = folder / kName;
        // Clears what the case before left, or making the next one would fail on a name already
        // taken. A link is removed itself and not what it points to, so elsewhere.txt survives.
        std::filesystem::remove_all(path);
        c.make(path);
        DesktopWorkingFile file(folder.path(), log);
        EXPECT_EQ(file.kept(), std::nullopt) << c.what;
    }
    // A link in its place takes no write: the keep is refused and said in the log.
    std::filesystem::remove_all(folder / kName);
    ASSERT_EQ(::symlink((folder / "elsewhere.txt").c_str(), (folder / kName).c_str()), 0);
    // Drops the lines logged by the cases above, which could otherwise satisfy the check at the
    // end.
    log.takeLines();
    {
        DesktopWorkingFile file(folder.path(), log);
        file.keep("mine");
    }
    EXPECT_EQ(test::readFile(folder / "elsewhere.txt"), "a hero kept somewhere else");
    // Checked apart from the contents: replacing the link by a new file would also leave
    // elsewhere.txt as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / kName));
    EXPECT_TRUE(log.contains("working hero"));
}
