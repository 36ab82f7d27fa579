/*
 * Drives DesktopAdClient on a real stage and checks the ads it puts on the overlay and the reports
 * it sends. Calls such as showBanner change the node tree at once, but their reports wait in a
 * queue until deliverCompleted runs, so a test acts, looks at the overlay, then pumps and
 * compares. AdFixture ties stage, log, browser and client together and notes which connection each
 * report came to. Tests that need a missing host, a listener of their own or a client that goes
 * away early build the parts by hand.
 */
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "platform/FakeBrowser.h"
#include "platform/FakeLog.h"
#include "platform/desktop/DesktopAdClient.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::platform;
using Report = AdClient::Report;
using H = AdClient::HAlign;
using V = AdClient::VAlign;

namespace {

const std::string kUnit = "ca-app-pub-0000000000000000/0000000000";

struct Heard {
    AdClient::Connection connection;
    Report report;
    friend bool operator==(const Heard&, const Heard&) = default;
};

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in Heard's namespace. The report is shown as its number.
void PrintTo(const Heard& h, std::ostream* os) { *os << "{" << h.connection << ", " << int(h.report) << "}"; }

// An ad client over a real stage, recording every report it delivers.
struct AdFixture {
    // Members are built in the order they are declared: stage, log, browser, then ads, which is
    // given the log and the browser. Declaring ads above them would hand it objects that do not
    // exist yet and let it outlive them at the end.
    explicit AdFixture(DesktopAdClient::Look look = {}, double width = 640, double height = 960)
        : stage(width, height)
        , ads(log, &browser, std::move(look))
    {
        ads.setHost(stage.overlay(), width, height);
    }
    AdClient::Connection connect()
    {
        // The connection's number is not known until initialise returns, so the listener keeps its
        // index in connections instead: 0 for the first connect, 1 for the second. This holds
        // because no report is delivered inside initialise; one that came then would read past the
        // end of the vector.
        AdClient::Connection c = ads.initialise([this, slot = connections.size()](Report r) { heard.push_back({ connections[slot], r }); });
        connections.push_back(c);
        return c;
    }
    // Hands back what this round delivered and leaves heard empty, so each comparison covers only
    // the reports since the last pump.
    std::vector<Heard> pump()
    {
        ads.deliverCompleted();
        return std::exchange(heard, {});
    }
    static engine::Rect worldRect(const engine::Node& n) { return n.worldTransform().mapRect(n.localBounds()); }

    engine::Stage stage;
    FakeLog log;
    FakeBrowser browser;
    DesktopAdClient ads;
    std::vector<AdClient::Connection> connections;
    std::vector<Heard> heard;
};

}

TEST(DesktopAdClient, ReportsArriveOnlyWhenPumpedAndInOrder)
{
    AdFixture f;
    auto banner = f.connect();
    auto inters = f.connect();
    f.ads.cacheInterstitial(inters, kUnit);
    f.ads.showBanner(banner, kUnit, AdClient::BannerSize::Smart, H::Center, V::Bottom);
    f.ads.showInterstitial(inters);
    EXPECT_TRUE(f.heard.empty());
    EXPECT_TRUE(f.ads.pending());
    // One queue serves both connections: reports come in the order of the calls, not grouped by
    // connection.
    EXPECT_EQ(f.pump(), (std::vector<Heard> {
                            { banner, Report::InitSucceeded },
                            { inters, Report::InitSucceeded },
                            { inters, Report::InterstitialCached },
                            { banner, Report::BannerShown },
                            { inters, Report::InterstitialShown },
                        }));
    EXPECT_FALSE(f.ads.pending());
    EXPECT_EQ(f.ads.deliverCompleted(), 0);
}

TEST(DesktopAdClient, BannerStripSitsWhereItIsAligned)
{
    struct Case {
        double width, height;
        H h;
        V v;
        engine::Rect expected;
    };
    // The strip is 640 by 100. On an 800 by 1000 host, centre gives x = (800 - 640) / 2 = 80 and
    // right gives 800 - 640 = 160; bottom gives y = 1000 - 100 = 900 and middle (1000 - 100) / 2 =
    // 450.
    const Case cases[] = {
        { 640, 960, H::Center, V::Bottom, { 0, 860, 640, 100 } },
        { 800, 1000, H::Center, V::Bottom, { 80, 900, 640, 100 } },
        { 800, 1000, H::Left, V::Top, { 0, 0, 640, 100 } },
        { 800, 1000, H::Right, V::Middle, { 160, 450, 640, 100 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " h" << int(c.h) << " v" << int(c.v));
        AdFixture f({}, c.width, c.height);
        // Takes index 0, so the banner's index 1 shows that it went above what was already there.
        f.stage.overlay().add<engine::Node>("popup");
        auto banner = f.connect();
        f.ads.showBanner(banner, kUnit, AdClient::BannerSize::Smart, c.h, c.v);
        engine::Node* strip = f.ads.banner(banner);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->parent(), &f.stage.overlay());
        EXPECT_EQ(f.stage.overlay().indexOf(*strip), 1) << "added on top";
        EXPECT_EQ(AdFixture::worldRect(*strip->child("background")), c.expected);
        EXPECT_EQ(f.stage.nodeAt({ c.expected.x + 320, c.expected.y + 50 })->name(), "background");
        auto* title = dynamic_cast<engine::TextField*>(strip->find("title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Orvandel \u2014 forge your hero");

        // Asking again moves the one banner rather than adding a second.
        f.ads.showBanner(banner, kUnit, AdClient::BannerSize::Smart, H::Left, V::Top);
        EXPECT_EQ(f.stage.overlay().childCount(), 2u);
        // The pointer from before the second showBanner is still used here, which works because
        // the same node was moved, not replaced.
        EXPECT_EQ(strip->y(), 0);
        f.ads.hideBanner(banner);
        EXPECT_EQ(f.ads.banner(banner), nullptr);
        EXPECT_EQ(f.stage.overlay().childCount(), 1u);
        // Hiding a banner that is not up does nothing, and neither hide sends a report.
        f.ads.hideBanner(banner);
        EXPECT_EQ(f.pump(), (std::vector<Heard> { { banner, Report::InitSucceeded }, { banner, Report::BannerShown }, { banner, Report::BannerShown } }));
    }
}

TEST(DesktopAdClient, TheBannersStripIsKeptOnceAskedForSoNothingIsFittedAnew)
{
    AdFixture f;
    f.ads.onBannerStrip = [&f](double height) { f.stage.setBottomStrip(height); };
    auto banner = f.connect();
    f.ads.showBanner(banner, kUnit, AdClient::BannerSize::Smart, H::Center, V::Bottom);
    EXPECT_EQ(f.stage.bottomStrip(), DesktopAdClient::kBannerHeight);
    // Taken with the strip already reserved. The same scale and offset after a hide and a show
    // mean the scene did not shift.
    engine::Affine fitted = f.stage.fitTransform();
    f.ads.hideBanner(banner);
    EXPECT_EQ(f.stage.bottomStrip(), DesktopAdClient::kBannerHeight) << "kept for the next banner";
    f.ads.showBanner(banner, kUnit, AdClient::BannerSize::Smart, H::Center, V::Bottom);
    EXPECT_EQ(f.stage.fitTransform().a, fitted.a);
    EXPECT_EQ(f.stage.fitTransform().ty, fitted.ty);
}

TEST(DesktopAdClient, BannerFailsWithoutAPlaceOrAUnit)
{
    FakeLog log;
    DesktopAdClient ads(log);
    std::vector<Report> heard;
    auto c = ads.initialise([&](Report r) { heard.push_back(r); });
    ads.showBanner(c, kUnit, AdClient::BannerSize::Smart, H::Center, V::Bottom);
    {
        engine::Node host;
        ads.setHost(host, 640, 960);
        // The host is alive here, so the empty unit alone makes this one fail.
        ads.showBanner(c, "", AdClient::BannerSize::Smart, H::Center, V::Bottom);
        EXPECT_EQ(host.childCount(), 0u);
    }
    // The host is gone: nothing is added to a dead node.
    ads.showBanner(c, kUnit, AdClient::BannerSize::Smart, H::Center, V::Bottom);
    // No listener belongs to 99, so this failure is logged but reported to nobody: four log lines
    // against three BannerFailed reports.
    ads.showBanner(99, kUnit, AdClient::BannerSize::Smart, H::Center, V::Bottom);
    ads.deliverCompleted();
    EXPECT_EQ(heard, (std::vector<Report> { Report::InitSucceeded, Report::BannerFailed, Report::BannerFailed, Report::BannerFailed }));
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST(DesktopAdClient, InterstitialCycle)
{
    AdFixture f;
    auto inters = f.connect();
    f.ads.showInterstitial(inters);
    f.ads.cacheInterstitial(inters, kUnit);
    EXPECT_EQ(f.pump(), (std::vector<Heard> { { inters, Report::InitSucceeded }, { inters, Report::InterstitialFailed }, { inters, Report::InterstitialCached } }));

    f.stage.overlay().add<engine::Node>("popup");
    f.ads.showInterstitial(inters);
    engine::Node* ad = f.ads.interstitial(inters);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(f.stage.overlay().indexOf(*ad), 1);
    EXPECT_EQ(AdFixture::worldRect(*ad), (engine::Rect { 0, 0, 640, 960 }));
    // A second show while the ad is up fails and leaves the first in place.
    f.ads.showInterstitial(inters);
    EXPECT_EQ(f.pump(), (std::vector<Heard> { { inters, Report::InterstitialShown }, { inters, Report::InterstitialFailed } }));

    // A tap beside the card and the close button leaves it up.
    f.stage.tap({ 10, 900 });
    EXPECT_NE(f.ads.interstitial(inters), nullptr);
    engine::Node* close = ad->find("closeButton");
    ASSERT_NE(close, nullptr);
    // Copied now because the tap on its centre removes the ad, after which ad and close must not
    // be used.
    engine::Rect r = AdFixture::worldRect(*close);
    EXPECT_GE(r.width, 44);
    EXPECT_LE(r.right(), 640);
    EXPECT_GE(r.y, 0);

    f.stage.tap({ r.x + r.width / 2, r.y + r.height / 2 });
    EXPECT_EQ(f.ads.interstitial(inters), nullptr);
    EXPECT_EQ(f.stage.overlay().childCount(), 1u);
    std::vector<Heard> closed = f.pump();
    EXPECT_EQ(closed, (std::vector<Heard> { { inters, Report::InterstitialClosed } }));

    // Showing used it up.
    f.ads.showInterstitial(inters);
    f.ads.cacheInterstitial(inters, kUnit);
    f.ads.showInterstitial(inters);
    EXPECT_EQ(f.pump(), (std::vector<Heard> { { inters, Report::InterstitialFailed }, { inters, Report::InterstitialCached }, { inters, Report::InterstitialShown } }));
    // Escape closes it as its close button does.
    f.stage.key({ engine::Key::Escape, engine::ModNone });
    EXPECT_EQ(f.ads.interstitial(inters), nullptr);
    EXPECT_EQ(f.pump(), (std::vector<Heard> { { inters, Report::InterstitialClosed } }));
}

TEST(DesktopAdClient, ReportsCausedByAListenerWaitForTheNextPump)
{
    FakeLog log;
    engine::Stage stage(640, 960);
    DesktopAdClient ads(log);
    ads.setHost(stage.overlay(), 640, 960);
    std::vector<Report> heard;
    // Declared before the lambda, which captures it by reference. The listener first runs in
    // deliverCompleted, after the result of initialise has been stored, so it passes on the real
    // number and not 0.
    AdClient::Connection c = 0;
    c = ads.initialise([&](Report r) {
        heard.push_back(r);
        if (r == Report::InitSucceeded)
            ads.cacheInterstitial(c, kUnit);
    });
    EXPECT_EQ(ads.deliverCompleted(), 1);
    EXPECT_EQ(heard, std::vector<Report> { Report::InitSucceeded });
    EXPECT_EQ(ads.deliverCompleted(), 1);
    EXPECT_EQ(heard, (std::vector<Report> { Report::InitSucceeded, Report::InterstitialCached }));
}

TEST(DesktopAdClient, TapOnAnAdOpensTheClickAddress)
{
    DesktopAdClient::Look look;
    look.clickAddress = "https://play.google.com/store/apps/details?id=app.orvandel";
    AdFixture f(look);
    auto banner = f.connect();
    f.ads.showBanner(banner, kUnit, AdClient::BannerSize::Smart, H::Center, V::Bottom);
    f.pump();
    // The strip covers y 860 to 960 on this stage, so the tap lands in its middle.
    f.stage.tap({ 320, 910 });
    EXPECT_EQ(f.browser.opened(), std::vector<std::string> { look.clickAddress });
    EXPECT_EQ(f.pump(), (std::vector<Heard> { { banner, Report::BannerOpened }, { banner, Report::LeftApplication } }));

    // Without a click address an ad still takes its taps, and they lead nowhere.
    AdFixture plain;
    auto other = plain.connect();
    plain.ads.showBanner(other, kUnit, AdClient::BannerSize::Smart, H::Center, V::Bottom);
    plain.pump();
    // Turns true if the tap gets past the ad to the stage's own handler.
    bool under = false;
    plain.stage.onTap([&](engine::TapEvent&) { under = true; });
    plain.stage.tap({ 320, 910 });
    EXPECT_FALSE(under);
    EXPECT_TRUE(plain.browser.opened().empty());
    EXPECT_TRUE(plain.pump().empty());
}

TEST(DesktopAdClient, GoingAwayTakesItsAdsOffTheHost)
{
    engine::Stage stage(640, 960);
    FakeLog log;
    {
        // The client ends before the stage does, so the overlay still exists when both ads are
        // taken off it.
        DesktopAdClient ads(log);
        ads.setHost(stage.overlay(), 640, 960);
        auto c = ads.initialise({});
        ads.showBanner(c, kUnit, AdClient::BannerSize::Smart, H::Center, V::Bottom);
        ads.cacheInterstitial(c, kUnit);
        ads.showInterstitial(c);
        EXPECT_EQ(stage.overlay().childCount(), 2u);
    }
    EXPECT_EQ(stage.overlay().childCount(), 0u);
}
