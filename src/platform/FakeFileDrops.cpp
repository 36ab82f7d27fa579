/*
 * Drops and finished readings share one queue of bound callbacks, so both come out in the order
 * they went in. A reading's result is fixed when it is asked for; only its delivery waits for
 * deliverCompleted().
 */
#include "platform/FakeFileDrops.h"

namespace orv::platform {

FakeFileDrops::FakeFileDrops(Reader reader)
    : m_reader(std::move(reader))
{
}

void FakeFileDrops::readPngText(const std::string& path, const std::string& keyword, TextCompletion completion)
{
    m_reads.push_back(path);
    TextReading reading = m_reader ? m_reader(path, keyword) : TextReading {};
    m_waiting.push_back([reading = std::move(reading), completion = std::move(completion)] {
        if (completion)
            completion(reading);
    });
}

void FakeFileDrops::drop(std::vector<std::string> paths)
{
    // The listener is looked up at delivery, so one set after the drop still hears it.
    m_waiting.push_back([this, paths = std::move(paths)] {
        if (m_listener)
            m_listener(paths);
    });
}

int FakeFileDrops::deliverCompleted()
{
    // What the deliveries ask for waits for the next pump.
    int delivered = 0;
    for (std::size_t count = m_waiting.size(); count > 0; --count) {
        auto next = std::move(m_waiting.front());
        m_waiting.pop_front();
        next();
        ++delivered;
    }
    return delivered;
}

}
