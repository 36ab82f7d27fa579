#pragma once

#include "platform/AssetLoader.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::platform {

class Log;

// Serves trees built by factories registered per path; any other path fails, as a
// missing file does. No completion runs inside load(): they wait until the test
// delivers them, oldest first. With Delivery::Manual, deliverCompleted() treats every
// load as still running, so a test that pumps the loop can hold loads back and release
// them with completeNext() or completeAll().
class FakeAssetLoader : public AssetLoader {
public:
    using Factory = std::function<std::unique_ptr<engine::Node>()>;
    enum class Delivery { OnPump, Manual };

    explicit FakeAssetLoader(Log* log = nullptr) : m_log(log) { }

    Ticket load(const std::string& path, Completion completion) override;
    void cancel(Ticket ticket) override;
    int deliverCompleted() override;
    bool pending() const override { return !m_loads.empty(); }
    int finishAll() override;

    void provide(const std::string& path, Factory factory) { m_factories[path] = std::move(factory); }
    void setDelivery(Delivery d) { m_delivery = d; }
    // The next load started fails, whatever its path.
    void failNext() { m_failNext = true; }
    // Delivers the oldest load; false when none waits.
    bool completeNext();
    // Delivers until none waits, including loads that the completions start.
    int completeAll();
    // Every path asked for, in order, cancelled ones included.
    const std::vector<std::string>& requested() const { return m_requested; }

private:
    struct Load {
        Ticket ticket { 0 };
        std::string path;
        bool fails { false };
        Completion completion;
    };
    void deliver(Load load);

    Log* m_log { nullptr };
    std::map<std::string, Factory> m_factories;
    std::deque<Load> m_loads;
    std::vector<std::string> m_requested;
    Delivery m_delivery { Delivery::OnPump };
    bool m_failNext { false };
    Ticket m_next { 1 };
};

}
