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
    bool ok = m_provider.recordFlush(m_name);
    if (ok)
        m_durable = m_values;
    return ok;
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
}

}
