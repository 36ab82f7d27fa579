#pragma once

#include "engine/Events.h"
#include "engine/Node.h"
#include "platform/Services.h"
#include "texts/Texts.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orv::services {

// The maker's outside addresses: configuration values that the app hands in.
struct SiteAddresses {
    std::string siteHost; // the website; its help pages live under it
    std::string storeUrl;
    std::string facebookUrl;
    std::string instagramUrl;
    std::string twitterUrl;
    std::string youtubeUrl;
};

// The outside pages the app opens in the system browser.
enum class Page { Help, Site, Facebook, Instagram, Twitter, Youtube, Store, ExportHelp };

// One button that opens an outside page.
struct OutsideLink {
    std::string_view button;    // the button's element name
    std::string_view container; // the element it lies in
    std::string_view handler;   // the tap handler's name
    Page page;
};

// Every outside link of the app, one row a button.
std::span<const OutsideLink> outsideLinks();
// The row of a button, or null.
const OutsideLink* findLink(std::string_view button);

// The address of a page in an interface language: the help pages join the language's
// path to the site host ("/ajuda.html" in Portuguese, "/ajuda_eng.html" in English);
// the other pages are the configured addresses as they stand.
std::string linkAddress(Page page, texts::Language language, const SiteAddresses& addresses);

// Opens the outside pages. A link tap does nothing else: it waits for nothing and
// ignores whether a browser opened the page (the browser logs its own failures).
class Links {
public:
    explicit Links(platform::Browser& browser, SiteAddresses addresses, texts::Language language = texts::Language::English);
    // The button at a path below the root ("container.button"); it throws
    // engine::MissingElement for a missing one.
    using FindButton = std::function<engine::Node&(const std::string& path)>;
    // Also attaches every button of the link table, each found by its container and name.
    Links(platform::Browser& browser, SiteAddresses addresses, const FindButton& find);
    Links(const Links&) = delete;
    Links& operator=(const Links&) = delete;

    // Follows the interface language, as the texts do when they are applied.
    void setLanguage(texts::Language language) { m_language = language; }
    texts::Language language() const { return m_language; }

    std::string address(Page page) const { return linkAddress(page, m_language, m_addresses); }
    // The handler of every link button; the tap is not used.
    void open(Page page, const engine::TapEvent& tap = {});

private:
    platform::Browser& m_browser;
    SiteAddresses m_addresses;
    texts::Language m_language { texts::Language::English };
};

}
