/*
 * Models a saved key-value store with three maps: the values this run works on, the disk, and the
 * disk as this run last knew it. Setting a value touches only the first, and a flush compares all
 * three to find this run's changes and any conflict with them. The provider is asked first and can
 * fail any flush.
 */
#include "platform/FakeStore.h"

namespace orv::platform {

FakeStore::FakeStore(Flushes& provider, std::string name)
    : m_provider(provider)
    , m_name(std::move(name))
{
}

std::optional<std::string> FakeStore::get(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? std::nullopt : std::optional(it->second);
}

void FakeStore::set(const std::string& key, const std::string& value)
{
    m_values[key] = value;
}

bool FakeStore::flush()
{
    m_changedElsewhere = false;
    bool ok = m_provider.recordFlush(m_name);
    // Pending values stay in place, so a later flush can try them again.
    if (!ok)
        return false;
    auto find = [](const std::map<std::string, std::string>& map, const std::string& key) {
        auto it = map.find(key);
        return it == map.end() ? std::nullopt : std::optional(it->second);
    };
    std::map<std::string, std::string> written = m_known;
    for (const auto& [key, value] : m_values) {
        if (find(m_known, key) == value)
            continue;
        // With 1 known, 2 set here and 3 on disk, the flush is refused, every pending change is
        // dropped and the key then reads 3.
        if (find(m_durable, key) != find(m_known, key)) {
            m_changedElsewhere = true;
            m_values = m_known = m_durable;
            return false;
        }
        written[key] = value;
    }
    for (const auto& [key, value] : written)
        m_durable[key] = value;
    m_known = m_durable;
    m_values = m_known;
    return true;
}

bool FakeStore::refresh()
{
    if (hasPendingChanges() || m_known == m_durable)
        return false;
    m_values = m_known = m_durable;
    return true;
}

std::optional<std::string> FakeStore::durable(const std::string& key) const
{
    auto it = m_durable.find(key);
    return it == m_durable.end() ? std::nullopt : std::optional(it->second);
}

void FakeStore::preload(const std::string& key, const std::string& value)
{
    m_values[key] = value;
    m_durable[key] = value;
    m_known[key] = value;
}

}
