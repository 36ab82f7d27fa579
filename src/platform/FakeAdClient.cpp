/*
 * Stands in for the advertising service by logging requests and holding a queue of reports.
 * Requests never cause a report; a test pushes one with report(), and deliverCompleted() hands it
 * to the listener stored under its connection.
 */
#include "platform/FakeAdClient.h"

#include <stdexcept>

namespace orv::platform {

namespace {

FakeAdClient::Request request(FakeAdClient::Request::Kind kind, AdClient::Connection c, const std::string& unitId = {})
{
    FakeAdClient::Request r;
    r.kind = kind;
    r.connection = c;
    r.unitId = unitId;
    return r;
}

}

AdClient::Connection FakeAdClient::initialise(Listener listener)
{
    Connection c = m_next++;
    m_listeners[c] = std::move(listener);
    m_requests.push_back(request(Request::Kind::Initialise, c));
    return c;
}

void FakeAdClient::showBanner(Connection c, const std::string& unitId, BannerSize size, HAlign h, VAlign v)
{
    m_requests.push_back({ Request::Kind::ShowBanner, c, unitId, size, h, v });
}

void FakeAdClient::hideBanner(Connection c)
{
    m_requests.push_back(request(Request::Kind::HideBanner, c));
}

void FakeAdClient::cacheInterstitial(Connection c, const std::string& unitId)
{
    m_requests.push_back(request(Request::Kind::CacheInterstitial, c, unitId));
}

void FakeAdClient::showInterstitial(Connection c)
{
    m_requests.push_back(request(Request::Kind::ShowInterstitial, c));
}

void FakeAdClient::report(Connection c, Report r)
{
    if (!m_listeners.contains(c))
        throw std::invalid_argument("FakeAdClient::report: no such connection " + std::to_string(c));
    m_queue.emplace_back(c, r);
}

int FakeAdClient::deliverCompleted()
{
    int delivered = 0;
    // The size is read once, so reports a listener queues wait for the next call; the empty test
    // covers a listener that itself calls deliverCompleted().
    for (std::size_t n = m_queue.size(); n > 0 && !m_queue.empty(); --n) {
        auto [c, r] = m_queue.front();
        m_queue.pop_front();
        // A report for an empty listener is dropped but still counted.
        if (auto& listener = m_listeners[c])
            listener(r);
        ++delivered;
    }
    return delivered;
}

std::vector<AdClient::Connection> FakeAdClient::connections() const
{
    std::vector<Connection> result;
    // Numbers rise with each initialise(), so the map's key order is the opening order.
    for (const auto& [c, listener] : m_listeners)
        result.push_back(c);
    return result;
}

}
