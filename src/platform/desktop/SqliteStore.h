#pragma once

#include "platform/Stores.h"

#include <map>
#include <optional>
#include <string>

namespace orv::platform {

// One named store of a SqliteStoreProvider. Reads come from memory; set() records the
// change as pending and flush() hands the pending changes to its writer (the provider),
// which writes them in one transaction.
class SqliteStore : public Store {
public:
    // What a store needs of its provider.
    class Writer {
    public:
        enum class Outcome { Written, Failed, ChangedElsewhere };
        // Whether flushes can reach the file in this run.
        virtual bool durable() const = 0;
        // Writes changes of one store in one transaction, if each key still holds what
        // `expected` says (none: absent). Nothing of it is written unless Written; when
        // ChangedElsewhere, `now` is what the store holds on disk.
        virtual Outcome write(const std::string& store, const std::map<std::string, std::string>& changes,
            const std::map<std::string, std::optional<std::string>>& expected, std::map<std::string, std::string>& now)
            = 0;

    protected:
        ~Writer() = default;
    };

    SqliteStore(Writer& writer, std::string name, std::map<std::string, std::string> values);

    const std::string& name() const override { return m_name; }
    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    bool flush() override;
    bool changedElsewhere() const override { return m_changedElsewhere; }
    void discard() override;

    bool hasPendingChanges() const { return !m_pending.empty(); }
    // What the disk holds now, read by the provider (only without pending changes);
    // whether it differs from what the store held.
    bool reread(std::map<std::string, std::string> values);

private:
    Writer& m_provider;
    std::string m_name;
    std::map<std::string, std::string> m_values;
    std::map<std::string, std::string> m_pending;
    // What each pending key held before its first pending change (none: it was absent).
    std::map<std::string, std::optional<std::string>> m_before;
    bool m_changedElsewhere { false };
};

}
