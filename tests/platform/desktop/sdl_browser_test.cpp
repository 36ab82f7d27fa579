#include "platform/PlatformTestSupport.h"
#include "platform/FakeBrowser.h"
#include "platform/FakeLog.h"
#include "platform/WebAddress.h"
#include "platform/desktop/SdlBrowser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

using namespace orv::platform;

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesOpen)
{
    const std::pair<std::string, bool> cases[] = {
        { "https://orvandel.app/ajuda.html", true },
        { "http://orvandel.app", true },
        { "HTTPS://Orvandel.app/?q=a&b=%20c#top", true },
        { "https://play.google.com/store/apps/details?id=app.orvandel", true },
        { "https://user@host:8080/path", true },
        { "https://[::1]:8080/", true },
        { "https://ex\xC3\xA4mple.org/\xE5\x89\xA3", true },
        { "", false },
        { "orvandel.app", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://host/file", false },
        { "mailto:someone@example.org", false },
        { "https://", false },
        { "https:///etc/passwd", false },
        { "https://:80/", false },
        { "https://host/a b", false },
        { "https://host/\n--help", false },
        { "https://host/\x7F", false },
        { std::string("https://host/\0x", 15), false },
        { " https://host/", false },
        { "-https://host/", false },
        { "https://host/" + std::string(WebAddress::kMaxLength, 'a'), false },
    };
    // PrintToString escapes control characters, so a failing case stays readable.
    for (const auto& [url, openable] : cases)
        EXPECT_EQ(WebAddress::openable(url), openable) << testing::PrintToString(url);
}

TEST(SdlBrowser, HandsOnAcceptedAddressesAndLogsRefusals)
{
    FakeLog log;
    std::vector<std::string> handedOn;
    bool openerWorks = true;
    // The opener holds openerWorks by reference, so changing the flag later makes the same
    // browser's launches fail.
    SdlBrowser browser(log, [&](const std::string& url) {
        handedOn.push_back(url);
        return openerWorks;
    });

    EXPECT_TRUE(browser.open("https://orvandel.app/ajuda_eng.html"));
    EXPECT_TRUE(log.takeLines().empty());

    EXPECT_FALSE(browser.open("file:///home/user/.ssh/id_rsa"));
    EXPECT_FALSE(browser.open("https://host/\nforged log line"));
    // takeLines empties the log, so the counts here and below cover what was logged since the last
    // call.
    auto refusals = log.takeLines();
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[1].find('\n'), std::string::npos) << "control characters are not logged raw";

    openerWorks = false;
    EXPECT_FALSE(browser.open("https://orvandel.app"));
    EXPECT_EQ(log.takeLines().size(), 1u);

    // The address whose launch failed was still handed on, while the two refused ones never
    // reached the opener.
    EXPECT_EQ(handedOn, (std::vector<std::string> { "https://orvandel.app/ajuda_eng.html", "https://orvandel.app" }));
}

TEST(FakeBrowser, RefusesAsTheRealOneAndCanBeToldToFail)
{
    FakeBrowser browser;
    EXPECT_TRUE(browser.open("https://orvandel.app"));
    EXPECT_FALSE(browser.open("file:///etc/passwd"));
    browser.setLauncher(FakeBrowser::Launcher::Fails);
    EXPECT_FALSE(browser.open("https://orvandel.app/ajuda.html"));
    // The address is checked before the launcher, so this counts as refused and not as failed,
    // although the launcher is set to fail.
    EXPECT_FALSE(browser.open("javascript:alert(1)"));
    EXPECT_EQ(browser.opened(), std::vector<std::string> { "https://orvandel.app" });
    EXPECT_EQ(browser.failed(), std::vector<std::string> { "https://orvandel.app/ajuda.html" });
    EXPECT_EQ(browser.refused(), (std::vector<std::string> { "file:///etc/passwd", "javascript:alert(1)" }));
}

namespace {

// Runs with PATH and the stand-in's record file set for one scope, then puts them back.
class LauncherPath {
public:
    // The old PATH is copied into a string because the pointer from getenv may not outlive the
    // setenv that follows.
    LauncherPath(const std::string& path, const std::string& record)
    {
        if (const char* old = std::getenv("PATH"))
            m_oldPath = old;
        ::setenv("PATH", path.c_str(), 1);
        ::setenv("ORVANDEL_BROWSER_RECORD", record.c_str(), 1);
    }
    ~LauncherPath()
    {
        if (m_oldPath)
            ::setenv("PATH", m_oldPath->c_str(), 1);
        else
            ::unsetenv("PATH");
        ::unsetenv("ORVANDEL_BROWSER_RECORD");
    }

private:
    // Empty when PATH was not set at all, which is different from set to an empty text: the
    // destructor then unsets it again.
    std::optional<std::string> m_oldPath;
};

// The launcher runs in the background: wait for its line, for a few seconds at most.
std::string waitForRecord(const std::filesystem::path& file)
{
    // 100 rounds of 50 ms make about five seconds. The file is opened anew each time, so one that
    // does not exist yet simply reads as empty.
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The closing newline tells a finished line from one still being written. When time runs
        // out the result is empty and the caller's comparison fails.
        if (!text.empty() && text.back() == '\n')
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

}

TEST(SdlBrowser, SystemOpenerReachesTheLauncherOnPath)
{
    test::TempFolder folder;
    const std::filesystem::path bin = std::filesystem::path(folder.path()) / "bin";
    const std::filesystem::path record = std::filesystem::path(folder.path()) / "browser.txt";
    const std::string standIn = std::string(ORVANDEL_SOURCE_DIR) + "/tests/e2e/fake-browser.sh";
    // Single quotes keep the shell from splitting paths that contain spaces.
    ASSERT_EQ(std::system(("bash '" + standIn + "' --install '" + bin.string() + "'").c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(bin / "xdg-open"));

    FakeLog log;
    SdlBrowser browser(log);
    // Unquoted in a shell, the & would cut this address in two, so it shows whether the launcher
    // gets it as one argument.
    const std::string url = "https://orvandel.app/ajuda.html?a=1&b=two#top";
    {
        LauncherPath path(bin.string() + ":/usr/bin:/bin", record.string());
        EXPECT_TRUE(SdlBrowser::onPath("xdg-open"));
        EXPECT_TRUE(browser.open(url));
    }
    EXPECT_EQ(waitForRecord(record), url + "\n") << "one argument, passed as it stands";
    EXPECT_TRUE(log.lines().empty());
}

TEST(SdlBrowser, NoLauncherOnPathChangesNothingAndLogsOneLine)
{
    test::TempFolder folder;
    const std::filesystem::path record = std::filesystem::path(folder.path()) / "browser.txt";
    FakeLog log;
    SdlBrowser browser(log);
    {
        // An empty folder alone on PATH: no xdg-open anywhere.
        LauncherPath path(folder.path(), record.string());
        EXPECT_FALSE(SdlBrowser::onPath("xdg-open"));
        EXPECT_FALSE(browser.open("https://orvandel.app"));
    }
    EXPECT_EQ(log.lines().size(), 1u);
    // The record path lies in a folder that exists, so a missing file means nothing ran.
    EXPECT_FALSE(std::filesystem::exists(record));
}
