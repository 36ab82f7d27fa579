/*
 * Pins down the fake loader that other tests can use in place of real asset loading. A fixture
 * registers three paths, and its completions record what arrives. One test queues loads that
 * succeed, fail or are cancelled and delivers them in one pump; the other switches to manual
 * delivery, where loads wait for completeNext() or completeAll().
 */
#include "engine/Node.h"
#include "platform/FakeAssetLoader.h"
#include "platform/FakeLog.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::platform;

namespace {

struct LoaderFixture {
    LoaderFixture()
        : loader(&log)
    {
        for (const char* path : { "itens/magoF/pele", "itens/magoF/pele_T", "itens/cenario" })
            loader.provide(path, [path] { return std::make_unique<engine::Node>(path); });
    }
    AssetLoader::Completion record()
    {
        return [this](std::unique_ptr<engine::Node> node) {
            // The name is read before the move empties the pointer. Nulls are stored too, so both
            // vectors share their indices.
            heard.push_back(node ? node->name() : "null");
            nodes.push_back(std::move(node));
        };
    }
    // Must stay declared before the loader, which is given its address on construction and is
    // destroyed first.
    FakeLog log;
    FakeAssetLoader loader;
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<engine::Node>> nodes;
};

}

TEST(FakeAssetLoader, DeliversFreshInstancesInStartOrderWhenPumped)
{
    LoaderFixture f;
    f.loader.load("itens/magoF/pele", f.record());
    f.loader.load("itens/nowhere", f.record());
    // Applies to the load that follows: itens/cenario is registered, yet arrives as null.
    f.loader.failNext();
    f.loader.load("itens/cenario", f.record());
    auto cancelled = f.loader.load("itens/magoF/pele_T", f.record());
    f.loader.load("itens/magoF/pele", f.record());
    f.loader.cancel(cancelled);
    EXPECT_TRUE(f.heard.empty()) << "nothing arrives inside load()";

    // Five loads less the cancelled one; the unknown path and the forced failure still complete,
    // with null.
    EXPECT_EQ(f.loader.deliverCompleted(), 4);
    EXPECT_EQ(f.heard, (std::vector<std::string> { "itens/magoF/pele", "null", "null", "itens/magoF/pele" }));
    EXPECT_NE(f.nodes[0].get(), f.nodes[3].get());
    EXPECT_EQ(f.log.lines().size(), 2u);
    EXPECT_FALSE(f.loader.pending());
    EXPECT_EQ(f.loader.requested(), (std::vector<std::string> { "itens/magoF/pele", "itens/nowhere", "itens/cenario", "itens/magoF/pele_T", "itens/magoF/pele" }));
}

TEST(FakeAssetLoader, ManualDeliveryHoldsLoadsUntilReleased)
{
    LoaderFixture f;
    f.loader.setDelivery(FakeAssetLoader::Delivery::Manual);
    // A chain that starts the next load from each completion, as a thumbnail list does.
    int chained = 0;
    // A named std::function, so that the lambda can refer to itself and pass itself on to the next
    // load.
    std::function<void(std::unique_ptr<engine::Node>)> next = [&](std::unique_ptr<engine::Node>) {
        if (++chained < 3)
            f.loader.load("itens/magoF/pele_T", next);
    };
    f.loader.load("itens/magoF/pele", f.record());
    f.loader.load("itens/magoF/pele_T", next);
    EXPECT_EQ(f.loader.deliverCompleted(), 0);
    EXPECT_TRUE(f.loader.completeNext());
    EXPECT_EQ(f.heard, std::vector<std::string> { "itens/magoF/pele" });
    EXPECT_EQ(chained, 0);
    // One load is waiting, and its completion starts another twice, at counts 1 and 2; the third
    // completion starts none, which makes three.
    EXPECT_EQ(f.loader.completeAll(), 3);
    EXPECT_EQ(chained, 3);
    EXPECT_FALSE(f.loader.completeNext());
}
