#pragma once

#include "engine/Color.h"
#include "platform/AdClient.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::engine {
class Node;
}

namespace orv::platform {

class Browser;
class Log;

// The advertising service of the desktop build. There is no ad network here, so it
// serves house ads of the app itself, drawn as display nodes in a host container (the
// stage's overlay): a banner strip and a full-screen interstitial with a close button.
// It keeps the service's contract: requests never wait, every outcome is a report,
// and reports reach the listeners only from deliverCompleted(), oldest first.
//
//   initialise          -> InitSucceeded
//   showBanner          -> BannerShown (BannerFailed without a host or with no unit id)
//   cacheInterstitial   -> InterstitialCached (InterstitialCacheFailed with no unit id)
//   showInterstitial    -> InterstitialShown, then InterstitialClosed when its close
//                          button is tapped; InterstitialFailed when nothing is cached
//                          or one is already up. Each show uses up the cached one.
//   a tap on an ad      -> with a browser and a click address: Opened, LeftApplication
class DesktopAdClient : public AdClient {
public:
    struct Look {
        std::string bannerTitle { "Orvandel \u2014 forge your hero" };
        std::string bannerSubtitle { "Six heroes. Every piece of gear. Your colours." };
        std::string interstitialTitle { "Orvandel" };
        std::string interstitialText { "Forge your hero: pick a warrior, wizard or rogue, dress every piece, "
                                       "tint it from 170 colours and share it as a code." };
        std::string callToAction { "Forge a hero" };
        std::string adTag { "Ad" };
        engine::Rgb background { 0x2A1D3F };
        engine::Rgb backgroundLight { 0x4B3470 };
        engine::Rgb accent { 0xE3A62F };
        engine::Rgb text { 0xFFFFFF };
        // Where a tap on an ad leads (the app's store page); empty: ads take no taps.
        std::string clickAddress;
    };
    static constexpr double kBannerWidth = 640;
    static constexpr double kBannerHeight = 100;

    explicit DesktopAdClient(Log& log, Browser* browser = nullptr);
    DesktopAdClient(Log& log, Browser* browser, Look look);
    ~DesktopAdClient() override;
    DesktopAdClient(const DesktopAdClient&) = delete;
    DesktopAdClient& operator=(const DesktopAdClient&) = delete;

    // The container that ads are added to, on top of its children, and the size of the
    // area it covers, in its own units. Held as an observer: ads are not shown once it
    // is gone.
    void setHost(engine::Node& overlay, double designWidth, double designHeight);
    // When set, a banner at the bottom stands below the host's area, in a strip that the
    // host keeps for it (told the strip's height when a banner comes; the strip stays
    // kept once it is asked for, so nothing of the app is fitted anew as banners come and
    // go), so it covers nothing of the app.
    std::function<void(double)> onBannerStrip;

    Connection initialise(Listener listener) override;
    void showBanner(Connection c, const std::string& unitId, BannerSize size, HAlign h, VAlign v) override;
    void hideBanner(Connection c) override;
    void cacheInterstitial(Connection c, const std::string& unitId) override;
    void showInterstitial(Connection c) override;
    int deliverCompleted() override;
    bool pending() const override { return !m_reports.empty(); }

    // What a connection shows at present, or null.
    engine::Node* banner(Connection c) const;
    engine::Node* interstitial(Connection c) const;

private:
    struct Shown {
        engine::Node* node { nullptr };
        std::weak_ptr<void> life;
        engine::Node* get() const { return life.expired() ? nullptr : node; }
    };
    struct State {
        Listener listener;
        bool cached { false };
        Shown banner;
        Shown interstitial;
    };

    State* state(Connection c, const char* request);
    engine::Node* host() const;
    void queue(Connection c, Report r) { m_reports.emplace_back(c, r); }
    void remove(Shown& shown);
    void closeInterstitial(Connection c);
    void clickThrough(Connection c, Report opened);
    std::unique_ptr<engine::Node> buildBanner(Connection c);
    std::unique_ptr<engine::Node> buildInterstitial(Connection c);

    Log& m_log;
    Browser* m_browser { nullptr };
    Look m_look;
    engine::Node* m_host { nullptr };
    std::weak_ptr<void> m_hostLife;
    double m_width { 640 };
    double m_height { 960 };
    std::map<Connection, State> m_states;
    std::deque<std::pair<Connection, Report>> m_reports;
    // Interstitials closed from their own tap handler, released once that is over.
    std::vector<std::unique_ptr<engine::Node>> m_retired;
    Connection m_next { 1 };
};

}
