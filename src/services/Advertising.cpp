/*
 * Turns the advertising service's reports into flags, and the app's requests into service calls
 * that those flags let through. start() opens one connection for the banner and one for the
 * interstitial, and each report goes through its connection's route table to a handler. From the
 * other side, requestAt looks up a moment in the app and makes the show and hide requests listed
 * for it. Both connections raise the same initialisation flag, so a success on either counts for
 * both kinds of request.
 */
#include "services/Advertising.h"

#include <algorithm>
#include <utility>

namespace orv::services {

namespace {

using platform::AdClient;
using Report = AdClient::Report;
using Handler = Advertising::Handler;

constexpr std::array<Advertising::Route, 7> kBannerRoutes { {
    { Report::InitSucceeded, Handler::Init },
    { Report::InitFailed, Handler::Other },
    { Report::BannerShown, Handler::Other },
    { Report::BannerFailed, Handler::Other },
    { Report::LeftApplication, Handler::Other },
    { Report::BannerOpened, Handler::Other },
    { Report::BannerClosed, Handler::Other },
} };

// Two rows keep the interstitials coming: a cached report allows shows, and a closed one asks for
// the next. A failed caching goes to onEvent, so it starts no new request.
constexpr std::array<Advertising::Route, 9> kIntersRoutes { {
    { Report::InitSucceeded, Handler::Init },
    { Report::InterstitialCached, Handler::Cache },
    { Report::InterstitialClosed, Handler::CloseInters },
    { Report::InitFailed, Handler::Other },
    { Report::InterstitialShown, Handler::Other },
    { Report::InterstitialFailed, Handler::Other },
    { Report::InterstitialCacheFailed, Handler::Other },
    { Report::LeftApplication, Handler::Other },
    { Report::InterstitialOpened, Handler::Other },
} };

using Moment = Advertising::Moment;
using BannerRequest = Advertising::BannerRequest;
using IntersRequest = Advertising::IntersRequest;

constexpr std::array<Advertising::MomentRequests, 5> kMoments { {
    { Moment::LoadScreenNew, BannerRequest::Show, IntersRequest::Show },
    { Moment::SlotLoaded, BannerRequest::Show, IntersRequest::Show },
    { Moment::NewCharacterYes, BannerRequest::Hide, IntersRequest::None },
    { Moment::LoadCharacterYes, BannerRequest::Hide, IntersRequest::None },
    { Moment::ExitYes, BannerRequest::Hide, IntersRequest::None },
} };

}

const std::array<Advertising::Route, 7>& Advertising::bannerRoutes() { return kBannerRoutes; }
const std::array<Advertising::Route, 9>& Advertising::intersRoutes() { return kIntersRoutes; }
const std::array<Advertising::MomentRequests, 5>& Advertising::moments() { return kMoments; }

Advertising::Advertising(platform::AdClient& client, platform::Log& log, std::string bannerAdUID, std::string intersAdUID)
    : m_client(client)
    , m_log(log)
    , m_bannerAdUID(std::move(bannerAdUID))
    , m_intersAdUID(std::move(intersAdUID))
{
}

void Advertising::start()
{
    // The banner's connection doubles as the sign that start() has run; without this test a second
    // call would open new connections and replace the ones held here.
    if (m_banner)
        return;
    m_banner = m_client.initialise([this](Report r) { dispatch(kBannerRoutes, r); });
    m_inters = m_client.initialise([this](Report r) { dispatch(kIntersRoutes, r); });
    m_client.cacheInterstitial(*m_inters, m_intersAdUID);
}

// The two tables have seven and nine rows and so are different types; the template lets one body
// serve both.
template<std::size_t N>
void Advertising::dispatch(const std::array<Route, N>& routes, Report report)
{
    auto it = std::find_if(routes.begin(), routes.end(), [report](const Route& r) { return r.report == report; });
    switch (it == routes.end() ? Handler::Other : it->handler) {
    case Handler::Init:
        onInitEvent(report);
        break;
    case Handler::Cache:
        onCacheEvent(report);
        break;
    case Handler::CloseInters:
        onCloseIntersEvent(report);
        break;
    case Handler::Other:
        onEvent(report);
        break;
    }
}

void Advertising::showBanner(const engine::TapEvent&)
{
    // Reports follow start(), so the banner object is open whenever m_initOK is up;
    // the connection check covers onInitEvent called by hand before start().
    if (!m_initOK || !m_banner) {
        m_log.line(kBannerNotReady);
        return;
    }
    if (m_isShow)
        return;
    m_client.showBanner(*m_banner, m_bannerAdUID, AdClient::BannerSize::Smart, AdClient::HAlign::Center, AdClient::VAlign::Bottom);
    // Raised by the request, not by a BannerShown report, so a second show before a hide sends
    // nothing to the service.
    m_isShow = true;
}

void Advertising::hideBanner(const engine::TapEvent&)
{
    if (!m_initOK || !m_banner) {
        m_log.line(kBannerNotReady);
        return;
    }
    // A hide with no show before it is dropped silently; the debug line is kept for the case where
    // the service isn't ready.
    if (!m_isShow)
        return;
    m_client.hideBanner(*m_banner);
    m_isShow = false;
}

void Advertising::showInterstitial(const engine::TapEvent&)
{
    // m_cacheOK stays up after the first cached interstitial, so a show asked for while
    // the next one is still on its way reaches the service, which answers it alone.
    if (!m_initOK || !m_cacheOK || !m_inters) {
        m_log.line(kItersNotReady);
        return;
    }
    m_client.showInterstitial(*m_inters);
}

// For SlotLoaded this calls showBanner and then showInterstitial; for ExitYes it calls only
// hideBanner. Each request checks the flags itself, so one that isn't ready doesn't stop the
// other.
void Advertising::requestAt(Moment moment, const engine::TapEvent& tap)
{
    auto it = std::find_if(kMoments.begin(), kMoments.end(), [moment](const MomentRequests& m) { return m.moment == moment; });
    if (it == kMoments.end())
        return;
    if (it->banner == BannerRequest::Show)
        showBanner(tap);
    else if (it->banner == BannerRequest::Hide)
        hideBanner(tap);
    if (it->inters == IntersRequest::Show)
        showInterstitial(tap);
}

void Advertising::onInitEvent(Report) { m_initOK = true; }

void Advertising::onCacheEvent(Report) { m_cacheOK = true; }

// Asks for the next interstitial once the last is closed, so that one can be ready by a later
// moment. The test covers a call made before start() has stored the connection.
void Advertising::onCloseIntersEvent(Report)
{
    if (m_inters)
        m_client.cacheInterstitial(*m_inters, m_intersAdUID);
}

void Advertising::onEvent(Report)
{
    // Shown, opened, closed, left, and every failure: the app goes on as it was.
}

}
