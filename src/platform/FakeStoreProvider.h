#pragma once

#include "platform/FakeStore.h"
#include "platform/Stores.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::platform {

// In-memory named stores that record their flushes and can be told to fail them.
class FakeStoreProvider : public StoreProvider, public FakeStore::Flushes {
public:
    enum class FlushOutcome { Succeed, Fail };
    struct Flush {
        std::string store;
        bool written { false };
        friend bool operator==(const Flush&, const Flush&) = default;
    };

    Store& open(const std::string& name) override;
    SaveAccess saveAccess() const override { return m_access; }
    bool refresh() override;
    bool startedAfresh() const override { return m_startedAfresh; }
    void setStartedAfresh(bool afresh) { m_startedAfresh = afresh; }
    // What saveAccess() reports; flushes follow setFlushOutcome() whatever it says.
    void setSaveAccess(SaveAccess access) { m_access = access; }

    // The store of that name, created when missing (for preloading and inspection).
    FakeStore& store(const std::string& name);
    bool isOpen(const std::string& name) const;
    // Names in the order they were first opened through open().
    const std::vector<std::string>& opened() const { return m_opened; }

    void setFlushOutcome(FlushOutcome outcome) { m_outcome = outcome; }
    const std::vector<Flush>& flushes() const { return m_flushes; }
    std::vector<Flush> takeFlushes() { return std::exchange(m_flushes, {}); }
    // Ends a "run": every store forgets what was not flushed. References stay valid.
    void restart();

    // Called by FakeStore::flush; whether the flush may succeed.
    bool recordFlush(const std::string& name) override;

private:
    std::map<std::string, std::unique_ptr<FakeStore>> m_stores;
    std::vector<std::string> m_opened;
    std::vector<Flush> m_flushes;
    FlushOutcome m_outcome { FlushOutcome::Succeed };
    SaveAccess m_access { SaveAccess::Available };
    bool m_startedAfresh { false };
};

}
