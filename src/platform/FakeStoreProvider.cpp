/*
 * Creates stores on first use and hands itself to each, so their flushes come back here to be
 * recorded and decided by one shared outcome.
 */
#include "platform/FakeStoreProvider.h"

#include <algorithm>

namespace orv::platform {

Store& FakeStoreProvider::open(const std::string& name)
{
    if (std::find(m_opened.begin(), m_opened.end(), name) == m_opened.end())
        m_opened.push_back(name);
    return store(name);
}

FakeStore& FakeStoreProvider::store(const std::string& name)
{
    auto& slot = m_stores[name];
    if (!slot)
        slot = std::make_unique<FakeStore>(*this, name);
    return *slot;
}

bool FakeStoreProvider::isOpen(const std::string& name) const
{
    return std::find(m_opened.begin(), m_opened.end(), name) != m_opened.end();
}

bool FakeStoreProvider::refresh()
{
    bool changed = false;
    // Each store's refresh stands left of the ||, since a true result on that side would skip the
    // call for the stores after it.
    for (auto& [name, store] : m_stores)
        changed = store->refresh() || changed;
    return changed;
}

void FakeStoreProvider::restart()
{
    for (auto& [name, store] : m_stores)
        store->restart();
}

bool FakeStoreProvider::recordFlush(const std::string& name)
{
    bool ok = m_outcome == FlushOutcome::Succeed;
    // Failed attempts are listed too.
    m_flushes.push_back({ name, ok });
    return ok;
}

}
