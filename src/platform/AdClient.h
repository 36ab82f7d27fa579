#pragma once

#include <functional>
#include <string>

namespace orv::platform {

// One connection to the advertising service (the app keeps two: banner and
// interstitial). Requests never wait; the service reports back later through the
// listener, on the app thread, from deliverCompleted().
class AdClient {
public:
    enum class Report {
        InitSucceeded,
        InitFailed,
        BannerShown,
        BannerFailed,
        BannerOpened,
        BannerClosed,
        LeftApplication,
        InterstitialCached,
        InterstitialCacheFailed,
        InterstitialShown,
        InterstitialFailed,
        InterstitialOpened,
        InterstitialClosed,
    };
    enum class BannerSize { Smart };
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    using Listener = std::function<void(Report)>;
    using Connection = int;

    virtual ~AdClient() = default;
    // Opens a connection whose reports go to the listener.
    virtual Connection initialise(Listener listener) = 0;
    virtual void showBanner(Connection c, const std::string& unitId, BannerSize size, HAlign h, VAlign v) = 0;
    virtual void hideBanner(Connection c) = 0;
    virtual void cacheInterstitial(Connection c, const std::string& unitId) = 0;
    virtual void showInterstitial(Connection c) = 0;
    // Calls the listeners with every report that has arrived, oldest first; reports
    // that a listener's own requests cause wait for the next call. Returns how many.
    virtual int deliverCompleted() = 0;
    // Whether reports are waiting, so an idle loop knows to keep pumping.
    virtual bool pending() const = 0;
};

}
