/*
 * Drives FakeDocuments through refused writes, scripted path failures and background work. The
 * immediate calls answer at once, while background reads and writes queue their callbacks until
 * deliverCompleted or finishAll runs them. A request fixes its outcome when it is made, so later
 * changes to a file do not alter callbacks already queued.
 */
#include "platform/FakeDocuments.h"

#include <gtest/gtest.h>

using namespace orv::platform;

TEST(FakeDocuments, KeepsTheRulesOfARealFolder)
{
    FakeDocuments documents;
    EXPECT_FALSE(documents.writeText("Images/Bob0.png", "png")) << "a write needs its folder";
    EXPECT_FALSE(documents.writeText("../contagem.txt", "count=1"));
    EXPECT_FALSE(documents.createFolders("/Images"));
    ASSERT_TRUE(documents.createFolders("Images"));
    EXPECT_TRUE(documents.exists("Images"));
    EXPECT_TRUE(documents.writeBytes("Images/Bob0.png", { 1, 2 }));
    EXPECT_FALSE(documents.writeText("Images", "a folder is not a file"));
    // Images/Bob0.png is a file by now, so no folder can be made beneath it.
    EXPECT_FALSE(documents.createFolders("Images/Bob0.png/x"));

    documents.putFile("contagem.txt", "count=3");
    documents.failPath("contagem.txt");
    // Failing a folder also fails the paths inside it: Images exists here, yet the write of
    // Images/Bob3.png is refused.
    documents.failPath("Images");
    EXPECT_FALSE(documents.writeText("contagem.txt", "count=4"));
    EXPECT_FALSE(documents.writeText("Images/Bob3.png", "png"));
    EXPECT_EQ(documents.file("contagem.txt"), "count=3");

    std::vector<std::pair<std::string, bool>> writes;
    for (const auto& w : documents.writes())
        writes.emplace_back(w.path, w.succeeded);
    // The record holds the writeText and writeBytes calls in order, refused ones included;
    // createFolders and putFile leave no entry.
    EXPECT_EQ(writes, (std::vector<std::pair<std::string, bool>> {
                          { "Images/Bob0.png", false }, { "../contagem.txt", false }, { "Images/Bob0.png", true },
                          { "Images", false }, { "contagem.txt", false }, { "Images/Bob3.png", false } }));
}

TEST(FakeDocuments, ReadsWaitForThePumpAndKeepTheirOrder)
{
    FakeDocuments documents;
    documents.putFile("contagem.txt", "count=7");
    documents.putFile("locked.txt", "x");
    documents.failPath("locked.txt");
    std::vector<std::string> heard;
    auto record = [&](std::string name) {
        // name is copied into the returned callback because record's parameter is gone by the time
        // the callback runs.
        return [&heard, name](std::optional<std::string> content) { heard.push_back(name + ":" + content.value_or("none")); };
    };
    documents.readInBackground("contagem.txt", [&](std::optional<std::string> content) {
        heard.push_back("counter:" + content.value_or("none"));
        documents.readInBackground("contagem.txt", record("again"));
    });
    // The content is taken when the read is asked for.
    documents.writeText("contagem.txt", "count=8");
    documents.readInBackground("missing.txt", record("missing"));
    documents.readInBackground("locked.txt", record("locked"));
    EXPECT_TRUE(heard.empty());

    // The read asked for inside the first callback is not part of this round, so the count is 3
    // and pending stays true; finishAll then delivers that one. It was asked for after the write,
    // so it hears count=8.
    EXPECT_EQ(documents.deliverCompleted(), 3);
    EXPECT_EQ(heard, (std::vector<std::string> { "counter:count=7", "missing:none", "locked:none" }));
    EXPECT_TRUE(documents.pending());
    EXPECT_EQ(documents.finishAll(), 1);
    EXPECT_EQ(heard.back(), "again:count=8");
}

TEST(FakeDocuments, BackgroundWritesTakeTheirTurnWithTheReads)
{
    FakeDocuments documents;
    documents.putFile("contagem.txt", "count=7");
    documents.createFolders("Images");
    documents.failPath("Images/locked.png");
    std::vector<std::string> heard;
    auto wrote = [&](std::string name) { return [&heard, name](bool ok) { heard.push_back(name + (ok ? ":written" : ":failed")); }; };
    documents.writeInBackground("Images/Bob7.png", { 'p', 'n', 'g' }, wrote("image"));
    // Asked for before any callback has run, this read still sees the bytes of the write queued
    // ahead of it.
    documents.readInBackground("Images/Bob7.png", [&](std::optional<std::string> content) { heard.push_back("read:" + content.value_or("none")); });
    documents.writeInBackground("Images/locked.png", { 'x' }, wrote("locked"));
    documents.writeInBackground("Missing/x.png", { 'x' }, wrote("no folder"));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(documents.file("Images/Bob7.png"), "png") << "the write is made when it is asked for";

    EXPECT_EQ(documents.deliverCompleted(), 4);
    EXPECT_EQ(heard, (std::vector<std::string> { "image:written", "read:png", "locked:failed", "no folder:failed" }));
    EXPECT_FALSE(documents.file("Images/locked.png"));
    EXPECT_FALSE(documents.pending());
}
