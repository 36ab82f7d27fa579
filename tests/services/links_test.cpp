/*
 * Checks the table that ties buttons to outside pages, and the service that turns a page and a
 * language into an address and hands it to a browser. One browser is a fake that records
 * addresses; the other is the SDL one with a lambda as its launcher, so no page is really opened.
 * The configured addresses are invented and all different, which makes a page wired to the wrong
 * field show up.
 */
#include "platform/FakeBrowser.h"
#include "platform/FakeLog.h"
#include "platform/desktop/SdlBrowser.h"
#include "services/Links.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace orv;
using texts::Language;
using services::Links;
using services::Page;
using Strings = std::vector<std::string>;

// Filled by position, so the order must follow the fields of SiteAddresses. The host has no slash
// at its end because the page paths bring their own: the host and "/ajuda.html" are simply joined.
const services::SiteAddresses kSites {
    "https://maker.example",
    "https://store.example/apps/details?id=app.example",
    "https://social.example/face/maker",
    "https://social.example/insta/maker",
    "https://social.example/bird/maker",
    "https://video.example/@maker",
};

TEST(Links, EveryButtonOpensItsPageInBothLanguages)
{
    struct Row {
        const char* button;
        const char* container;
        const char* english;
        const char* portuguese;
    };
    const Row rows[] = {
        { "btnAjuda", "menu", "https://maker.example/ajuda_eng.html", "https://maker.example/ajuda.html" },
        { "btnSite", "menu", "https://maker.example", "https://maker.example" },
        { "btnFace", "menu", "https://social.example/face/maker", "https://social.example/face/maker" },
        { "btnInsta", "menu", "https://social.example/insta/maker", "https://social.example/insta/maker" },
        { "btnTwitter", "menu", "https://social.example/bird/maker", "https://social.example/bird/maker" },
        { "btnYoutube", "menu", "https://video.example/@maker", "https://video.example/@maker" },
        { "btnPropaganda", "telaPropaganda", "https://store.example/apps/details?id=app.example", "https://store.example/apps/details?id=app.example" },
        { "btnExportarAjuda", "telaExportar", "https://maker.example/salvar_eng.html", "https://maker.example/salvar.html" },
    };
    // A link added to the table without a row here fails at once, instead of going unchecked.
    ASSERT_EQ(services::outsideLinks().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        const services::OutsideLink* link = services::findLink(row.button);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->container, row.container);
        // The handler's name is built from the button's: btnAjuda gives btnAjudaClick.
        EXPECT_EQ(link->handler, std::string(row.button) + "Click");
        EXPECT_EQ(services::linkAddress(link->page, Language::English, kSites), row.english);
        EXPECT_EQ(services::linkAddress(link->page, Language::Portuguese, kSites), row.portuguese);

        // Through the service: the browser gets the address of the language last set.
        platform::FakeBrowser browser;
        // Built without a language the service uses English, so the first open gives the English
        // address and the second, after setLanguage, the Portuguese one.
        Links links(browser, kSites);
        links.open(link->page);
        links.setLanguage(Language::Portuguese);
        links.open(link->page);
        EXPECT_EQ(browser.opened(), (Strings { row.english, row.portuguese }));
    }
    // The credits are a screen inside the app, so their button has no row, and an unknown name
    // gives null.
    EXPECT_EQ(services::findLink("btnCreditos"), nullptr);
}

// A set drops repeats, so a size equal to the table's means that no button and no page occurs
// twice.
TEST(Links, OneRowAPageAndAButton)
{
    std::set<std::string_view> buttons;
    std::set<Page> pages;
    for (const auto& link : services::outsideLinks()) {
        buttons.insert(link.button);
        pages.insert(link.page);
    }
    EXPECT_EQ(buttons.size(), services::outsideLinks().size());
    EXPECT_EQ(pages.size(), services::outsideLinks().size());
}

TEST(Links, ABrowserThatCannotStartChangesNothingAndLogsOneLine)
{
    platform::FakeLog log;
    Strings handedOn;
    // The lambda stands where the launcher would be; returning false reports that the browser did
    // not start.
    platform::SdlBrowser browser(log, [&](const std::string& url) {
        handedOn.push_back(url);
        return false;
    });
    Links links(browser, kSites, Language::Portuguese);
    links.open(Page::Help);
    EXPECT_EQ(handedOn, Strings { "https://maker.example/ajuda.html" });
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("https://maker.example/ajuda.html"), std::string::npos);
    // A failed start leaves the language and the addresses as they were, so the same link can be
    // tried again.
    EXPECT_EQ(links.language(), Language::Portuguese);
    EXPECT_EQ(links.address(Page::Help), "https://maker.example/ajuda.html");

    // The fake told to fail keeps the same shape: nothing opened, nothing else moved.
    platform::FakeBrowser fake;
    fake.setLauncher(platform::FakeBrowser::Launcher::Fails);
    Links fakeLinks(fake, kSites);
    fakeLinks.open(Page::Store);
    // The fake keeps failed addresses in a list of their own, apart from the opened ones.
    EXPECT_TRUE(fake.opened().empty());
    EXPECT_EQ(fake.failed(), Strings { kSites.storeUrl });
}

TEST(Links, AConfiguredAddressThatIsNoWebPageNeverLeavesTheApp)
{
    services::SiteAddresses bad = kSites;
    bad.facebookUrl = "file:///etc/passwd";
    bad.twitterUrl = "javascript:alert(1)";
    // Contains a proper web address, but not at its beginning: the check has to hold for the whole
    // value, not for a part found inside it.
    bad.siteHost = "--help https://maker.example";
    platform::FakeLog log;
    Strings handedOn;
    platform::SdlBrowser browser(log, [&](const std::string& url) {
        handedOn.push_back(url);
        return true;
    });
    Links links(browser, bad);
    // The good page comes last, which shows that refusing the four before it does not stop the
    // service.
    for (Page page : { Page::Facebook, Page::Twitter, Page::Site, Page::Help, Page::Youtube })
        links.open(page);
    EXPECT_EQ(handedOn, Strings { kSites.youtubeUrl });
    // One line for each refused page. Three fields are bad but four pages fail, because Site and
    // Help are both built from siteHost.
    EXPECT_EQ(log.lines().size(), 4u);
}

}
