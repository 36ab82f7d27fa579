#pragma once

#include "platform/AdClient.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orv::platform {

// Records every request with its arguments, in order, and reports only what the test
// pushes with report(); pushed reports reach the listeners from deliverCompleted().
class FakeAdClient : public AdClient {
public:
    struct Request {
        enum class Kind { Initialise, ShowBanner, HideBanner, CacheInterstitial, ShowInterstitial };
        Kind kind { Kind::Initialise };
        Connection connection { 0 };
        std::string unitId;
        BannerSize size { BannerSize::Smart };
        HAlign hAlign { HAlign::Center };
        VAlign vAlign { VAlign::Bottom };
        friend bool operator==(const Request&, const Request&) = default;
    };

    Connection initialise(Listener listener) override;
    void showBanner(Connection c, const std::string& unitId, BannerSize size, HAlign h, VAlign v) override;
    void hideBanner(Connection c) override;
    void cacheInterstitial(Connection c, const std::string& unitId) override;
    void showInterstitial(Connection c) override;
    int deliverCompleted() override;
    bool pending() const override { return !m_queue.empty(); }

    // Queues a report for a connection that initialise() returned.
    void report(Connection c, Report r);
    const std::vector<Request>& requests() const { return m_requests; }
    std::vector<Request> takeRequests() { return std::exchange(m_requests, {}); }
    // The connections in the order they were opened.
    std::vector<Connection> connections() const;

private:
    std::map<Connection, Listener> m_listeners;
    std::deque<std::pair<Connection, Report>> m_queue;
    std::vector<Request> m_requests;
    Connection m_next { 1 };
};

}
