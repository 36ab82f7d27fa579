/*
 * Checks the file access of the desktop documents folder against real links, devices, FIFOs and
 * leftovers in temporary folders. DesktopDocuments is driven through its direct calls and its
 * background ones, whose completions have run once finishAll() returns, and its refusals are
 * looked for in a fake log. The functions in files are also called directly; they report a failure
 * as text. Temporary files are told by a name that carries the number of the process writing them,
 * which is why one test needs a process that has ended.
 */
#include "platform/PlatformTestSupport.h"

#include "platform/FakeLog.h"
#include "platform/desktop/DesktopDocuments.h"
#include "platform/desktop/Files.h"

#include <sys/stat.h>

using namespace orv::platform;
using namespace orv::platform::test;

namespace {

// Makes the background read a blocking one: finishAll() runs the completion before this returns,
// so capturing the local result by reference is sound. A refused read gives nullopt.
std::optional<std::string> readNow(Documents& documents, const std::string& path)
{
    std::optional<std::string> result;
    documents.readInBackground(path, [&](std::optional<std::string> content) { result = std::move(content); });
    documents.finishAll();
    return result;
}

// A process that has ended, so its number names no running writer.
pid_t goneProcess()
{
    // The child leaves by _exit, so that it runs none of the test program's exit handlers. It is
    // waited for because an ended child keeps its number until then and would still look like a
    // process.
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

}

// A link planted in the documents folder never takes a write outside it: the write is
// refused, the outside stays as it was, and the failure is logged.
TEST(Files, WritesNeverGoThroughALink)
{
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> plant;
        std::string path;
    };
    const Case cases[] = {
        { "the images folder links elsewhere", [](const TempFolder& d) { std::filesystem::create_directory_symlink(d / "outside", d / "docs/Images"); },
            "Images/Bob0.png" },
        { "a folder deeper down links elsewhere",
            [](const TempFolder& d) {
                std::filesystem::create_directory(d / "docs/Images");
                std::filesystem::create_directory_symlink(d / "outside", d / "docs/Images/More");
            },
            "Images/More/Bob0.png" },
        { "the file itself links elsewhere", [](const TempFolder& d) { std::filesystem::create_symlink(d / "outside/kept", d / "docs/contagem.txt"); },
            "contagem.txt" },
        { "the file links to a device", [](const TempFolder& d) { std::filesystem::create_symlink("/dev/null", d / "docs/contagem.txt"); },
            "contagem.txt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        std::filesystem::create_directory(dir / "docs");
        std::filesystem::create_directory(dir / "outside");
        writeFile(dir / "outside/kept", "kept");
        c.plant(dir);
        FakeLog log;
        DesktopDocuments documents(log, dir / "docs");
        // The folder part of the path: "Images/More/Bob0.png" gives "Images/More", and
        // "contagem.txt", with no slash, gives an empty string, for which there is no folder to
        // create.
        std::string parent = c.path.substr(0, c.path.rfind('/') == std::string::npos ? 0 : c.path.rfind('/'));
        if (!parent.empty()) {
            EXPECT_FALSE(documents.createFolders(parent));
        }
        // For the link to /dev/null nothing outside would show a write that went through, so there
        // the false result and the log line are what tell.
        EXPECT_FALSE(documents.writeText(c.path, "new"));
        // Starts as true so that a completion that never runs fails the test as well.
        bool written = true;
        documents.writeInBackground(c.path, { 'n' }, [&](bool ok) { written = ok; });
        documents.finishAll();
        EXPECT_FALSE(written);
        // The listing would also show a temporary file made on the far side of the link.
        EXPECT_EQ(listFolder(dir / "outside"), std::vector<std::string> { "kept" });
        EXPECT_EQ(readFile(dir / "outside/kept"), "kept");
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().back().find("symbolic link"), std::string::npos) << log.lines().back();
    }
}

// Reads of a file the app keeps (the counter above all) take only a regular file of a
// sane size, and never wait on what stands in its place.
TEST(Files, ReadsTakeOnlyARegularFileAndNeverWait)
{
    TempFolder dir;
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    // Opening a FIFO for reading waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    writeFile(dir / "outside", "count=3");
    std::filesystem::create_symlink(dir / "outside", dir / "linked");
    writeFile(dir / "counter", "count=4");
    // Run in a child with a limit of 5 seconds, so that a read that waits becomes a failure and
    // does not hang the whole run.
    std::string failures = runIsolated(
        Privileges::Keep,
        [&](ChildChecks& checks) {
            FakeLog log;
            DesktopDocuments documents(log, dir.path());
            for (const char* name : { "zero", "fifo", "folder", "linked", "missing" })
                checks.check(!readNow(documents, name), std::string(name) + " was read");
            checks.check(readNow(documents, "counter") == "count=4", "the regular file is read");
            // One line for each of the five names in the loop, the missing file included; reading
            // the counter adds none.
            checks.check(log.lines().size() == 5, "a log line for each refusal");
            std::string failure;
            // "count=4" is 7 bytes long, so a bound of 6 is passed by a single byte.
            checks.check(!files::readWhole(dir.path(), "counter", 6, failure) && failure.find("more than") != std::string::npos,
                "a file over the bound is refused: " + failure);
        },
        std::chrono::seconds(5));
    EXPECT_EQ(failures, "");
}

// A kill between a temporary file's making and its renaming leaves it behind; the next
// start takes away those whose writer is gone, and only those.
TEST(Files, LeftoversOfWritersThatAreGoneAreRemoved)
{
    TempFolder dir;
    std::string gone = std::to_string(goneProcess());
    // The parent process serves as a writer that is still running and is not this process itself.
    std::string running = std::to_string(::getppid());
    std::filesystem::create_directories(dir / "Images/Deeper");
    // The names that count: a dot, the file's name, the writer's number, a further number and
    // .tmp. The last one lies a folder down, within the depth of 1 asked for below.
    const std::vector<std::string> leftovers { ".contagem.txt." + gone + ".3.tmp", ".launch-image." + gone + ".0.tmp",
        "Images/.Bob7.png." + gone + ".12.tmp" };
    // Each name misses on one point: a running writer, an ordinary file, no numbers, the second
    // number lacking, no leading dot, and a folder two levels down.
    const std::vector<std::string> kept { ".contagem.txt." + running + ".0.tmp", "contagem.txt", ".hidden.tmp", ".a." + gone + ".tmp",
        "x." + gone + ".1.tmp", "Images/Deeper/.Bob1.png." + gone + ".0.tmp" };
    for (const auto& name : leftovers)
        writeFile(dir / name, "part");
    for (const auto& name : kept)
        writeFile(dir / name, "kept");
    // A link to a folder is not looked into.
    TempFolder elsewhere;
    // By its name and writer this is a leftover, so being behind a link is all that keeps it.
    writeFile(elsewhere / (".x.png." + gone + ".1.tmp"), "kept");
    std::filesystem::create_directory_symlink(elsewhere.path(), dir / "Linked");

    EXPECT_EQ(files::removeLeftovers(dir.path(), 1), int(leftovers.size()));
    for (const auto& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : kept)
        EXPECT_EQ(readFile(dir / name), "kept") << name;
    EXPECT_EQ(listFolder(elsewhere.path()).size(), 1u);
    // A folder that does not exist counts as nothing to remove and is no error.
    EXPECT_EQ(files::removeLeftovers(dir / "missing"), 0);
}

TEST(Files, AWholePathIsWrittenInItsFolder)
{
    TempFolder dir;
    const std::vector<std::uint8_t> bytes { 1, 2, 3 };
    // An empty string means success; anything else is the reason for the failure.
    EXPECT_EQ(files::writeAtomically(dir / "x.png", bytes), "");
    EXPECT_EQ(readFile(dir / "x.png"), "\x01\x02\x03");
    // The folder is not created for the write: a missing one is a failure.
    EXPECT_NE(files::writeAtomically("/nonexistent-folder/x.png", bytes), "");
    // The temporary file has become x.png or is gone, as nothing else is left in the folder.
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string> { "x.png" });
}
