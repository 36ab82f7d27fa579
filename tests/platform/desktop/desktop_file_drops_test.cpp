#include "platform/PlatformTestSupport.h"

#include "platform/desktop/DesktopFileDrops.h"
#include "render/Png.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;
using platform::FileDrops;
using platform::test::TempFolder;
using Outcome = FileDrops::TextOutcome;

namespace {

const std::string kKeyword = "Orvandel character code";
// The ë is not ASCII, so the comparison also shows that the text comes back with its bytes
// unchanged.
const std::string kCode = "Zoë,magoF,1,0";

std::string pngWith(const std::vector<render::PngText>& texts)
{
    // 4 x 3 pixels of 4 bytes each, 48 bytes in all; the picture only has to be valid, as the
    // tests look at its text.
    render::Image image { 4, 3, std::vector<std::uint8_t>(4 * 3 * 4, 200) };
    auto png = render::encodePng(image, {}, texts);
    return { png.begin(), png.end() };
}

// The outcome's number is the index, so the names have to stand in the order of the enumerators,
// and a new enumerator needs its name here or the lookup runs past the array.
std::string outcomeName(Outcome outcome)
{
    const char* names[] = { "Read", "NoText", "NotPng", "Broken", "TooLarge", "NotAFile", "Unreadable" };
    return names[int(outcome)];
}

}

TEST(DesktopFileDrops, RefusesWhatIsNoRegularPictureBeforeReadingAndReadsOnlyTheChunks)
{
    TempFolder folder;
    std::string good = pngWith({ { kKeyword, kCode } });
    platform::test::writeFile(folder / "hero.png", good);
    platform::test::writeFile(folder / "plain.png", pngWith({}));
    // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes end 7 bytes into the next
    // chunk: recognisably a PNG, but a broken one.
    platform::test::writeFile(folder / "cut.png", good.substr(0, 40));
    platform::test::writeFile(folder / "notes.txt", "Name,magoF,1,0");
    platform::test::writeFile(folder / "locked.png", good);
    ::chmod((folder / "locked.png").c_str(), 0);
    ::symlink((folder / "hero.png").c_str(), (folder / "link.png").c_str());
    std::filesystem::create_directory(folder / "a folder.png");
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0644), 0);
    // Sparse: a byte over the bound, whose contents are never read.
    int fd = ::open((folder / "huge.png").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // The file begins with a whole picture that does hold the text, so a reader that passed over
    // the size would answer Read and fail the case.
    ASSERT_EQ(::pwrite(fd, good.data(), good.size(), 0), ssize_t(good.size()));
    ASSERT_EQ(::ftruncate(fd, off_t(FileDrops::kMaxPictureBytes + 1)), 0);
    ::close(fd);

    struct Case {
        std::string name;
        Outcome outcome;
        std::string text;
    };
    const std::vector<Case> cases {
        { "hero.png", Outcome::Read, kCode },
        { "link.png", Outcome::Read, kCode },
        { "plain.png", Outcome::NoText, "" },
        { "cut.png", Outcome::Broken, "" },
        { "notes.txt", Outcome::NotPng, "" },
        { "a folder.png", Outcome::NotAFile, "" },
        // Opening a pipe with no writer would wait for ever; it is refused at once.
        { "pipe.png", Outcome::NotAFile, "" },
        { "huge.png", Outcome::TooLarge, "" },
        { "locked.png", Outcome::Unreadable, "" },
        { "gone.png", Outcome::Unreadable, "" },
    };
    // As an unprivileged user (root reads a file whatever its permissions), and bounded in
    // time, so that a read that waits fails the test rather than hanging it.
    std::string failures = platform::test::runIsolated(platform::test::Privileges::Drop, [&](platform::test::ChildChecks& checks) {
        for (const auto& c : cases) {
            auto reading = platform::DesktopFileDrops::readNow(folder / c.name, kKeyword);
            checks.check(reading.outcome == c.outcome, c.name + ": " + outcomeName(reading.outcome));
            checks.check(reading.text == c.text, c.name + ": text " + reading.text);
        }
        // A device that never ends: reading it to the end would run into the time limit below.
        auto device = platform::DesktopFileDrops::readNow("/dev/zero", kKeyword);
        checks.check(device.outcome == Outcome::NotAFile, "/dev/zero: " + outcomeName(device.outcome));
    }, std::chrono::seconds(10));
    EXPECT_EQ(failures, "");
}

TEST(DesktopFileDrops, DropsAndReadingsArriveOnlyWhenDelivered)
{
    TempFolder folder;
    platform::test::writeFile(folder / "hero.png", pngWith({ { kKeyword, kCode } }));
    platform::DesktopFileDrops drops;
    std::vector<std::string> heard;
    // The paths are copied into heard, not moved, because the first one is still needed for the
    // reading.
    drops.setListener([&](std::vector<std::string> paths) {
        for (auto& p : paths)
            heard.push_back(p);
        // A reading asked for by the listener comes in a later delivery.
        drops.readPngText(paths.front(), kKeyword, [&](FileDrops::TextReading reading) { heard.push_back("read " + reading.text); });
    });
    drops.dropped({ folder / "hero.png", folder / "other.png" });
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(drops.pending());
    // This one call runs the listener, which asks for a reading; heard then holds the two paths
    // and nothing more, so the reading did not slip into the same delivery.
    drops.deliverCompleted();
    EXPECT_EQ(heard, (std::vector<std::string> { folder / "hero.png", folder / "other.png" }));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The reading may take a while, so deliveries are repeated until nothing is pending. If the 10
    // seconds run out, the last entry is still a path and the check below fails.
    while (drops.pending() && std::chrono::steady_clock::now() < deadline) {
        drops.deliverCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(heard.back(), "read " + kCode);
    EXPECT_FALSE(drops.pending());
}
