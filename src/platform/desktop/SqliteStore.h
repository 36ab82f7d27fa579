#pragma once

#include "platform/Stores.h"

#include <map>
#include <string>

namespace orv::platform {

class SqliteStoreProvider;

// One named store of a SqliteStoreProvider. Reads come from memory; set() records the
// change as pending and flush() hands the pending changes to the provider, which
// writes them in one transaction.
class SqliteStore : public Store {
public:
    SqliteStore(SqliteStoreProvider& provider, std::string name, std::map<std::string, std::string> values);

    const std::string& name() const override { return m_name; }
    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    bool flush() override;
    void discard() override;

    bool hasPendingChanges() const { return !m_pending.empty(); }

private:
    SqliteStoreProvider& m_provider;
    std::string m_name;
    std::map<std::string, std::string> m_values;
    std::map<std::string, std::string> m_pending;
    // What each pending key held before its first pending change (none: it was absent).
    std::map<std::string, std::optional<std::string>> m_before;
};

}
