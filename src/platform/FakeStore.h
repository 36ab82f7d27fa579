#pragma once

#include "platform/Stores.h"

#include <map>
#include <optional>
#include <string>

namespace orv::platform {

// One in-memory store of a FakeStoreProvider. It keeps what this run sees apart from
// what a flush made durable, so a test can end a "run" and see only flushed values.
class FakeStore : public Store {
public:
    // What a store needs of its provider: whether a flush of that store may succeed (the
    // provider records it).
    class Flushes {
    public:
        virtual bool recordFlush(const std::string& name) = 0;

    protected:
        ~Flushes() = default;
    };

    FakeStore(Flushes& provider, std::string name);

    const std::string& name() const override { return m_name; }
    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    bool flush() override;
    bool changedElsewhere() const override { return m_changedElsewhere; }
    void discard() override { m_values = m_known; }

    // The value a new run would read.
    std::optional<std::string> durable(const std::string& key) const;
    bool hasPendingChanges() const { return m_values != m_known; }
    // Puts durable content in place, as if an earlier run had saved it.
    void preload(const std::string& key, const std::string& value);
    // Another process writes the value: this run sees it only by reading again (refresh)
    // and is refused a flush of that key until then.
    void writeElsewhere(const std::string& key, const std::string& value) { m_durable[key] = value; }
    // Reads what the disk holds when nothing is pending; whether that changed anything.
    bool refresh();
    // Forgets unflushed changes, as ending the process would.
    void restart() { m_values = m_known = m_durable; }

private:
    Flushes& m_provider;
    std::string m_name;
    std::map<std::string, std::string> m_values;
    std::map<std::string, std::string> m_durable;
    // The disk as this run last read or wrote it.
    std::map<std::string, std::string> m_known;
    bool m_changedElsewhere { false };
};

}
