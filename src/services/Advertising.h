#pragma once

#include "engine/Events.h"
#include "platform/AdClient.h"
#include "platform/Services.h"

#include <array>
#include <optional>
#include <string>

namespace orv::services {

// The banner and the interstitial of the advertising service: three flags and the
// requests that read them. Requests never wait for the service; its reports come back
// later on the app thread and only ever raise the flags, so no order of reports can
// take a flag back. Failures are ignored: nothing is retried or queued, and until a
// successful initialisation is reported each request only writes its debug line.
// The client keeps the listeners that start() gives it, so this object lives as long
// as the client delivers reports (the app's whole run).
class Advertising {
public:
    using Report = platform::AdClient::Report;

    // Where a report of one of the two advertising objects is handled.
    enum class Handler { Init, Cache, CloseInters, Other };
    struct Route {
        Report report;
        Handler handler;
    };
    // Every report that each object routes by name; a report missing from an object's
    // table (a banner report heard on the interstitial's connection) goes to onEvent.
    static const std::array<Route, 7>& bannerRoutes();
    static const std::array<Route, 9>& intersRoutes();

    // The places in the app that ask for advertisements, with the handler that asks.
    enum class Moment {
        LoadScreenNew,    // the load screen's New Character (btnNovoClick of telaCarregar)
        SlotLoaded,       // a filled load slot, once the character is loaded
        NewCharacterYes,  // btnSimNovoClick
        LoadCharacterYes, // btnSimAvisoClick
        ExitYes,          // btnSimSairClick
    };
    enum class BannerRequest { None, Show, Hide };
    enum class IntersRequest { None, Show };
    struct MomentRequests {
        Moment moment;
        BannerRequest banner;
        IntersRequest inters;
    };
    // The requests of each moment; the banner's is made first, then the interstitial's.
    static const std::array<MomentRequests, 5>& moments();

    static constexpr const char* kBannerNotReady = "Banner not Ready";
    static constexpr const char* kItersNotReady = "Iters not Ready";

    Advertising(platform::AdClient& client, platform::Log& log, std::string bannerAdUID, std::string intersAdUID);
    Advertising(const Advertising&) = delete;
    Advertising& operator=(const Advertising&) = delete;

    // The very last step of start-up: initialises the banner object, then the
    // interstitial object, and asks for the first interstitial without waiting for
    // either to report. A second call does nothing.
    void start();

    // The three requests take the tap that led to them, as their handlers have one;
    // they make no use of it.
    void showBanner(const engine::TapEvent& tap = {});
    void hideBanner(const engine::TapEvent& tap = {});
    void showInterstitial(const engine::TapEvent& tap = {});
    // The requests of one moment, in the moment table's order.
    void requestAt(Moment moment, const engine::TapEvent& tap = {});

    void onInitEvent(Report report);
    void onCacheEvent(Report report);
    void onCloseIntersEvent(Report report);
    void onEvent(Report report);

    bool initOK() const { return m_initOK; }
    bool isShow() const { return m_isShow; }
    bool cacheOK() const { return m_cacheOK; }
    const std::string& bannerAdUID() const { return m_bannerAdUID; }
    const std::string& intersAdUID() const { return m_intersAdUID; }
    // The service's connections, once start() has opened them.
    std::optional<platform::AdClient::Connection> banner() const { return m_banner; }
    std::optional<platform::AdClient::Connection> inters() const { return m_inters; }

private:
    template<std::size_t N>
    void dispatch(const std::array<Route, N>& routes, Report report);

    platform::AdClient& m_client;
    platform::Log& m_log;
    const std::string m_bannerAdUID;
    const std::string m_intersAdUID;
    bool m_initOK { false };
    bool m_isShow { false };
    bool m_cacheOK { false };
    std::optional<platform::AdClient::Connection> m_banner;
    std::optional<platform::AdClient::Connection> m_inters;
};

}
