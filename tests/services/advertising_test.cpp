/*
 * Drives the advertising service through reports and requests, and checks what it asks of the ad
 * client, what it logs and how its three flags move. Most tests use a fake client that records
 * requests; a report put into it reaches the service when deliverCompleted() is called, which
 * Started wraps into one step. FlagRules keeps its own model of the flags and compares it with the
 * service after each step, over permutations and random runs. The last test repeats the cycle on
 * the desktop client, with a stage and a tap on the close button.
 */
#include "platform/FakeAdClient.h"
#include "engine/Stage.h"
#include "platform/FakeLog.h"
#include "platform/desktop/DesktopAdClient.h"
#include "services/Advertising.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace orv::platform {

// The test library finds this by argument-dependent lookup, so it must stay in the namespace that
// encloses FakeAdClient. Elsewhere, failed comparisons would fall back to the library's default
// output.
void PrintTo(const FakeAdClient::Request& r, std::ostream* os)
{
    // Indexed by the number behind kind, so the names must follow the order of the enum and cover
    // all its values.
    static const char* kinds[] = { "Initialise", "ShowBanner", "HideBanner", "CacheInterstitial", "ShowInterstitial" };
    *os << kinds[int(r.kind)] << "(" << r.connection;
    if (!r.unitId.empty())
        *os << ", " << r.unitId;
    *os << ")";
}

}

namespace {

using namespace orv;
using platform::AdClient;
using platform::FakeAdClient;
using services::Advertising;
using Report = AdClient::Report;
using Request = FakeAdClient::Request;
using Kind = Request::Kind;
using Requests = std::vector<Request>;
using Lines = std::vector<std::string>;

// The two ids differ, so a request that carries the wrong unit fails the comparison.
const std::string kBannerUnit = "ca-app-pub-1111111111111111/2222222222";
const std::string kIntersUnit = "ca-app-pub-1111111111111111/3333333333";

// The fake opens connections from 1: the banner object first, then the interstitial.
constexpr AdClient::Connection kBanner = 1;
constexpr AdClient::Connection kInters = 2;

// Sets only the three fields given. A banner show also carries a size and an alignment, which
// kShowBanner adds itself.
Request req(Kind kind, AdClient::Connection c, std::string unit = {})
{
    Request r;
    r.kind = kind;
    r.connection = c;
    r.unitId = std::move(unit);
    return r;
}
// Built once during static initialisation from kBannerUnit, which must stay above it in this file
// to be ready in time.
const Request kShowBanner = [] {
    Request r = req(Kind::ShowBanner, kBanner, kBannerUnit);
    r.size = AdClient::BannerSize::Smart;
    r.hAlign = AdClient::HAlign::Center;
    r.vAlign = AdClient::VAlign::Bottom;
    return r;
}();
const Request kHideBanner = req(Kind::HideBanner, kBanner);
const Request kCacheInters = req(Kind::CacheInterstitial, kInters, kIntersUnit);
const Request kShowInters = req(Kind::ShowInterstitial, kInters);

const Lines kBannerLine { "Banner not Ready" };
// Compared character by character with the logged line, so the spelling here must match the
// service's.
const Lines kItersLine { "Iters not Ready" };

// The routing test and the random runs both draw on this list, so a report left out of it would go
// untested there.
constexpr Report kAllReports[] = {
    Report::InitSucceeded, Report::InitFailed, Report::BannerShown, Report::BannerFailed, Report::BannerOpened,
    Report::BannerClosed, Report::LeftApplication, Report::InterstitialCached, Report::InterstitialCacheFailed,
    Report::InterstitialShown, Report::InterstitialFailed, Report::InterstitialOpened, Report::InterstitialClosed,
};

// The service as the app sees it after start-up: the start-up requests already read.
struct Started {
    // start() sends two initialisations and one caching request. Taking them here means that the
    // next requests() shows only what the test itself caused.
    Started()
    {
        ads.start();
        client.takeRequests();
    }
    // The service sends a report and the app's loop hands it over.
    void report(AdClient::Connection c, Report r)
    {
        client.report(c, r);
        client.deliverCompleted();
    }
    // One successful initialisation from either object is enough for initOK, but the cached report
    // counts only from the interstitial's connection.
    void ready()
    {
        report(kBanner, Report::InitSucceeded);
        report(kInters, Report::InterstitialCached);
    }
    // Reading also empties the record, so each call gives only what came since the one before.
    // lines() does the same for the log.
    Requests requests() { return client.takeRequests(); }
    Lines lines() { return log.takeLines(); }

    // Members are built in the order they are declared, and ads works on client and log, so both
    // must stay above it.
    FakeAdClient client;
    platform::FakeLog log;
    Advertising ads { client, log, kBannerUnit, kIntersUnit };
};

TEST(Advertising, StartUpOpensBannerThenInterstitialAndCachesAtOnce)
{
    FakeAdClient client;
    platform::FakeLog log;
    Advertising ads(client, log, kBannerUnit, kIntersUnit);
    EXPECT_TRUE(client.requests().empty()) << "nothing is asked before start()";

    ads.start();
    // Caching is asked for before any initialisation has been reported, so the two answers may
    // arrive in either order. Later tests cover both.
    EXPECT_EQ(client.takeRequests(), (Requests { req(Kind::Initialise, kBanner), req(Kind::Initialise, kInters), kCacheInters }));
    EXPECT_EQ(ads.banner(), kBanner);
    EXPECT_EQ(ads.inters(), kInters);
    EXPECT_FALSE(ads.initOK());
    EXPECT_FALSE(ads.isShow());
    EXPECT_FALSE(ads.cacheOK());
    EXPECT_TRUE(log.lines().empty());

    ads.start();
    EXPECT_TRUE(client.requests().empty()) << "a second start opens nothing";
}

TEST(Advertising, EachObjectRoutesItsReportsAsTheTableSays)
{
    // What one report, alone after start-up, does: which flag it raises and what it
    // asks for. Everything not listed goes to onEvent and changes nothing.
    struct Effect {
        AdClient::Connection from;
        Report report;
        bool initOK;
        bool cacheOK;
        Requests asks;
    };
    // Either object may raise initOK, hence the two InitSucceeded rows. After a close, the new
    // caching request is sent while cacheOK stays down: asking does not raise the flag, only the
    // cached report does.
    const Effect effects[] = {
        { kBanner, Report::InitSucceeded, true, false, {} },
        { kInters, Report::InitSucceeded, true, false, {} },
        { kInters, Report::InterstitialCached, false, true, {} },
        { kInters, Report::InterstitialClosed, false, false, { kCacheInters } },
    };
    for (AdClient::Connection from : { kBanner, kInters }) {
        for (Report r : kAllReports) {
            SCOPED_TRACE(testing::Message() << "connection " << from << " report " << int(r));
            // Starts as "no effect" and is replaced only if the pair is listed, so four rows
            // settle all 26 pairs of 2 connections and 13 reports. InterstitialCached from the
            // banner's connection, for one, is not listed and must leave cacheOK down.
            Effect expected { from, r, false, false, {} };
            for (const Effect& e : effects)
                if (e.from == from && e.report == r)
                    expected = e;
            // A new service for each pair, because raised flags never fall and would carry over
            // into the next case.
            Started s;
            s.report(from, r);
            EXPECT_EQ(s.ads.initOK(), expected.initOK);
            EXPECT_EQ(s.ads.cacheOK(), expected.cacheOK);
            EXPECT_FALSE(s.ads.isShow());
            EXPECT_EQ(s.requests(), expected.asks);
            EXPECT_TRUE(s.lines().empty());
        }
    }
    // The tables name every report that each object routes by name.
    EXPECT_EQ(Advertising::bannerRoutes().size(), 7u);
    EXPECT_EQ(Advertising::intersRoutes().size(), 9u);
}

TEST(Advertising, EachRequestByState)
{
    enum class Op { ShowBanner, HideBanner, ShowInters };
    // init, cached and bannerUp describe the state before the call. asks, logged and bannerUpAfter
    // are what the call must leave behind.
    struct Case {
        const char* name;
        Op op;
        bool init, cached, bannerUp;
        Requests asks;
        Lines logged;
        bool bannerUpAfter;
    };
    // Two kinds of refusal differ here. A missing flag logs a line, whereas a request that finds
    // its work already done, such as showing a banner that is up or hiding one that is down, stays
    // silent.
    const Case cases[] = {
        { "banner before init", Op::ShowBanner, false, false, false, {}, kBannerLine, false },
        { "banner before init, inters cached", Op::ShowBanner, false, true, false, {}, kBannerLine, false },
        { "banner once ready", Op::ShowBanner, true, false, false, { kShowBanner }, {}, true },
        { "banner already up", Op::ShowBanner, true, false, true, {}, {}, true },
        { "hide before init", Op::HideBanner, false, false, false, {}, kBannerLine, false },
        { "hide while up", Op::HideBanner, true, false, true, { kHideBanner }, {}, false },
        { "hide while down", Op::HideBanner, true, false, false, {}, {}, false },
        { "inters before anything", Op::ShowInters, false, false, false, {}, kItersLine, false },
        { "inters cached, not initialised", Op::ShowInters, false, true, false, {}, kItersLine, false },
        { "inters initialised, not cached", Op::ShowInters, true, false, false, {}, kItersLine, false },
        { "inters ready", Op::ShowInters, true, true, false, { kShowInters }, {}, false },
        { "inters ready, banner up", Op::ShowInters, true, true, true, { kShowInters }, {}, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s;
        // The interstitial's object reports this initialisation, yet the banner rows rely on it as
        // well: initOK is shared by both objects.
        if (c.init)
            s.report(kInters, Report::InitSucceeded);
        if (c.cached)
            s.report(kInters, Report::InterstitialCached);
        // Works only after the initialisation above, since showBanner() is refused without it.
        // Each row with bannerUp therefore also sets init.
        if (c.bannerUp)
            s.ads.showBanner();
        // Drops what the preparation caused, such as the banner request just made, so that only
        // the operation under test is compared.
        s.requests();
        s.lines();

        switch (c.op) {
        case Op::ShowBanner:
            s.ads.showBanner();
            break;
        case Op::HideBanner:
            s.ads.hideBanner();
            break;
        case Op::ShowInters:
            s.ads.showInterstitial();
            break;
        }
        EXPECT_EQ(s.requests(), c.asks);
        EXPECT_EQ(s.lines(), c.logged);
        EXPECT_EQ(s.ads.isShow(), c.bannerUpAfter);
    }
}

TEST(Advertising, TheFiveMomentsAskBannerFirstThenInterstitial)
{
    using Moment = Advertising::Moment;
    struct Case {
        Moment moment;
        bool bannerUp;
        Requests ready;     // what reaches the service once it has reported in
        Lines notReady;     // what is logged before it has
    };
    // bannerUp gives each moment something to do. The last three only hide the banner, and hiding
    // one that is down would ask for nothing, so ready would not match.
    const Case cases[] = {
        { Moment::LoadScreenNew, false, { kShowBanner, kShowInters }, { "Banner not Ready", "Iters not Ready" } },
        { Moment::SlotLoaded, false, { kShowBanner, kShowInters }, { "Banner not Ready", "Iters not Ready" } },
        { Moment::NewCharacterYes, true, { kHideBanner }, kBannerLine },
        { Moment::LoadCharacterYes, true, { kHideBanner }, kBannerLine },
        { Moment::ExitYes, true, { kHideBanner }, kBannerLine },
    };
    // A moment added to the service without a row here fails at once.
    ASSERT_EQ(Advertising::moments().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.moment));
        // This service has been started but has received no report, so both flags are down and
        // each part of the moment is refused with its own line.
        Started early;
        early.ads.requestAt(c.moment);
        EXPECT_TRUE(early.requests().empty()) << "nothing is queued for later";
        EXPECT_EQ(early.lines(), c.notReady);

        Started s;
        s.ready();
        if (c.bannerUp)
            s.ads.showBanner();
        s.requests();
        s.ads.requestAt(c.moment);
        EXPECT_EQ(s.requests(), c.ready);
        EXPECT_TRUE(s.lines().empty());
        // Each moment flips the banner: rows that begin with it down end with it up, and the other
        // way round.
        EXPECT_EQ(s.ads.isShow(), !c.bannerUp);
    }
}

TEST(Advertising, InterstitialCycle)
{
    using Moment = Advertising::Moment;
    Started s;
    s.ready();
    s.ads.requestAt(Moment::LoadScreenNew);
    EXPECT_EQ(s.requests(), (Requests { kShowBanner, kShowInters }));

    // Closing it asks for the next one at once, which the next entry shows.
    s.report(kInters, Report::InterstitialShown);
    s.report(kInters, Report::InterstitialClosed);
    EXPECT_EQ(s.requests(), Requests { kCacheInters });
    // Hides the banner while the next interstitial is still being cached; neither waits for the
    // other.
    s.ads.requestAt(Moment::NewCharacterYes);
    // cacheOK has been up since ready() and the close did not lower it, so this report moves no
    // flag.
    s.report(kInters, Report::InterstitialCached);
    s.ads.requestAt(Moment::SlotLoaded);
    // The first request comes from NewCharacterYes and the other two from SlotLoaded. Without the
    // hide in between, the banner would still count as up and kShowBanner would be missing.
    EXPECT_EQ(s.requests(), (Requests { kHideBanner, kShowBanner, kShowInters }));

    // A later caching that fails leaves the flag up: the next show still reaches the
    // service, and as nothing closes, nothing more is cached.
    s.report(kInters, Report::InterstitialClosed);
    s.report(kInters, Report::InterstitialCacheFailed);
    // One caching request, from the close. The failed caching is not tried again.
    EXPECT_EQ(s.requests(), Requests { kCacheInters });
    s.ads.showInterstitial();
    s.report(kInters, Report::InterstitialFailed);
    s.ads.showInterstitial();
    // Showing does not lower cacheOK either, so both calls go through although nothing has been
    // cached since the close.
    EXPECT_EQ(s.requests(), (Requests { kShowInters, kShowInters }));
    EXPECT_TRUE(s.ads.cacheOK());
    EXPECT_TRUE(s.lines().empty());
}

TEST(Advertising, FirstCachingFailedMeansNoInterstitialAllRun)
{
    Started s;
    s.report(kBanner, Report::InitSucceeded);
    s.report(kInters, Report::InitSucceeded);
    // Only a close leads to another caching request, and an interstitial that was never shown
    // cannot close. After this report cacheOK stays down for the whole run.
    s.report(kInters, Report::InterstitialCacheFailed);
    for (int entry = 0; entry < 3; ++entry) {
        s.ads.requestAt(Advertising::Moment::SlotLoaded);
        s.ads.requestAt(Advertising::Moment::ExitYes);
    }
    // Three rounds give three pairs of show and hide for the banner, while each SlotLoaded adds
    // one refused interstitial to the log.
    EXPECT_EQ(s.requests(), (Requests { kShowBanner, kHideBanner, kShowBanner, kHideBanner, kShowBanner, kHideBanner }));
    EXPECT_EQ(s.lines(), (Lines { "Iters not Ready", "Iters not Ready", "Iters not Ready" }));
}

TEST(Advertising, BannerCycleFollowsRequestsNotReports)
{
    using Moment = Advertising::Moment;
    Started s;
    s.report(kBanner, Report::InitSucceeded);
    s.ads.requestAt(Moment::LoadScreenNew);
    EXPECT_EQ(s.requests(), Requests { kShowBanner });
    EXPECT_EQ(s.lines(), kItersLine);

    // A banner that failed to show counts as up: it is asked for again only after a hide.
    s.report(kBanner, Report::BannerFailed);
    EXPECT_TRUE(s.ads.isShow());
    s.ads.showBanner();
    EXPECT_TRUE(s.requests().empty());
    s.report(kBanner, Report::BannerClosed);
    EXPECT_TRUE(s.ads.isShow());

    s.ads.requestAt(Moment::LoadCharacterYes);
    // The moment above has already hidden the banner, so this call asks for nothing and the three
    // calls give only two requests.
    s.ads.hideBanner();
    s.ads.requestAt(Moment::SlotLoaded);
    EXPECT_EQ(s.requests(), (Requests { kHideBanner, kShowBanner }));
}

TEST(Advertising, HandlersCalledBeforeStartAskForNothing)
{
    FakeAdClient client;
    platform::FakeLog log;
    Advertising ads(client, log, kBannerUnit, kIntersUnit);
    // The handlers are called directly, not through the client. Even a reported success must not
    // open the way before start(): the three requests that follow are each refused and logged in
    // call order.
    ads.onInitEvent(Report::InitSucceeded);
    ads.onCacheEvent(Report::InterstitialCached);
    ads.onCloseIntersEvent(Report::InterstitialClosed);
    ads.showBanner();
    ads.hideBanner();
    ads.showInterstitial();
    EXPECT_TRUE(client.requests().empty());
    EXPECT_EQ(log.lines(), (Lines { "Banner not Ready", "Banner not Ready", "Iters not Ready" }));
}

// Checks the flags' rules after every step of a run in which reports and requests come
// in any order, twice, and after failures:
// - initOK is up exactly from the first reported successful initialisation of either
//   object, cacheOK exactly from the first interstitial reported cached; neither falls;
// - every request reaches the service only as its flags allow, each banner show comes
//   after a hide (or first), and a request that the flags refuse logs its one line;
// - each interstitial closed asks for exactly one new one, and no other report asks.
class FlagRules {
public:
    // Started has already called start(), so this second call opens nothing. Emptying the record
    // gives the first step a clean beginning.
    FlagRules() { m_s.ads.start(); m_s.requests(); }

    void deliver(AdClient::Connection from, Report r)
    {
        // The expected flags come from the model and the report alone, not from the service, so
        // check() compares two independent results.
        bool sawInit = m_sawInit || r == Report::InitSucceeded;
        bool sawCache = m_sawCache || (from == kInters && r == Report::InterstitialCached);
        bool closed = from == kInters && r == Report::InterstitialClosed;
        bool wasShow = m_s.ads.isShow();
        m_s.report(from, r);
        m_sawInit = sawInit;
        m_sawCache = sawCache;
        // A close asks for a new caching whatever the flags say, even before any initialisation or
        // when nothing was shown.
        EXPECT_EQ(m_s.requests(), closed ? Requests { kCacheInters } : Requests {});
        EXPECT_TRUE(m_s.lines().empty());
        EXPECT_EQ(m_s.ads.isShow(), wasShow) << "reports never move isShow";
        check();
    }
    void showBanner()
    {
        // Has to be read before the call, which may change it.
        bool wasShow = m_s.ads.isShow();
        m_s.ads.showBanner();
        // Three outcomes: before initialisation no request and one line, with the banner already
        // up neither, and otherwise one show request and no line.
        expect(!m_sawInit ? Requests {} : wasShow ? Requests {} : Requests { kShowBanner }, m_sawInit ? Lines {} : kBannerLine);
        // After initialisation a show leaves the banner counted as up in every case; before it the
        // flag keeps its value.
        EXPECT_EQ(m_s.ads.isShow(), m_sawInit || wasShow);
    }
    void hideBanner()
    {
        bool wasShow = m_s.ads.isShow();
        m_s.ads.hideBanner();
        // A request goes out only if the banner was up, but the log line depends on initialisation
        // alone, so hiding a banner that is down is silent once the service is ready.
        expect(m_sawInit && wasShow ? Requests { kHideBanner } : Requests {}, m_sawInit ? Lines {} : kBannerLine);
        EXPECT_EQ(m_s.ads.isShow(), wasShow && !m_sawInit);
    }
    void showInterstitial()
    {
        m_s.ads.showInterstitial();
        // Both flags are needed. Showing changes neither of them, so calling this twice in a row
        // asks twice.
        bool ready = m_sawInit && m_sawCache;
        expect(ready ? Requests { kShowInters } : Requests {}, ready ? Lines {} : kItersLine);
    }

private:
    // Taking requests and lines empties both, so every step is judged alone and nothing left over
    // blurs the next one.
    void expect(const Requests& requests, const Lines& lines)
    {
        EXPECT_EQ(m_s.requests(), requests);
        EXPECT_EQ(m_s.lines(), lines);
        check();
    }
    void check()
    {
        EXPECT_EQ(m_s.ads.initOK(), m_sawInit);
        EXPECT_EQ(m_s.ads.cacheOK(), m_sawCache);
        EXPECT_FALSE(m_s.ads.isShow() && !m_s.ads.initOK()) << "no banner is up before the service is ready";
    }

    Started m_s;
    // The model's side of initOK and cacheOK. deliver() only ever raises them, which is how a flag
    // that fell in the service would be noticed.
    bool m_sawInit { false };
    bool m_sawCache { false };
};

TEST(Advertising, FlagRulesHoldInEveryOrderOfTheStartUpReports)
{
    // Both initialisations and the caching, each of which may also fail, arrive in every
    // order and some twice; the app asks for the moments between any two of them.
    std::vector<std::pair<AdClient::Connection, Report>> reports {
        { kBanner, Report::InitFailed }, { kBanner, Report::InitSucceeded }, { kInters, Report::InitSucceeded },
        { kInters, Report::InterstitialCached }, { kInters, Report::InterstitialCacheFailed }, { kInters, Report::InterstitialClosed },
        { kInters, Report::InterstitialCached },
    };
    // next_permutation() moves upwards through the sorted sequence of orders and stops after the
    // last. Starting anywhere but the lowest would skip the orders before it.
    std::sort(reports.begin(), reports.end());
    int orders = 0;
    do {
        FlagRules run;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            run.deliver(reports[i].first, reports[i].second);
            // Enter the editor and leave it, in one of three shapes, so every flag state
            // meets every request.
            switch ((orders + i) % 3) {
            // Adding orders shifts the pattern for each new order: after the first report, order 0
            // begins with this shape and order 1 with the lone hide.
            case 0:
                run.showBanner();
                run.showInterstitial();
                break;
            case 1:
                run.hideBanner();
                break;
            default:
                // Each call is made twice, so the second show and the second hide must be
                // recognised as already done.
                run.showBanner();
                run.showBanner();
                run.hideBanner();
                run.hideBanner();
                break;
            }
        }
        ++orders;
        // Stops at the first order that breaks the rules, as thousands more could repeat the same
        // failure.
        if (testing::Test::HasFailure())
            FAIL() << "the rules broke in order " << orders;
    } while (std::next_permutation(reports.begin(), reports.end()));
    // Seven items have 7! = 5040 orders. The cached report stands in the list twice, and
    // next_permutation() does not visit equal arrangements again, which leaves 2520.
    EXPECT_EQ(orders, 5040 / 2) << "7 reports, one of them twice";
}

TEST(Advertising, FlagRulesHoldInRandomRuns)
{
    constexpr AdClient::Connection from[] = { kBanner, kInters };
    // The seed decides the run, so a failure can be repeated from the number in its message, given
    // the same compiler and standard library.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        FlagRules run;
        for (int step = 0; step < 60; ++step) {
            // Draws 3, 4 and 5 all reach the default branch, so about half of the steps deliver a
            // report and each request gets about a sixth.
            switch (std::uniform_int_distribution<int>(0, 5)(random)) {
            case 0:
                run.showBanner();
                break;
            case 1:
                run.hideBanner();
                break;
            case 2:
                run.showInterstitial();
                break;
            default:
                // Connection and report are drawn separately, so mismatched pairs occur too, such
                // as the banner's object reporting an interstitial closed, and these must change
                // nothing.
                run.deliver(from[random() % 2], kAllReports[random() % std::size(kAllReports)]);
                break;
            }
        }
        if (testing::Test::HasFailure())
            FAIL() << "the rules broke with seed " << seed;
    }
}

TEST(Advertising, CyclesOverTheDesktopHouseAds)
{
    using Moment = Advertising::Moment;
    engine::Stage stage(640, 960);
    platform::FakeLog log;
    platform::DesktopAdClient client(log);
    client.setHost(stage.overlay(), 640, 960);
    Advertising ads(client, log, kBannerUnit, kIntersUnit);
    ads.start();
    // Pumps until a call hands over nothing, so the initialisations and the first caching have all
    // been reported before the flags are asserted.
    while (client.deliverCompleted() > 0) {
    }
    ASSERT_TRUE(ads.initOK());
    ASSERT_TRUE(ads.cacheOK());

    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE(entry);
        ads.requestAt(Moment::SlotLoaded);
        client.deliverCompleted();
        ASSERT_NE(client.banner(kBanner), nullptr);
        engine::Node* shown = client.interstitial(kInters);
        ASSERT_NE(shown, nullptr) << "each entry finds an interstitial cached";
        engine::Node* close = shown->find("closeButton");
        ASSERT_NE(close, nullptr);
        // Bounds are local to the button, while tap() takes stage coordinates. A mapped rectangle
        // at 600, 20 that measures 30 by 30 would be tapped at its centre, 615, 35.
        engine::Rect r = close->worldTransform().mapRect(close->localBounds());
        stage.tap({ r.x + r.width / 2, r.y + r.height / 2 });
        // The interstitial is gone as soon as it is tapped, but its closing report still waits for
        // the next pump.
        EXPECT_EQ(client.interstitial(kInters), nullptr);
        // The closing report asks for the next one, whose report follows a pump later.
        client.deliverCompleted();
        client.deliverCompleted();
        ads.requestAt(Moment::ExitYes);
        // Hiding takes effect within the request, without a pump.
        EXPECT_EQ(client.banner(kBanner), nullptr);
    }
    // A refused request would have left a line, so an empty log shows that both entries found
    // everything ready.
    EXPECT_TRUE(log.lines().empty());
}

}
