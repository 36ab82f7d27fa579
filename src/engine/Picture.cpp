/*
 * Gives each picture an id from a process-wide atomic counter, and tests the cheap bounds before
 * asking the coverage backend.
 */
#include "engine/Picture.h"

#include "engine/Backend.h"

#include <atomic>

namespace orv::engine {

namespace {
std::atomic<std::uint64_t> g_nextPictureId { 1 };
}

Picture::Picture()
    : m_id(g_nextPictureId.fetch_add(1, std::memory_order_relaxed))
{
}

bool Picture::covers(Point local) const
{
    if (!bounds().contains(local))
        return false;
    if (auto* tester = backend().coverage)
        return tester->covers(*this, local);
    return true;
}

}
