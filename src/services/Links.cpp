/*
 * Connects the buttons that leave the app with the pages they open. A constant table pairs each
 * button with its container and page, and the constructor that takes a finder attaches a tap
 * handler for each row. A tap reaches open, which works out the address in the language set at
 * that moment and passes it to the browser.
 */
#include "services/Links.h"


#include <algorithm>
#include <array>
#include <utility>

namespace orv::services {

namespace {

constexpr std::array<OutsideLink, 8> kLinks { {
    { "btnAjuda", "menu", "btnAjudaClick", Page::Help },
    { "btnSite", "menu", "btnSiteClick", Page::Site },
    { "btnFace", "menu", "btnFaceClick", Page::Facebook },
    { "btnInsta", "menu", "btnInstaClick", Page::Instagram },
    { "btnTwitter", "menu", "btnTwitterClick", Page::Twitter },
    { "btnYoutube", "menu", "btnYoutubeClick", Page::Youtube },
    { "btnPropaganda", "telaPropaganda", "btnPropagandaClick", Page::Store },
    { "btnExportarAjuda", "telaExportar", "btnExportarAjudaClick", Page::ExportHelp },
} };

}

std::span<const OutsideLink> outsideLinks() { return kLinks; }

const OutsideLink* findLink(std::string_view button)
{
    // The match is exact, case included. The pointer returned leads into the constant table, so it
    // stays valid for the whole run.
    auto it = std::find_if(kLinks.begin(), kLinks.end(), [button](const OutsideLink& l) { return l.button == button; });
    return it == kLinks.end() ? nullptr : &*it;
}

std::string linkAddress(Page page, texts::Language language, const SiteAddresses& addresses)
{
    switch (page) {
    case Page::Help:
        // The path brings its own leading slash, so the configured host must not end with one.
        return addresses.siteHost + std::string(texts::helpPath(language));
    case Page::ExportHelp:
        return addresses.siteHost + std::string(texts::exportHelpPath(language));
    case Page::Site:
        return addresses.siteHost;
    case Page::Facebook:
        return addresses.facebookUrl;
    case Page::Instagram:
        return addresses.instagramUrl;
    case Page::Twitter:
        return addresses.twitterUrl;
    case Page::Youtube:
        return addresses.youtubeUrl;
    case Page::Store:
        return addresses.storeUrl;
    }
    // Reached only by a value outside the enum, since each Page returns above.
    return {};
}

Links::Links(platform::Browser& browser, SiteAddresses addresses, texts::Language language)
    : m_browser(browser)
    , m_addresses(std::move(addresses))
    , m_language(language)
{
}

// Delegating first sets the members before a handler is attached; the language starts as English
// until setLanguage is called.
Links::Links(platform::Browser& browser, SiteAddresses addresses, const FindButton& find)
    : Links(browser, std::move(addresses))
{
    for (const auto& link : kLinks) {
        // The first row gives the path "menu.btnAjuda".
        auto& button = find(std::string(link.container) + "." + std::string(link.button));
        Page page = link.page;
        // The handler keeps this object's address, so the object must outlive the buttons' taps.
        button.onTap([this, page](engine::TapEvent& e) { open(page, e); });
    }
}

void Links::open(Page page, const engine::TapEvent&)
{
    // Every browser applies the address rule of WebAddress before anything leaves the
    // app, so a mistyped setting is refused there rather than handed to the system.
    m_browser.open(address(page));
}

}
