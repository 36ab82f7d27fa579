/*
 * Draws house ads as nodes inside a host container and keeps one State per connection, holding its
 * listener, the cached flag and the ads now up. Requests and taps change that state and, where
 * there is an outcome, append a report to m_reports; listeners hear of it later, when
 * deliverCompleted() empties the queue. A connection comes from initialise() and setHost() must
 * have named a living container before an ad can be shown. Nodes are owned by the tree, so the
 * client watches them through life tokens and takes them out through remove().
 */
#include "platform/desktop/DesktopAdClient.h"

#include "engine/Node.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/VectorPicture.h"
#include "platform/Services.h"

#include <algorithm>

namespace orv::platform {

namespace {

using engine::Rgba;

Rgba rgba(engine::Rgb c, std::uint8_t alpha = 255) { return Rgba::fromRgb(c, alpha); }

// A heater shield with a sword across it, centred on (cx, cy), the house emblem.
void drawEmblem(engine::PictureBuilder& b, double cx, double cy, double r, Rgba disc, Rgba shield, Rgba blade)
{
    // Measures are fractions of r and the layers are painted back to front: disc, shield, sword.
    // The tip, at 0.8r above the centre, rises past the shield's top edge at 0.6r but stays within
    // the disc.
    b.fillEllipse(cx, cy, r, r, disc);
    engine::Path s;
    double w = r * 0.62, top = cy - r * 0.6, mid = cy + r * 0.1, bottom = cy + r * 0.72;
    // The outline runs clockwise from the top left corner; the second pair of curves mirrors the
    // first about cx, so a change to one side needs the same change on the other.
    s.moveTo(cx - w, top).lineTo(cx + w, top).lineTo(cx + w, mid).curveTo(cx + w, cy + r * 0.45, cx + w * 0.4, cy + r * 0.6, cx, bottom);
    s.curveTo(cx - w * 0.4, cy + r * 0.6, cx - w, cy + r * 0.45, cx - w, mid).close();
    b.fill(std::move(s), shield);
    // A sword pointing up: tapered blade, cross guard, grip and pommel.
    engine::Path bladePath;
    double bw = r * 0.07, tip = cy - r * 0.8, guardY = cy + r * 0.2;
    bladePath.moveTo(cx, tip).lineTo(cx + bw, tip + r * 0.14).lineTo(cx + bw, guardY).lineTo(cx - bw, guardY).lineTo(cx - bw, tip + r * 0.14).close();
    b.fill(std::move(bladePath), blade);
    b.fillRoundedRect(cx - r * 0.3, guardY, r * 0.6, r * 0.09, r * 0.04, blade);
    // The grip ends 0.33r below guardY and the pommel begins at 0.31r, an overlap that leaves no
    // gap between them at any size.
    b.fillRect(cx - r * 0.04, guardY + r * 0.09, r * 0.08, r * 0.24, blade);
    b.fillEllipse(cx, guardY + r * 0.38, r * 0.07, r * 0.07, blade);
}

engine::TextStyle textStyle(double size, engine::Rgb colour, bool bold)
{
    engine::TextStyle style;
    style.size = size;
    style.color = rgba(colour);
    style.bold = bold;
    return style;
}

}

DesktopAdClient::DesktopAdClient(Log& log, Browser* browser)
    : DesktopAdClient(log, browser, Look {})
{
}

DesktopAdClient::DesktopAdClient(Log& log, Browser* browser, Look look)
    : m_log(log)
    , m_browser(browser)
    , m_look(std::move(look))
{
}

DesktopAdClient::~DesktopAdClient()
{
    // The ads' tap handlers hold this, so nodes still up must leave the tree before the client
    // goes. If the host went first, the life tokens have expired and remove() does nothing.
    for (auto& [c, s] : m_states) {
        remove(s.banner);
        remove(s.interstitial);
    }
}

void DesktopAdClient::setHost(engine::Node& overlay, double designWidth, double designHeight)
{
    // The size counts for ads built or placed from now on; an ad already up stays in the container
    // it was added to.
    m_host = &overlay;
    m_hostLife = overlay.lifeToken();
    m_width = designWidth;
    m_height = designHeight;
}

engine::Node* DesktopAdClient::host() const { return m_hostLife.expired() ? nullptr : m_host; }

DesktopAdClient::State* DesktopAdClient::state(Connection c, const char* request)
{
    auto it = m_states.find(c);
    if (it == m_states.end()) {
        // An unknown connection has no listener to report to, so the log line is the only trace
        // and callers just return.
        m_log.line(std::string("ads: ") + request + " on connection " + std::to_string(c) + ", which was never initialised");
        return nullptr;
    }
    return &it->second;
}

AdClient::Connection DesktopAdClient::initialise(Listener listener)
{
    Connection c = m_next++;
    m_states[c].listener = std::move(listener);
    // Queued rather than called at once, so the caller holds the connection number before its
    // listener hears about it.
    queue(c, Report::InitSucceeded);
    return c;
}

// The requested size is ignored: a banner is kBannerWidth by kBannerHeight. A repeated show reuses
// the node, raises and places it again, and reports BannerShown once more.
void DesktopAdClient::showBanner(Connection c, const std::string& unitId, BannerSize, HAlign h, VAlign v)
{
    State* s = state(c, "showBanner");
    if (!s)
        return;
    engine::Node* parent = host();
    if (!parent || unitId.empty()) {
        m_log.line(parent ? "ads: banner without a unit id" : "ads: no container to show the banner in");
        queue(c, Report::BannerFailed);
        return;
    }
    engine::Node* node = s->banner.get();
    if (!node) {
        node = &parent->addChild(buildBanner(c));
        // Pointer and life token are kept together: if the host deletes the node, get() gives null
        // and the next show builds a new one.
        s->banner = { node, node->lifeToken() };
    } else {
        node->parent()->moveChildToTop(*node);
    }
    // In a host 800 wide the 640 banner stands at x 0, 80 or 160. In one 960 high, y is 0, 430 or
    // 860, or 960 when the strip below the host takes it.
    double x = h == HAlign::Left ? 0 : h == HAlign::Center ? (m_width - kBannerWidth) / 2 : m_width - kBannerWidth;
    bool inStrip = v == VAlign::Bottom && onBannerStrip;
    double y = v == VAlign::Top ? 0 : v == VAlign::Middle ? (m_height - kBannerHeight) / 2 : inStrip ? m_height : m_height - kBannerHeight;
    node->setPosition(x, y);
    // Called on each bottom show, also for a banner already up, so the receiver must accept the
    // same height repeatedly.
    if (inStrip)
        onBannerStrip(kBannerHeight);
    queue(c, Report::BannerShown);
}

void DesktopAdClient::hideBanner(Connection c)
{
    // The strip stays kept for the next banner: the app is not fitted anew each time one
    // comes and goes.
    if (State* s = state(c, "hideBanner"))
        remove(s->banner);
}

void DesktopAdClient::cacheInterstitial(Connection c, const std::string& unitId)
{
    State* s = state(c, "cacheInterstitial");
    if (!s)
        return;
    if (unitId.empty()) {
        m_log.line("ads: interstitial without a unit id");
        queue(c, Report::InterstitialCacheFailed);
        return;
    }
    // Nothing is loaded; the flag is a permit for one show. Caching twice before a show still
    // allows only one.
    s->cached = true;
    queue(c, Report::InterstitialCached);
}

void DesktopAdClient::showInterstitial(Connection c)
{
    State* s = state(c, "showInterstitial");
    if (!s)
        return;
    // Frees the nodes that remove() parked for want of a stage. It stands before the checks below,
    // so a show that fails for lack of a cached ad frees them too.
    m_retired.clear();
    engine::Node* parent = host();
    // A failed show leaves the flag as it was: an ad cached while another is up can still be shown
    // once that one has closed.
    if (!s->cached || !parent || s->interstitial.get()) {
        queue(c, Report::InterstitialFailed);
        return;
    }
    s->cached = false;
    // Added to the tree before its stage is asked for, since the popup can be registered only with
    // a stage; without one, the ad's own button still closes it.
    engine::Node& node = parent->addChild(buildInterstitial(c));
    s->interstitial = { &node, node.lifeToken() };
    // Above everything: Escape, or a press beside it, closes it as its close button does.
    if (engine::Stage* st = node.stage())
        st->setPopup(&node, [this, c] { closeInterstitial(c); });
    queue(c, Report::InterstitialShown);
}

int DesktopAdClient::deliverCompleted()
{
    int delivered = 0;
    // The count is taken once, so reports queued by listeners wait for the next call: with two
    // queued and the first listener showing a banner, this call returns 2 and the third stays. The
    // empty check covers a listener that calls this method itself and drains the queue.
    for (std::size_t n = m_reports.size(); n > 0 && !m_reports.empty(); --n) {
        auto [c, r] = m_reports.front();
        // Taken off before the listener runs, so a nested call cannot deliver the same report
        // twice.
        m_reports.pop_front();
        // Copied: a listener may open connections and so move the map's entries.
        Listener listener = m_states[c].listener;
        if (listener)
            listener(r);
        ++delivered;
    }
    return delivered;
}

engine::Node* DesktopAdClient::banner(Connection c) const
{
    auto it = m_states.find(c);
    return it == m_states.end() ? nullptr : it->second.banner.get();
}

engine::Node* DesktopAdClient::interstitial(Connection c) const
{
    auto it = m_states.find(c);
    return it == m_states.end() ? nullptr : it->second.interstitial.get();
}

void DesktopAdClient::remove(Shown& shown)
{
    engine::Node* node = shown.get();
    // Cleared before the node leaves the tree, so from here on the connection counts as showing
    // nothing, even if the removal leads back into this class.
    shown = {};
    if (!node || !node->parent())
        return;
    engine::Stage* stage = node->stage();
    std::unique_ptr<engine::Node> owned = node->parent()->removeChild(*node);
    // The node may be the one whose tap is being handled: a stage releases it after
    // the dispatch; without a stage it waits for the next show.
    if (stage)
        stage->deferRelease(std::move(owned));
    else
        m_retired.push_back(std::move(owned));
}

void DesktopAdClient::closeInterstitial(Connection c)
{
    // Both the close button and the stage's popup callback lead here. Whichever comes second finds
    // no node and stops, so one shown ad gives at most one InterstitialClosed.
    auto it = m_states.find(c);
    if (it == m_states.end() || !it->second.interstitial.get())
        return;
    remove(it->second.interstitial);
    queue(c, Report::InterstitialClosed);
}

void DesktopAdClient::clickThrough(Connection c, Report opened)
{
    if (!m_browser || m_look.clickAddress.empty())
        return;
    // The opened report goes in before the browser is asked, which keeps it ahead of
    // LeftApplication; an address the browser refuses yields the opened report alone.
    queue(c, opened);
    if (m_browser->open(m_look.clickAddress))
        queue(c, Report::LeftApplication);
}

namespace {

// The width of the small "Ad" tag: at least `least`, wide enough for its word in any
// language ("Anúncio" takes more than "Ad").
double tagWidth(const std::string& text, double size, double least)
{
    std::size_t letters = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "Anúncio" is 7 letters
    // though 8 bytes.
    for (unsigned char ch : text)
        letters += (ch & 0xC0) != 0x80;
    // At size 16 with a least of 40, "Ad" needs 33.84 and gets 40, while "Anúncio" gets 83.44.
    return std::max(least, double(letters) * size * 0.62 + 14);
}

}

// Laid out from the banner's own corner; showBanner() places the whole. The texts take no taps
// themselves, leaving them to the handler on the banner node.
std::unique_ptr<engine::Node> DesktopAdClient::buildBanner(Connection c)
{
    const Look& l = m_look;
    auto banner = std::make_unique<engine::Node>("houseBanner");

    engine::PictureBuilder b;
    b.fillRect(0, 0, kBannerWidth, kBannerHeight, engine::verticalGradient(0, kBannerHeight, rgba(l.backgroundLight), rgba(l.background)));
    b.fillRect(0, 0, kBannerWidth, 3, rgba(l.accent));
    drawEmblem(b, 52, 50, 36, rgba(l.accent), rgba(l.background), rgba(l.text));
    // One width serves both the painted tag and the text box over it, which must match. The tag
    // keeps 10 from the right edge and grows leftwards: 40 wide starts at x 590.
    const double tagW = tagWidth(l.adTag, 16, 40);
    b.fillRoundedRect(kBannerWidth - 10 - tagW, 10, tagW, 24, 6, rgba(l.accent));
    banner->add<engine::Shape>(b.build(), "background");

    auto& title = banner->add<engine::TextField>("title", l.bannerTitle, textStyle(30, l.text, true));
    title.setPosition(104, 14);
    title.setTappable(false);
    auto& subtitle = banner->add<engine::TextField>("subtitle", l.bannerSubtitle, textStyle(20, l.accent, false));
    subtitle.setPosition(104, 58);
    subtitle.setTappable(false);
    auto tagStyle = textStyle(16, l.background, true);
    tagStyle.align = engine::TextAlign::Center;
    auto& tag = banner->add<engine::TextField>("adTag", l.adTag, tagStyle);
    tag.setBox(tagW, 24);
    tag.setCentreVertically(true);
    tag.setPosition(kBannerWidth - 10 - tagW, 10);
    tag.setTappable(false);

    // A banner takes the taps that land on it, as a real one would.
    banner->onTap([this, c](engine::TapEvent& event) {
        event.stopPropagation();
        clickThrough(c, Report::BannerOpened);
    });
    return banner;
}

std::unique_ptr<engine::Node> DesktopAdClient::buildInterstitial(Connection c)
{
    const Look& l = m_look;
    const double w = m_width, h = m_height;
    auto ad = std::make_unique<engine::Node>("houseInterstitial");

    engine::PictureBuilder backdrop;
    backdrop.fillRect(0, 0, w, h, rgba(0x000000, 215));
    auto& shade = ad->add<engine::Shape>(backdrop.build(), "backdrop");
    // Swallows taps beside the card, so they neither count as a click on the ad nor travel on to
    // the host.
    shade.onTap([](engine::TapEvent& event) { event.stopPropagation(); });

    // On a 640 by 960 host the card is 537.6 by 595.2 at (51.2, 153.6): centred across, with more
    // room below than above.
    const double cardX = w * 0.08, cardY = h * 0.16, cardW = w * 0.84, cardH = h * 0.62;
    engine::PictureBuilder card;
    card.fillRoundedRect(0, 0, cardW, cardH, 28, engine::verticalGradient(0, cardH, rgba(l.backgroundLight), rgba(l.background)));
    card.strokeRoundedRect(2, 2, cardW - 4, cardH - 4, 26, rgba(l.accent), 4);
    drawEmblem(card, cardW / 2, cardH * 0.28, cardW * 0.17, rgba(l.accent), rgba(l.background), rgba(l.text));
    const double tagW = tagWidth(l.adTag, 18, 52);
    card.fillRoundedRect(24, 24, tagW, 30, 8, rgba(l.accent));
    auto& panel = ad->add<engine::Node>("card");
    panel.setPosition(cardX, cardY);
    panel.add<engine::Shape>(card.build(), "cardBackground");

    auto centred = [](engine::TextStyle style) {
        style.align = engine::TextAlign::Center;
        style.wrap = true;
        return style;
    };
    auto& title = panel.add<engine::TextField>("title", l.interstitialTitle, centred(textStyle(56, l.text, true)));
    title.setBox(cardW - 60, 0);
    title.setPosition(30, cardH * 0.5);
    title.setTappable(false);
    auto& body = panel.add<engine::TextField>("text", l.interstitialText, centred(textStyle(26, l.text, false)));
    body.setBox(cardW - 80, 0);
    // A fixed 80 below the title's top, whatever the title's height, which leaves room for one
    // line at size 56.
    body.setPosition(40, cardH * 0.5 + 80);
    body.setTappable(false);
    auto tagStyle = textStyle(18, l.background, true);
    tagStyle.align = engine::TextAlign::Center;
    auto& tag = panel.add<engine::TextField>("adTag", l.adTag, tagStyle);
    tag.setBox(tagW, 30);
    tag.setCentreVertically(true);
    tag.setPosition(24, 24);
    tag.setTappable(false);
    const double ctaW = 260, ctaH = 64;
    engine::PictureBuilder cta;
    cta.fillRoundedRect(0, 0, ctaW, ctaH, ctaH / 2, rgba(l.accent));
    auto& button = panel.add<engine::Node>("callToAction");
    // The button has no handler of its own: its taps rise to the card's, so the whole card acts as
    // the link. On the 537.6 by 595.2 card it stands at (138.8, 495.2).
    button.setPosition((cardW - ctaW) / 2, cardH - ctaH - 36);
    button.add<engine::Shape>(cta.build(), "callToActionBackground");
    auto ctaStyle = textStyle(26, l.background, true);
    ctaStyle.align = engine::TextAlign::Center;
    auto& ctaText = button.add<engine::TextField>("label", l.callToAction, ctaStyle);
    ctaText.setBox(ctaW, ctaH);
    ctaText.setCentreVertically(true);
    ctaText.setTappable(false);
    // A click leaves the interstitial up; only closing it queues InterstitialClosed.
    panel.onTap([this, c](engine::TapEvent& event) {
        event.stopPropagation();
        clickThrough(c, Report::InterstitialOpened);
    });

    // A finger-sized round button in the top right corner of the screen.
    constexpr double kClose = 72;
    engine::PictureBuilder cross;
    cross.fillEllipse(kClose / 2, kClose / 2, kClose / 2, kClose / 2, rgba(l.text));
    // The smaller disc over the larger leaves a ring 4 wide in the text colour.
    cross.fillEllipse(kClose / 2, kClose / 2, kClose / 2 - 4, kClose / 2 - 4, rgba(l.background));
    engine::Path x1, x2;
    x1.moveTo(24, 24).lineTo(kClose - 24, kClose - 24);
    x2.moveTo(kClose - 24, 24).lineTo(24, kClose - 24);
    cross.stroke(std::move(x1), rgba(l.text), 6).stroke(std::move(x2), rgba(l.text), 6);
    // A child of the ad rather than of the card, so closing never counts as a click, and added
    // last so that it lies on top.
    auto& close = ad->add<engine::Shape>(cross.build(), "closeButton");
    close.setPosition(w - kClose - 20, 20);
    close.onTap([this, c](engine::TapEvent& event) {
        event.stopPropagation();
        // This takes out the node whose handler is running; remove() puts off its release so that
        // the handler can return.
        closeInterstitial(c);
    });
    return ad;
}

}
