/*
 * Checks DesktopDocuments against a real folder: which paths it takes, how a write replaces a
 * file, and how background reads and writes are queued. The direct calls answer at once with true
 * or false; the background ones join a queue, and their completions run when the test calls
 * deliverCompleted or finishAll on its own thread. pumpUntilIdle and readNow drain that queue for
 * the tests. Failures are provoked with real file system limits, and the ones that change
 * process-wide settings run through runIsolated.
 */
#include "platform/PlatformTestSupport.h"

#include "platform/FakeLog.h"
#include "platform/desktop/DesktopDocuments.h"

#include <sys/resource.h>

using namespace orv::platform;
using namespace orv::platform::test;
using namespace std::chrono_literals;

namespace {

// Pumps the way the app loop does, until every read is delivered or time runs out.
void pumpUntilIdle(Documents& documents)
{
    // The time limit turns a read that never arrives into failed checks rather than a test that
    // hangs. steady_clock does not jump when the system time is changed.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (documents.pending() && std::chrono::steady_clock::now() < deadline) {
        documents.deliverCompleted();
        std::this_thread::sleep_for(1ms);
    }
}

std::optional<std::string> readNow(Documents& documents, const std::string& path)
{
    // The completion writes to this local by reference, which works only because finishAll does
    // not return before the completion has run. An empty result means the read failed or the path
    // was refused.
    std::optional<std::string> result;
    documents.readInBackground(path, [&](std::optional<std::string> content) { result = std::move(content); });
    documents.finishAll();
    return result;
}

}

TEST(DesktopDocuments, PathRule)
{
    struct Case {
        std::string path;
        bool accepted;
    };
    // Parts that are exactly "." or ".." are refused, as are empty parts, so "..." and ".hidden"
    // pass while "Images//x.png" and "Images/" do not. A backslash and a zero byte are refused
    // too; the length 3 is given because the plain literal would end at the zero and become just
    // "a".
    const Case cases[] = {
        { "contagem.txt", true },
        { "Images/Bob7.png", true },
        { ".hidden", true },
        { "...", true },
        { "a b/Jo\u00e3o \u5263.png", true },
        { "", false },
        { "/etc/passwd", false },
        { "../outside.txt", false },
        { "Images/../../outside.txt", false },
        { "..", false },
        { "./contagem.txt", false },
        { "Images//x.png", false },
        { "Images/", false },
        { "Images\\x.png", false },
        { std::string("a\0b", 3), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        TempFolder dir;
        FakeLog log;
        // The documents folder sits one level down, so a path that climbed out, such as
        // "../outside.txt", would land in dir and show up in the listing.
        std::filesystem::create_directory(dir / "docs");
        DesktopDocuments documents(log, dir / "docs");
        // The part before the last slash: "Images/Bob7.png" gives "Images", and a path with no
        // slash gives an empty string, as there is no folder to make.
        std::string parent = c.path.substr(0, c.path.rfind('/') == std::string::npos ? 0 : c.path.rfind('/'));
        if (c.accepted && !parent.empty()) {
            ASSERT_TRUE(documents.createFolders(parent));
        }

        EXPECT_EQ(documents.writeText(c.path, "hello"), c.accepted);
        // A refused path counts as absent whatever is on the disk: ".." names a folder that does
        // exist, and the answer is still false.
        EXPECT_EQ(documents.exists(c.path), c.accepted);
        EXPECT_EQ(readNow(documents, c.path), c.accepted ? std::optional<std::string>("hello") : std::nullopt);
        if (!c.accepted) {
            EXPECT_FALSE(documents.createFolders(c.path));
            EXPECT_FALSE(log.lines().empty());
            // Nothing landed beside the documents folder.
            EXPECT_EQ(listFolder(dir.path()), std::vector<std::string> { "docs" });
        }
    }
}

TEST(DesktopDocuments, WritesReplaceWholeFilesAndLeaveNoTemporaries)
{
    TempFolder dir;
    FakeLog log;
    // The documents folder need not exist yet: the first write makes it.
    DesktopDocuments documents(log, dir / "home/Documents");
    ASSERT_TRUE(documents.writeText("contagem.txt", "count=7"));
    ASSERT_TRUE(documents.writeText("contagem.txt", "count=8"));
    std::vector<std::uint8_t> png { 0x89, 'P', 'N', 'G', 0, 0xFF, 0 };
    EXPECT_FALSE(documents.writeBytes("Images/Bob7.png", png)) << "a write needs its folder";
    ASSERT_TRUE(documents.createFolders("Images"));
    ASSERT_TRUE(documents.createFolders("Images"));
    ASSERT_TRUE(documents.writeBytes("Images/Bob7.png", png));

    EXPECT_EQ(readFile(dir / "home/Documents/contagem.txt"), "count=8");
    EXPECT_EQ(readFile(dir / "home/Documents/Images/Bob7.png"), std::string(png.begin(), png.end()));
    EXPECT_EQ(listFolder(dir / "home/Documents"), (std::vector<std::string> { "Images", "contagem.txt" }));
    EXPECT_EQ(listFolder(dir / "home/Documents/Images"), std::vector<std::string> { "Bob7.png" });
    EXPECT_TRUE(documents.exists("Images"));
}

TEST(DesktopDocuments, CreateFoldersMakesEveryMissingParent)
{
    TempFolder dir;
    FakeLog log;
    DesktopDocuments documents(log, dir.path());
    ASSERT_TRUE(documents.createFolders("a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    ASSERT_TRUE(documents.writeText("a/file", "x"));
    // A file in the way is an error both as a parent and as the folder itself, whereas a folder
    // that is already there counts as success.
    EXPECT_FALSE(documents.createFolders("a/file/d"));
    EXPECT_FALSE(documents.createFolders("a/file"));
    EXPECT_EQ(readFile(dir / "a/file"), "x");
}

// Each way a write can fail keeps the old file whole, leaves no temporary file beside
// it, logs a line and returns false.
TEST(DesktopDocuments, FailedWriteKeepsTheOldFile)
{
    // 256 KiB is four times the 64 KiB limit set below, so that write runs out partway.
    const std::string big(256 * 1024, 'n');

    {
        SCOPED_TRACE("the rename fails: the target is a folder with content");
        TempFolder dir;
        FakeLog log;
        DesktopDocuments documents(log, dir.path());
        // A folder takes the file's name here. The system does not rename a plain file over a
        // folder, so the new content cannot be put in place.
        ASSERT_TRUE(documents.createFolders("Images/Bob7.png"));
        ASSERT_TRUE(documents.writeText("Images/Bob7.png/inside", "kept"));
        EXPECT_FALSE(documents.writeText("Images/Bob7.png", big));
        EXPECT_EQ(readFile(dir / "Images/Bob7.png/inside"), "kept");
        EXPECT_EQ(listFolder(dir / "Images"), std::vector<std::string> { "Bob7.png" });
        EXPECT_EQ(log.lines().size(), 1u);
    }
    {
        SCOPED_TRACE("the write fails halfway: the file size limit is reached");
        TempFolder dir;
        writeFile(dir / "contagem.txt", "count=3");
        std::string failures = runIsolated(Privileges::Keep, [&](ChildChecks& checks) {
            // Going past the limit sends SIGXFSZ, which ends the process by default. Ignored, it
            // leaves the write to fail with an error that writeText can report. The signal setting
            // and the limit hold for the whole process, so they are made inside runIsolated and
            // not in the test body.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit { 64 * 1024, 64 * 1024 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            FakeLog log;
            DesktopDocuments documents(log, dir.path());
            checks.check(!documents.writeText("contagem.txt", big), "the write reports failure");
            checks.check(log.lines().size() == 1, "one log line");
        });
        EXPECT_EQ(failures, "");
        EXPECT_EQ(readFile(dir / "contagem.txt"), "count=3");
        EXPECT_EQ(listFolder(dir.path()), std::vector<std::string> { "contagem.txt" });
    }
    {
        SCOPED_TRACE("the folder cannot be written");
        TempFolder dir;
        std::filesystem::create_directory(dir / "Images");
        writeFile(dir / "Images/Bob7.png", "old image");
        ::chmod((dir / "Images").c_str(), 0555);
        // Root is not held back by permission bits, so 0555 would stop nothing if the tests ran as
        // root; this case therefore asks for Privileges::Drop.
        std::string failures = runIsolated(Privileges::Drop, [&](ChildChecks& checks) {
            FakeLog log;
            DesktopDocuments documents(log, dir.path());
            checks.check(!documents.writeText("Images/Bob7.png", big), "the write reports failure");
            checks.check(!documents.createFolders("Images/more"), "folders cannot be made");
            checks.check(log.lines().size() == 2, "a log line each");
        });
        EXPECT_EQ(failures, "");
        EXPECT_EQ(readFile(dir / "Images/Bob7.png"), "old image");
        EXPECT_EQ(listFolder(dir / "Images"), std::vector<std::string> { "Bob7.png" });
    }
}

TEST(DesktopDocuments, BackgroundReadsArriveOnTheAppThreadInRequestOrder)
{
    TempFolder dir;
    FakeLog log;
    DesktopDocuments documents(log, dir.path());
    // The first file takes the longest to read, so a worker that finished out of order
    // would show it.
    const std::string big(8 * 1024 * 1024, 'b');
    writeFile(dir / "big.bin", big);
    writeFile(dir / "contagem.txt", "count=2");

    const auto appThread = std::this_thread::get_id();
    std::vector<std::string> order;
    bool offThread = false;
    // The name is captured by copy, since the parameter is gone by the time the completion runs.
    // What is captured by reference belongs to the test body and is still there during the
    // pumping.
    auto record = [&](std::string name) {
        return [&, name](std::optional<std::string> content) {
            offThread |= std::this_thread::get_id() != appThread;
            order.push_back(name + "=" + (content ? std::to_string(content->size()) : "none"));
        };
    };
    documents.readInBackground("big.bin", record("big"));
    documents.readInBackground("missing.txt", record("missing"));
    documents.readInBackground("../escape", record("refused"));
    documents.readInBackground("contagem.txt", [&](std::optional<std::string> content) {
        order.push_back("counter=" + content.value_or("none"));
        // A read asked for from a completion comes in a later round.
        documents.readInBackground("contagem.txt", record("again"));
    });
    EXPECT_TRUE(order.empty()) << "nothing is delivered inside readInBackground";
    EXPECT_TRUE(documents.pending());

    pumpUntilIdle(documents);
    EXPECT_FALSE(offThread);
    // The missing and the refused path keep their turn in the queue instead of answering early.
    // "again" records a size, and "count=2" has 7 bytes.
    EXPECT_EQ(order, (std::vector<std::string> { "big=" + std::to_string(big.size()), "missing=none", "refused=none", "counter=count=2", "again=7" }));
    EXPECT_FALSE(documents.pending());
}

TEST(DesktopDocuments, FinishAllWaitsForEveryRead)
{
    TempFolder dir;
    FakeLog log;
    DesktopDocuments documents(log, dir.path());
    writeFile(dir / "a", "1");
    int delivered = 0;
    // A failed read compares unequal to "1" and adds 0, so a total of 20 means twenty reads with
    // the right content.
    for (int i = 0; i < 20; ++i)
        documents.readInBackground("a", [&](std::optional<std::string> content) { delivered += content == "1"; });
    EXPECT_EQ(documents.finishAll(), 20);
    EXPECT_EQ(delivered, 20);
    EXPECT_EQ(documents.deliverCompleted(), 0);
}

TEST(DesktopDocuments, BackgroundWritesAndReadsAreOneQueue)
{
    TempFolder dir;
    FakeLog log;
    const auto appThread = std::this_thread::get_id();
    std::vector<std::string> order;
    bool offThread = false;
    {
        // Declared in an inner block, after order and offThread: leaving the block destroys it and
        // finishes the queued work, while the variables its completions refer to still exist.
        DesktopDocuments documents(log, dir.path());
        ASSERT_TRUE(documents.createFolders("Images"));
        writeFile(dir / "contagem.txt", "count=7");
        auto wrote = [&](std::string name) {
            return [&, name](bool written) {
                offThread |= std::this_thread::get_id() != appThread;
                order.push_back(name + (written ? ":written" : ":failed"));
            };
        };
        auto read = [&](std::string name) {
            return [&, name](std::optional<std::string> content) { order.push_back(name + ":" + content.value_or("none")); };
        };
        // A large image first, so a worker that let later work overtake it would show.
        std::vector<std::uint8_t> image(16 * 1024 * 1024, 0x5A);
        documents.writeInBackground("Images/Bob7.png", image, wrote("image"));
        documents.readInBackground("Images/Bob7.png", [&](std::optional<std::string> content) {
            order.push_back("read back " + std::to_string(content ? content->size() : 0));
        });
        // Reads on both sides of a write: the first must see count=7 and the second count=8, since
        // each job finds the disk as the jobs before it left it.
        documents.readInBackground("contagem.txt", read("counter before"));
        documents.writeInBackground("contagem.txt", { 'c', 'o', 'u', 'n', 't', '=', '8' }, wrote("counter"));
        documents.readInBackground("contagem.txt", read("counter after"));
        documents.writeInBackground("No/Folder.png", { 1, 2, 3 }, wrote("no folder"));
        documents.writeInBackground("../escape.png", { 1 }, wrote("escape"));
        EXPECT_TRUE(order.empty()) << "nothing is delivered inside the calls";
        EXPECT_TRUE(log.lines().empty()) << "failures are logged on the app thread, with their completions";
        pumpUntilIdle(documents);
        EXPECT_FALSE(offThread);
        EXPECT_EQ(order, (std::vector<std::string> { "image:written", "read back " + std::to_string(image.size()),
                             "counter before:count=7", "counter:written", "counter after:count=8", "no folder:failed",
                             "escape:failed" }));
        // One line for the folder that is not there and one for the refused path.
        EXPECT_EQ(log.lines().size(), 2u);

        // Work still queued when the folder goes is done, not dropped: an image on its way
        // to the disk is not lost by quitting.
        documents.writeInBackground("Images/Bob8.png", image, {});
    }
    // The last write had no completion to wait for, so the full size on disk is the proof that it
    // was finished.
    EXPECT_EQ(readFile(dir / "Images/Bob8.png").size(), 16u * 1024 * 1024);
    EXPECT_EQ(listFolder(dir / "Images"), (std::vector<std::string> { "Bob7.png", "Bob8.png" }));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.png"));
}
