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
    virtual int deliverCompleted() = 0;
};

}
