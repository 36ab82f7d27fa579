/*
 * Checks that saved texts survive restarts, crashes, locks, missing rights and damaged files, and
 * that a store which cannot save says so and still works in memory. A provider opens one SQLite
 * file and hands out named stores; set changes a store in memory and flush writes its changes to
 * the file. The tests therefore check results through a second provider on the same path, which
 * sees what reached the disk. Locks are held by a separate connection, while crashes and lost
 * privileges are played out in child processes.
 */
#include "platform/PlatformTestSupport.h"

#include "platform/FakeLog.h"
#include "platform/desktop/SqliteStoreProvider.h"

#include <sqlite3.h>

#include <random>

using namespace orv::platform;
using namespace orv::platform::test;
using namespace std::chrono_literals;

namespace {

// Passed as the provider's wait for a lock, so the tests that expect it to run out stay short.
constexpr auto kShortBusy = 100ms;

// What a fresh run gets back for one key.
std::optional<std::string> readBack(const std::string& db, const std::string& store, const std::string& key)
{
    FakeLog log;
    SqliteStoreProvider provider(db, log);
    return provider.open(store).get(key);
}

// The assert ends this helper but not the test that called it; the failure is still recorded
// against that test.
void save(const std::string& db, const std::string& store, const std::string& key, const std::string& value)
{
    FakeLog log;
    SqliteStoreProvider provider(db, log);
    Store& s = provider.open(store);
    s.set(key, value);
    ASSERT_TRUE(s.flush());
}

// A second connection holding the write lock, as another process with an open transaction
// would: an exclusive one keeps readers out as well, an immediate one lets them read.
class ExclusiveLock {
public:
    // A constructor cannot return a failure, so tests assert ok() before relying on the lock.
    // Without that check, a lock that was not taken would let the flush succeed and blame the
    // provider.
    explicit ExclusiveLock(const std::string& db, const char* begin = "BEGIN EXCLUSIVE")
    {
        sqlite3_open(db.c_str(), &m_db);
        m_ok = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Nothing was changed under the lock, so rolling back just lets go of it. Tests use a scope to
    // choose the moment.
    ~ExclusiveLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    bool ok() const { return m_ok; }

private:
    sqlite3* m_db { nullptr };
    bool m_ok { false };
};

}

TEST(SqliteStoreProvider, TextsRoundTripUnchangedAcrossARestart)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "slotMagoF3", "Bob,magoF,1,0,1,2,3" },
        { "quote'store", "it's \"quoted\"" },
        { "drop", "x'); DROP TABLE stores; --" },
        { "slot; DELETE FROM stores", "1 OR 1=1" },
        { "unicode", "Jo\u00e3o \u00c9lfico \u2014 \u5263 \U0001F5E1" },
        { "empty", "" },
        { "long", std::string(200000, 'z') },
    };
    {
        // This provider ends with its block, before the second one opens the file, which stands
        // for the restart.
        FakeLog log;
        SqliteStoreProvider provider(db, log);
        for (const auto& [name, value] : cases) {
            Store& store = provider.open(name);
            store.set("savedScore", value);
            EXPECT_EQ(store.get("savedScore"), value) << name << ": set is visible before the flush";
            EXPECT_TRUE(store.flush()) << name;
        }
        EXPECT_TRUE(log.lines().empty());
    }
    FakeLog log;
    SqliteStoreProvider provider(db, log);
    for (const auto& [name, value] : cases)
        EXPECT_EQ(provider.open(name).get("savedScore"), value) << name;
    // A store never written gives nullopt, unlike the "empty" store above, which gives back its
    // empty text.
    EXPECT_EQ(provider.open("never").get("savedScore"), std::nullopt);
    // Opening a name twice returns the same object, so two callers cannot hold different pending
    // changes for one store.
    EXPECT_EQ(&provider.open("drop"), &provider.open("drop"));
}

TEST(SqliteStoreProvider, FlushWritesOnlyItsOwnStore)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    {
        FakeLog log;
        SqliteStoreProvider provider(db, log);
        Store& a = provider.open("slotGuerreiroM1");
        Store& b = provider.open("slotGuerreiroM2");
        a.set("savedScore", "A");
        b.set("savedScore", "B");
        // B's change is still pending when the provider goes away. It is lost, as the check below
        // shows: closing a provider does not flush its stores.
        ASSERT_TRUE(a.flush());
    }
    EXPECT_EQ(readBack(db, "slotGuerreiroM1", "savedScore"), "A");
    EXPECT_EQ(readBack(db, "slotGuerreiroM2", "savedScore"), std::nullopt);
}

// The leftover states a run can end in, against what the next run reads.
TEST(SqliteStoreProvider, NextRunReadsTheLastCommittedValue)
{
    // Each state but NoDatabase starts from a committed "old", so a test that finds "old" knows
    // that the later write left no trace.
    enum class Leftover { NoDatabase, OldCommitted, NewCommitted, SetButNotFlushed, UncommittedTransaction };
    struct Case {
        const char* name;
        Leftover leftover;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        { "no database", Leftover::NoDatabase, std::nullopt },
        { "old value committed", Leftover::OldCommitted, "old" },
        { "new value committed", Leftover::NewCommitted, "new" },
        { "new value set, never flushed", Leftover::SetButNotFlushed, "old" },
        { "transaction begun, process died before commit", Leftover::UncommittedTransaction, "old" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string db = dir / "stores.sqlite3";
        if (c.leftover != Leftover::NoDatabase)
            save(db, "slotLadinoF20", "savedScore", "old");
        if (c.leftover == Leftover::NewCommitted)
            save(db, "slotLadinoF20", "savedScore", "new");
        if (c.leftover == Leftover::SetButNotFlushed) {
            FakeLog log;
            SqliteStoreProvider provider(db, log);
            // The provider is destroyed at once, with the new value never flushed.
            provider.open("slotLadinoF20").set("savedScore", "new");
        }
        if (c.leftover == Leftover::UncommittedTransaction) {
            // The child writes enough through a tiny page cache that changed pages
            // reach the database file before the commit, then dies: the next reader
            // finds a hot journal and must roll the file back.
            std::string failures = runIsolated(Privileges::Keep, [&](ChildChecks& checks) {
                // Raw SQLite is used here because a provider's flush would finish its transaction,
                // and the point is to stop in the middle of one.
                sqlite3* raw = nullptr;
                sqlite3_open(db.c_str(), &raw);
                // Two pages of cache against 400 rows of over 900 bytes, some 360,000 bytes in
                // all, force SQLite to write changed pages to the file early.
                sqlite3_exec(raw, "PRAGMA cache_size = 2", nullptr, nullptr, nullptr);
                checks.check(sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
                // The update comes before the filler rows, so its page is among those pushed out
                // of the cache while the transaction is still open.
                checks.check(sqlite3_exec(raw, "UPDATE stores SET value = 'new'", nullptr, nullptr, nullptr) == SQLITE_OK, "update");
                for (int i = 0; i < 400; ++i) {
                    std::string sql = "INSERT INTO stores VALUES ('filler" + std::to_string(i) + "', 'k', '" + std::string(900, 'f') + "')";
                    sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
                }
                ::_exit(0);
            });
            ASSERT_EQ(failures, "");
            // Without the journal there would be nothing to roll back, and the case would pass
            // without testing recovery.
            ASSERT_TRUE(std::filesystem::exists(db + "-journal")) << "the child left no hot journal";
        }
        EXPECT_EQ(readBack(db, "slotLadinoF20", "savedScore"), c.expected);
        // The filler rows belong to the same transaction as the update, so they have to vanish
        // with it.
        EXPECT_EQ(readBack(db, "filler1", "k"), std::nullopt);
    }
}

// A process killed at any moment of its flushes leaves each store as one flush wrote
// it: every key of the store comes from the same flush.
TEST(SqliteStoreProvider, KillDuringFlushesNeverTearsAStore)
{
    // 40 values of about 4000 characters make some 160,000 bytes a flush, spread over many pages,
    // so a kill has a good chance of landing in the middle of a write.
    constexpr int kKeys = 40;
    auto key = [](int i) { return "k" + std::to_string(i); };
    // Different delays move the kill to different points of the flush loop.
    for (int delayMs : { 5, 30, 80 }) {
        SCOPED_TRACE(delayMs);
        TempFolder dir;
        const std::string db = dir / "stores.sqlite3";
        // The child sends one byte through this pipe when its first flush is over.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this block: the loop has no end and SIGKILL stops it, so no test
        // code after it runs twice.
        if (pid == 0) {
            FakeLog log;
            SqliteStoreProvider provider(db, log);
            Store& store = provider.open("slot");
            for (int version = 1;; ++version) {
                // Each value starts with the number of its round, as in "12|aaa...", so a mix of
                // two flushes can be told apart.
                for (int i = 0; i < kKeys; ++i)
                    store.set(key(i), std::to_string(version) + "|" + std::string(4000, char('a' + i % 26)));
                store.flush();
                if (version == 1)
                    [[maybe_unused]] auto n = ::write(started[1], "x", 1);
            }
        }
        char byte;
        // Waits until version 1 is written. Without this a short delay could kill the child before
        // there was a store to check.
        ASSERT_EQ(::read(started[0], &byte, 1), 1);
        ::close(started[0]);
        ::close(started[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        // Opening the file after the kill is also what makes SQLite roll back a flush that was cut
        // off.
        FakeLog log;
        SqliteStoreProvider provider(db, log);
        Store& store = provider.open("slot");
        auto first = store.get(key(0));
        ASSERT_TRUE(first.has_value());
        // The text before the bar is the round number, and the first key sets what the other keys
        // must match.
        std::string version = first->substr(0, first->find('|'));
        for (int i = 0; i < kKeys; ++i) {
            auto value = store.get(key(i));
            ASSERT_TRUE(value.has_value()) << key(i);
            EXPECT_EQ(value->substr(0, value->find('|')), version) << key(i);
            // The length is the round number's digits, one bar and 4000 letters: 2 + 4001 = 4003
            // for round 12. A cut value would be shorter.
            EXPECT_EQ(value->size(), version.size() + 4001) << key(i);
        }
        // Recovering from a kill is ordinary work and leaves no line in the log.
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(SqliteStoreProvider, LockedAtFlushFailsInBoundedTimeAndRetriesLater)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    save(db, "slotMagoM1", "savedScore", "old");

    FakeLog log;
    SqliteStoreProvider provider(db, log, kShortBusy);
    Store& store = provider.open("slotMagoM1");
    store.set("savedScore", "new");
    {
        // The lock is taken after the provider has opened the file, so the flush is what meets it.
        ExclusiveLock lock(db);
        ASSERT_TRUE(lock.ok());
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(store.flush());
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        // A failed flush does not take the new value back from memory.
        EXPECT_EQ(store.get("savedScore"), "new");
    }
    auto lines = log.takeLines();
    ASSERT_EQ(lines.size(), 1u);
    // The line names the store, so a reader of the log can tell which save failed.
    EXPECT_NE(lines[0].find("slotMagoM1"), std::string::npos) << lines[0];
    // The lock's scope has ended by now; an exclusive lock would have kept this reader out too.
    EXPECT_EQ(readBack(db, "slotMagoM1", "savedScore"), "old");

    // The change stayed pending, so the next flush writes it.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readBack(db, "slotMagoM1", "savedScore"), "new");
}

TEST(SqliteStoreProvider, LockedAtOpenFallsBackToMemoryForTheRun)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    save(db, "slotMagoM1", "savedScore", "old");

    FakeLog log;
    // Taken before the provider exists, so the provider meets the lock while opening and cannot
    // even read.
    ExclusiveLock lock(db);
    ASSERT_TRUE(lock.ok());
    auto start = std::chrono::steady_clock::now();
    SqliteStoreProvider provider(db, log, kShortBusy);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(provider.durable());
    // Memory is used, but the reason is kept apart from MemoryOnly: the file itself is fine and
    // another holder is in the way.
    EXPECT_EQ(provider.saveAccess(), SaveAccess::HeldElsewhere);
    EXPECT_EQ(log.takeLines().size(), 1u);

    Store& store = provider.open("slotMagoM1");
    store.set("savedScore", "new");
    EXPECT_EQ(store.get("savedScore"), "new");
    // The lock lasts until the end of the test, so this flush cannot reach the file either.
    EXPECT_FALSE(store.flush());
}

TEST(SqliteStoreProvider, HeldByAnotherProcessAtStartTheSavesAreReadAndSavingIsOff)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    save(db, "slotMagoM1", "savedScore", "old");
    // The whole file is kept as bytes, so the comparison at the end also notices changes that no
    // key would show.
    std::string before = readFile(db);
    {
        // An immediate transaction blocks writers but lets readers in, so the old save can be
        // shown while saving is off.
        ExclusiveLock lock(db, "BEGIN IMMEDIATE");
        ASSERT_TRUE(lock.ok());
        FakeLog log;
        // The usual flush timeout: start-up still waits only a little.
        auto start = std::chrono::steady_clock::now();
        SqliteStoreProvider provider(db, log);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        EXPECT_EQ(provider.saveAccess(), SaveAccess::HeldElsewhere);
        Store& store = provider.open("slotMagoM1");
        EXPECT_EQ(store.get("savedScore"), "old");
        store.set("savedScore", "new");
        // The flush tries the file again, and finds it still held.
        EXPECT_FALSE(store.flush());
        auto lines = log.takeLines();
        // One line comes from the start and one from the flush that tried again.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("another process"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("another process"), std::string::npos) << lines[1];
    }
    EXPECT_EQ(readFile(db), before);

    FakeLog log;
    // With the lock gone a new provider can save, so the earlier state came from the lock and left
    // nothing behind.
    SqliteStoreProvider free(db, log);
    EXPECT_EQ(free.saveAccess(), SaveAccess::Available);
}

TEST(SqliteStoreProvider, ATableWithoutItsPrimaryKeyIsReadAndKeyed)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    {
        sqlite3* raw = nullptr;
        sqlite3_open(db.c_str(), &raw);
        // The table has the right columns but no key, so it can hold what a keyed table would not:
        // two rows for one store and key. It also has a row with no store name and a row with no
        // value.
        ASSERT_EQ(sqlite3_exec(raw,
                      "CREATE TABLE stores (store TEXT, key TEXT, value TEXT);"
                      "INSERT INTO stores VALUES ('slotMagoF1', 'savedScore', 'first'), ('slotMagoF1', 'savedScore', 'second'),"
                      " ('slotLadinoM4', 'savedScore', 'kept'), (NULL, 'savedScore', 'nameless'), ('slotMagoF2', 'savedScore', NULL);",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    {
        FakeLog log;
        SqliteStoreProvider provider(db, log);
        EXPECT_EQ(provider.saveAccess(), SaveAccess::Available);
        // Of two rows with the same key, the one inserted later wins.
        EXPECT_EQ(provider.open("slotMagoF1").get("savedScore"), "second");
        EXPECT_EQ(provider.open("slotLadinoM4").get("savedScore"), "kept");
        Store& store = provider.open("slotMagoF1");
        store.set("savedScore", "third");
        // Saving has to replace the row in this table too; the read after the restart shows
        // "third" and neither of the old texts.
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(readBack(db, "slotMagoF1", "savedScore"), "third");
    EXPECT_EQ(readBack(db, "slotLadinoM4", "savedScore"), "kept");
    // A row whose value is NULL reads as an empty text, not as a missing key.
    EXPECT_EQ(readBack(db, "slotMagoF2", "savedScore"), "");
}

TEST(SqliteStoreProvider, ADamagedFileIsKeptAsideWholeAndSavingWorksOnAFreshOne)
{
    // The seed is fixed, so each run scribbles the same bytes and a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage(8192, '\0');
    for (char& c : garbage)
        c = char(random());
    struct Case {
        const char* what;
        std::function<void(const std::string& db)> damage;
    };
    const Case cases[] = {
        { "scribbled", [&](const std::string& db) { writeFile(db, garbage); } },
        { "truncated", [](const std::string& db) {
             // The 20,000-character value needs more than 5000 bytes of file, so the cut below
             // takes away pages that the database still refers to.
             save(db, "slotMagoF1", "savedScore", std::string(20000, 'x'));
             std::filesystem::resize_file(db, 5000);
         } },
        { "another table", [](const std::string& db) {
             // This one is a sound SQLite file. What is wrong is its stores table, which lacks the
             // expected columns.
             sqlite3* raw = nullptr;
             sqlite3_open(db.c_str(), &raw);
             sqlite3_exec(raw, "CREATE TABLE stores (name TEXT, data BLOB); INSERT INTO stores VALUES ('x', 'y')", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         } },
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const std::string db = dir / "stores.sqlite3";
        c.damage(db);
        // Read before a provider touches the file, as the reference for what must be kept.
        std::string damaged = readFile(db);
        FakeLog log;
        {
            SqliteStoreProvider provider(db, log);
            EXPECT_TRUE(provider.durable()) << c.what << ": " << (log.lines().empty() ? "" : log.lines()[0]);
            // Saving works at once, but startedAfresh tells the caller that the earlier saves are
            // not in this file.
            EXPECT_TRUE(provider.startedAfresh()) << c.what;
            EXPECT_EQ(provider.saveAccess(), SaveAccess::Available) << c.what;
            EXPECT_EQ(provider.setAside(), dir / "stores.damaged-1.sqlite3") << c.what;
            Store& store = provider.open("slotGuerreiroF7");
            EXPECT_EQ(store.get("savedScore"), std::nullopt) << c.what;
            store.set("savedScore", "saved again");
            EXPECT_TRUE(store.flush()) << c.what;
        }
        // Compared inside EXPECT_TRUE, so a failure does not print thousands of raw bytes.
        EXPECT_TRUE(readFile(dir / "stores.damaged-1.sqlite3") == damaged) << c.what << ": the damaged file is kept untouched";
        EXPECT_EQ(readBack(db, "slotGuerreiroF7", "savedScore"), "saved again") << c.what;
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines()[0].find("stores.damaged-1.sqlite3"), std::string::npos) << log.lines()[0];

        // Damaged again: the first one kept aside stays, the second goes beside it.
        std::filesystem::remove(db);
        c.damage(db);
        SqliteStoreProvider again(db, log);
        // The number counts on because damaged-1 is taken; writing over it would lose the first
        // damaged file.
        EXPECT_EQ(again.setAside(), dir / "stores.damaged-2.sqlite3") << c.what;
        EXPECT_TRUE(readFile(dir / "stores.damaged-1.sqlite3") == damaged) << c.what;
    }
}

TEST(SqliteStoreProvider, ALinkOrAnythingButAFileInItsPlaceIsNeitherOpenedNorCreatedThrough)
{
    TempFolder dir;
    const std::string elsewhere = dir / "elsewhere.sqlite3";
    save(elsewhere, "slotMagoF1", "savedScore", "not ours");
    std::string before = readFile(elsewhere);
    struct Case {
        const char* what;
        std::function<void(const std::string& db)> make;
        std::string target;
    };
    // The link to a missing file is there because a create through it would make a new file at the
    // link's target. The target column is used to look for a journal beside it; the FIFO has no
    // target, so it is left empty.
    const Case cases[] = {
        { "a link to a database elsewhere", [&](const std::string& db) { ASSERT_EQ(::symlink(elsewhere.c_str(), db.c_str()), 0); }, elsewhere },
        { "a link to a missing file elsewhere", [&](const std::string& db) { ASSERT_EQ(::symlink((dir / "new.sqlite3").c_str(), db.c_str()), 0); },
            dir / "new.sqlite3" },
        { "a link to /dev/zero", [](const std::string& db) { ASSERT_EQ(::symlink("/dev/zero", db.c_str()), 0); }, "/dev/zero" },
        { "a FIFO", [](const std::string& db) { ASSERT_EQ(::mkfifo(db.c_str(), 0644), 0); }, "" },
    };
    for (const auto& c : cases) {
        const std::string db = dir / "stores.sqlite3";
        // Removes the link or FIFO of the round before. std::filesystem::remove does not follow
        // links, so the linked database stays. In the first round there is nothing to remove,
        // which is no error.
        std::filesystem::remove(db);
        c.make(db);
        FakeLog log;
        {
            SqliteStoreProvider provider(db, log);
            EXPECT_FALSE(provider.durable()) << c.what;
            // MemoryOnly, unlike HeldElsewhere and ReadOnly, because what stands here is not used
            // at all.
            EXPECT_EQ(provider.saveAccess(), SaveAccess::MemoryOnly) << c.what;
            Store& store = provider.open("slotMagoF1");
            EXPECT_EQ(store.get("savedScore"), std::nullopt) << c.what;
            store.set("savedScore", "mine");
            EXPECT_FALSE(store.flush()) << c.what;
        }
        ASSERT_FALSE(log.lines().empty()) << c.what;
        EXPECT_EQ(readFile(elsewhere), before) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "new.sqlite3")) << c.what;
        if (!c.target.empty()) {
            // SQLite keeps its rollback journal beside the database, so one found next to the
            // target would mean a write had begun through the link.
            EXPECT_FALSE(std::filesystem::exists(c.target + "-journal")) << c.what;
        }
    }
}

TEST(SqliteStoreProvider, ASaveIsRefusedWhereAnotherCopyChangedTheKeyAndRefreshReadsItsSaves)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    FakeLog log;
    // Two providers on one file act as two running copies of the app. Each keeps its own view in
    // memory, and they meet only in the file.
    SqliteStoreProvider a(db, log);
    SqliteStoreProvider b(db, log);
    Store& slot2 = a.open("slotMagoF2");
    Store& slot5 = a.open("slotMagoF5");
    EXPECT_FALSE(a.refresh()) << "nothing changed yet";

    // B fills slot 2, which A still shows empty: A's save there writes nothing.
    Store& b2 = b.open("slotMagoF2");
    b2.set("savedScore", "B2");
    ASSERT_TRUE(b2.flush());
    slot2.set("savedScore", "A2");
    // The flush compares the file with what A last saw. A saw no value and the file now has "B2",
    // so nothing is written.
    EXPECT_FALSE(slot2.flush());
    EXPECT_TRUE(slot2.changedElsewhere());
    // A's own "A2" is dropped from memory in favour of the file's value, so a second flush without
    // a new set cannot overwrite B by accident.
    EXPECT_EQ(slot2.get("savedScore"), "B2") << "A now shows what the file holds";
    EXPECT_EQ(readBack(db, "slotMagoF2", "savedScore"), "B2");

    // Once A has seen B2, saving over it is A's choice and works.
    slot2.set("savedScore", "A2");
    EXPECT_TRUE(slot2.flush());
    // A successful flush clears the flag that the refused one set.
    EXPECT_FALSE(slot2.changedElsewhere());

    // B's other saves reach A's stores when A looks again.
    Store& b5 = b.open("slotMagoF5");
    b5.set("savedScore", "B5");
    ASSERT_TRUE(b5.flush());
    // A's view does not change on its own; B's save shows after a refresh.
    EXPECT_EQ(slot5.get("savedScore"), std::nullopt);
    EXPECT_TRUE(a.refresh());
    EXPECT_EQ(slot5.get("savedScore"), "B5");
    EXPECT_EQ(a.open("slotMagoF9").get("savedScore"), std::nullopt);
    // The change was already taken in, so a second look reports nothing new.
    EXPECT_FALSE(a.refresh());

    // A refresh while another holds the file locked does not wait for it.
    b5.set("savedScore", "B5 again");
    ASSERT_TRUE(b5.flush());
    {
        ExclusiveLock lock(db);
        ASSERT_TRUE(lock.ok());
        auto start = std::chrono::steady_clock::now();
        // False here means that nothing was read, not that nothing changed.
        EXPECT_FALSE(a.refresh());
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    }
    // The refresh that failed did not mark B's save as seen, so this one still finds it.
    EXPECT_TRUE(a.refresh());
    EXPECT_EQ(slot5.get("savedScore"), "B5 again");
}

TEST(SqliteStoreProvider, AFlushMetByAnotherCopysLockGivesUpWithinAFrame)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    FakeLog log;
    // No wait is passed, so this measures the default. The provider opens before the lock is
    // taken, which leaves the flush as the first to meet it.
    SqliteStoreProvider provider(db, log);
    Store& store = provider.open("slotMagoM1");
    store.set("savedScore", "new");
    ExclusiveLock lock(db, "BEGIN IMMEDIATE");
    ASSERT_TRUE(lock.ok());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.flush());
    // The default wait is a few milliseconds; a wait of seconds is the fault.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST(SqliteStoreProvider, ReadOnlyDatabaseIsReadButNotWritten)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    save(db, "slotLadinoM2", "savedScore", "old");
    ::chmod(db.c_str(), 0444);
    std::string before = readFile(db);

    // Root ignores the file's mode bits, so the read-only state has to be met by a child without
    // privileges.
    std::string failures = runIsolated(Privileges::Drop, [&](ChildChecks& checks) {
        FakeLog log;
        SqliteStoreProvider provider(db, log, kShortBusy);
        Store& store = provider.open("slotLadinoM2");
        checks.check(store.get("savedScore") == "old", "the saved value is read");
        checks.check(provider.saveAccess() == SaveAccess::ReadOnly, "saving is reported unavailable");
        store.set("savedScore", "new");
        checks.check(store.get("savedScore") == "new", "set works in memory");
        checks.check(!store.flush(), "flush reports failure");
        // The flush does not rely on the state found at start: it tries the file once more, and
        // that try writes the second line.
        checks.check(log.lines().size() == 2, "a log line at start and one for the flush's new try, got " + std::to_string(log.lines().size()));
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(readFile(db), before);
}

TEST(SqliteStoreProvider, ADatabaseReadOnlyAtStartIsWrittenOnceAccessReturns)
{
    TempFolder dir;
    const std::string db = dir / "stores.sqlite3";
    save(db, "slotLadinoM2", "savedScore", "old");
    // The unprivileged child owns the file and its folder, so it can give access back.
    if (::geteuid() == 0) {
        // The folder is handed over as well as the file because SQLite has to create its journal
        // there before it can write.
        ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(db.c_str(), 65534, 65534), 0);
    }
    ::chmod(db.c_str(), 0444);

    std::string failures = runIsolated(Privileges::Drop, [&](ChildChecks& checks) {
        FakeLog log;
        SqliteStoreProvider provider(db, log);
        checks.check(provider.saveAccess() == SaveAccess::ReadOnly, "read-only at start");
        Store& store = provider.open("slotLadinoM2");
        store.set("savedScore", "new");
        // The change stays pending after this failure, which is why the next flush needs no second
        // set.
        checks.check(!store.flush(), "a flush while read-only fails");
        ::chmod(db.c_str(), 0644);
        // Flushing opens the file for writing again by itself; the same provider and store go on
        // working without a restart.
        checks.check(store.flush(), "the next flush, with access back, writes");
        checks.check(provider.saveAccess() == SaveAccess::Available, "saving is available again");
    });
    EXPECT_EQ(failures, "");
    // Read from the parent after the child has ended, so the value is in the file and not just in
    // the child's memory.
    EXPECT_EQ(readBack(db, "slotLadinoM2", "savedScore"), "new");
}

TEST(SqliteStoreProvider, UnwritableFolderWithoutDatabaseUsesMemory)
{
    TempFolder dir;
    // Mode 0555 lets the folder be entered and listed but allows no new files, so the database
    // cannot be created.
    std::filesystem::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    const std::string db = dir / "locked/stores.sqlite3";

    // Run without privileges, since root could create the file despite the mode.
    std::string failures = runIsolated(Privileges::Drop, [&](ChildChecks& checks) {
        FakeLog log;
        SqliteStoreProvider provider(db, log, kShortBusy);
        Store& store = provider.open("slotMagoF1");
        store.set("savedScore", "x");
        checks.check(store.get("savedScore") == "x", "set works in memory");
        checks.check(!store.flush(), "flush reports failure");
        checks.check(log.lines().size() == 2, "a log line at start and one for the flush's new try, got " + std::to_string(log.lines().size()));
    });
    EXPECT_EQ(failures, "");
    // The path was not created by the start or by the flush that tried again.
    EXPECT_FALSE(std::filesystem::exists(db));
}

// What stands at the database's path and is no file is never opened as one: a FIFO would
// hold the start forever. The run keeps its saves in memory and the log says why.
TEST(SqliteStoreProvider, AFifoOrAFolderInTheDatabasesPlaceIsNotOpened)
{
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.sqlite3").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.sqlite3");
    std::string failures = runIsolated(
        Privileges::Keep,
        [&](ChildChecks& checks) {
            for (const char* name : { "fifo.sqlite3", "folder.sqlite3" }) {
                FakeLog log;
                SqliteStoreProvider provider(dir / name, log);
                checks.check(provider.saveAccess() == SaveAccess::MemoryOnly, std::string(name) + " is used");
                // Exactly one line is expected because no store is flushed here, and a flush would
                // try again and log once more.
                checks.check(log.lines().size() == 1 && log.lines()[0].find("not a regular file") != std::string::npos,
                    std::string(name) + ": the log says why");
            }
        },
        std::chrono::seconds(5));
    EXPECT_EQ(failures, "");
    // The listing shows that nothing was added or moved: no journal, no fresh database and no copy
    // set aside as for a damaged file.
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string> { "fifo.sqlite3", "folder.sqlite3" }));
}
