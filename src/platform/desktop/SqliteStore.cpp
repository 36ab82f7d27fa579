/*
 * Keeps a store's values in memory, where set() changes them at once and notes each new value
 * beside the one it replaced, so that flush() can have the writer compare and save them, and
 * discard() can undo them.
 */
#include "platform/desktop/SqliteStore.h"

namespace orv::platform {

SqliteStore::SqliteStore(Writer& provider, std::string name, std::map<std::string, std::string> values)
    : m_provider(provider)
    , m_name(std::move(name))
    , m_values(std::move(values))
{
}

std::optional<std::string> SqliteStore::get(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? std::nullopt : std::optional(it->second);
}

void SqliteStore::set(const std::string& key, const std::string& value)
{
    // Only the first pending change notes the old value: with "a" held, setting "b" then "c" keeps
    // "a" for flush() to expect and discard() to restore.
    if (!m_pending.contains(key))
        m_before[key] = get(key);
    m_values[key] = value;
    m_pending[key] = value;
}

bool SqliteStore::flush()
{
    m_changedElsewhere = false;
    if (m_pending.empty())
        return m_provider.durable();
    std::map<std::string, std::string> now;
    switch (m_provider.write(m_name, m_pending, m_before, now)) {
    case Writer::Outcome::Written:
        m_pending.clear();
        m_before.clear();
        return true;
    case Writer::Outcome::ChangedElsewhere:
        m_changedElsewhere = true;
        m_values = std::move(now);
        m_pending.clear();
        m_before.clear();
        return false;
    // Pending changes and their old values stay, so a later flush() offers them again.
    case Writer::Outcome::Failed:
        break;
    }
    return false;
}

bool SqliteStore::reread(std::map<std::string, std::string> values)
{
    // Replacing the values under pending changes would hide those edits from get().
    if (!m_pending.empty() || values == m_values)
        return false;
    m_values = std::move(values);
    return true;
}

void SqliteStore::discard()
{
    for (auto& [key, old] : m_before) {
        if (old)
            m_values[key] = *old;
        else
            m_values.erase(key);
    }
    m_before.clear();
    m_pending.clear();
}

}
