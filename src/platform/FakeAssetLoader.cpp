/*
 * Queues loads and settles them later, oldest first. A forced failure is fixed when the load
 * starts, but the factory is looked up only at delivery, so one registered in between still
 * counts.
 */
#include "platform/FakeAssetLoader.h"

#include "platform/Services.h"

#include <algorithm>
#include <utility>

namespace orv::platform {

AssetLoader::Ticket FakeAssetLoader::load(const std::string& path, Completion completion)
{
    Ticket ticket = m_next++;
    m_requested.push_back(path);
    Load l;
    l.ticket = ticket;
    l.path = path;
    l.fails = std::exchange(m_failNext, false);
    l.completion = std::move(completion);
    m_loads.push_back(std::move(l));
    return ticket;
}

void FakeAssetLoader::cancel(Ticket ticket)
{
    std::erase_if(m_loads, [ticket](const Load& l) { return l.ticket == ticket; });
}

int FakeAssetLoader::deliverCompleted()
{
    if (m_delivery == Delivery::Manual)
        return 0;
    int delivered = 0;
    // Bounded by the count at entry, so loads started by completions wait for the next pump.
    for (std::size_t n = m_loads.size(); n > 0 && completeNext(); --n)
        ++delivered;
    return delivered;
}

int FakeAssetLoader::finishAll() { return completeAll(); }

bool FakeAssetLoader::completeNext()
{
    if (m_loads.empty())
        return false;
    // Off the queue before its completion runs, since that may start or cancel loads.
    Load load = std::move(m_loads.front());
    m_loads.pop_front();
    deliver(std::move(load));
    return true;
}

int FakeAssetLoader::completeAll()
{
    int delivered = 0;
    while (completeNext())
        ++delivered;
    return delivered;
}

void FakeAssetLoader::deliver(Load load)
{
    std::unique_ptr<engine::Node> node;
    auto factory = m_factories.find(load.path);
    if (!load.fails && factory != m_factories.end() && factory->second)
        node = factory->second();
    // Covers a forced failure, no usable factory and a factory that returns null; the completion
    // still runs, with null.
    if (!node && m_log)
        m_log->line("asset " + load.path + ": could not be loaded");
    if (load.completion)
        load.completion(std::move(node));
}

}
