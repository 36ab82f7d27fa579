/*
 * Checks that restart brings open stores back to their last successful flush, with set values
 * visible until then.
 */
#include "platform/FakeStoreProvider.h"

#include <gtest/gtest.h>

using namespace orv::platform;
using Flush = FakeStoreProvider::Flush;

TEST(FakeStoreProvider, ARestartKeepsOnlyWhatAFlushWrote)
{
    FakeStoreProvider stores;
    stores.store("slotMagoF3").preload("savedScore", "Bob,magoF");
    Store& flushed = stores.open("slotMagoF3");
    Store& unflushed = stores.open("slotMagoF4");
    EXPECT_EQ(flushed.get("savedScore"), "Bob,magoF");

    flushed.set("savedScore", "Ana,magoF");
    EXPECT_TRUE(flushed.flush());
    unflushed.set("savedScore", "Eve,magoF");
    // Zed is set and its flush fails, so the restart goes back past it to Ana, the last flushed
    // value, not to the preloaded Bob.
    stores.setFlushOutcome(FakeStoreProvider::FlushOutcome::Fail);
    flushed.set("savedScore", "Zed,magoF");
    EXPECT_FALSE(flushed.flush());
    EXPECT_EQ(flushed.get("savedScore"), "Zed,magoF") << "this run still sees the change";

    // The references from open stay usable across the restart.
    stores.restart();
    EXPECT_EQ(flushed.get("savedScore"), "Ana,magoF");
    EXPECT_EQ(unflushed.get("savedScore"), std::nullopt);
    EXPECT_EQ(stores.flushes(), (std::vector<Flush> { { "slotMagoF3", true }, { "slotMagoF3", false } }));
    EXPECT_EQ(stores.opened(), (std::vector<std::string> { "slotMagoF3", "slotMagoF4" }));
}
