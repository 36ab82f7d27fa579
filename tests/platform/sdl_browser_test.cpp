/*
 * Checks which addresses WebAddress lets through and what SdlBrowser does with them. An accepted
 * address goes to the injected opener, whose answer becomes the result of open; a refused one
 * stops before the opener and leaves a log line.
 */
#include "platform/FakeLog.h"
#include "platform/WebAddress.h"
#include "platform/desktop/SdlBrowser.h"

#include <gtest/gtest.h>

using namespace orv::platform;

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesOpen)
{
    // The length 15 keeps the embedded NUL: 13 characters of address, the NUL and the x. Without
    // it the string would end at the NUL and be a valid address. The last entry exceeds kMaxLength
    // by its 13-character prefix.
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
    for (const auto& [url, openable] : cases)
        EXPECT_EQ(WebAddress::openable(url), openable) << testing::PrintToString(url);
}

TEST(SdlBrowser, HandsOnAcceptedAddressesAndLogsRefusals)
{
    FakeLog log;
    std::vector<std::string> handedOn;
    bool openerWorks = true;
    // The flag is captured by reference, so changing it later makes the same browser's opener
    // fail.
    SdlBrowser browser(log, [&](const std::string& url) {
        handedOn.push_back(url);
        return openerWorks;
    });

    EXPECT_TRUE(browser.open("https://orvandel.app/ajuda_eng.html"));
    EXPECT_TRUE(log.takeLines().empty());

    EXPECT_FALSE(browser.open("file:///home/user/.ssh/id_rsa"));
    EXPECT_FALSE(browser.open("https://host/\nforged log line"));
    auto refusals = log.takeLines();
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[1].find('\n'), std::string::npos) << "control characters are not logged raw";

    openerWorks = false;
    EXPECT_FALSE(browser.open("https://orvandel.app"));
    // A failing opener also costs one log line, although the address was handed on, as the list
    // below shows.
    EXPECT_EQ(log.takeLines().size(), 1u);

    EXPECT_EQ(handedOn, (std::vector<std::string> { "https://orvandel.app/ajuda_eng.html", "https://orvandel.app" }));
}
