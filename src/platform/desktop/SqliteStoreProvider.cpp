#include "platform/desktop/SqliteStoreProvider.h"

#include "platform/Services.h"
#include "platform/desktop/DataFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace orv::platform {

namespace {

constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS stores ("
                                "store TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
                                "PRIMARY KEY (store, key)) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT store, key, value FROM stores";
constexpr const char* kUpsert = "INSERT INTO stores (store, key, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (store, key) DO UPDATE SET value = excluded.value";

std::string columnText(sqlite3_stmt* statement, int column)
{
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, column))) : std::string {};
}

}

SqliteStoreProvider::SqliteStoreProvider(std::string databasePath, Log& log, std::chrono::milliseconds busyTimeout)
    : m_path(std::move(databasePath))
    , m_log(log)
{
    if (m_path.empty()) {
        fallBackToMemory("no data folder to keep it in");
        return;
    }
    if (connect(busyTimeout) && load(busyTimeout))
        return;
    m_loaded.clear();
}

SqliteStoreProvider::~SqliteStoreProvider()
{
    sqlite3_finalize(m_upsert);
    sqlite3_close(m_db);
}

bool SqliteStoreProvider::connect(std::chrono::milliseconds busyTimeout)
{
    // SQLite opens whatever stands at the path and reads it: a FIFO there would hold the
    // start forever, a device would be read without end. Only a regular file (or none,
    // which it makes) is a database.
    if (struct stat info {}; ::stat(m_path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        fallBackToMemory("it is not a regular file");
        return false;
    }
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        fallBackToMemory("it cannot be opened (" + lastError() + ")");
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Start-up waits for a lock only a little: a copy of the app that is saving holds it for
    // milliseconds, and one that holds it longer should not stall this one's start.
    sqlite3_busy_timeout(m_db, int(std::min(busyTimeout, kStartupLockWait).count()));
    // FULL syncs the journal before the database is touched and the database before
    // the commit is reported: the durability the save flow promises.
    if (!exec("PRAGMA synchronous = FULL")) {
        fallBackToMemory("it is not usable (" + lastError() + ")");
        return false;
    }
    return true;
}

// Inside one write transaction: the table is made when missing and given its primary key
// when it lacks one. False with the file untouched when it cannot be; m_access then says
// whether that is because another process holds the write lock.
bool SqliteStoreProvider::prepareTable(std::string& error)
{
    if (!exec("BEGIN IMMEDIATE")) {
        error = lastError();
        if ((sqlite3_extended_errcode(m_db) & 0xFF) == SQLITE_BUSY)
            m_access = SaveAccess::HeldElsewhere;
        return false;
    }
    bool ok = exec(kCreate);
    if (ok && sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr) != SQLITE_OK)
        ok = addPrimaryKey() && sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr) == SQLITE_OK;
    ok = ok && exec("COMMIT");
    if (!ok) {
        error = lastError();
        if (!sqlite3_get_autocommit(m_db))
            exec("ROLLBACK");
        sqlite3_finalize(m_upsert);
        m_upsert = nullptr;
    }
    return ok;
}

// The table as written without its key: its rows are copied into a keyed one (the last of
// repeated rows wins, as it does when the rows are read) that takes its place.
bool SqliteStoreProvider::addPrimaryKey()
{
    return exec("CREATE TABLE stores_keyed ("
                "store TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
                "PRIMARY KEY (store, key)) WITHOUT ROWID")
        && exec("INSERT OR REPLACE INTO stores_keyed (store, key, value) "
                "SELECT store, key, coalesce(value, '') FROM stores WHERE store IS NOT NULL AND key IS NOT NULL")
        && exec("DROP TABLE stores") && exec("ALTER TABLE stores_keyed RENAME TO stores");
}

bool SqliteStoreProvider::load(std::chrono::milliseconds busyTimeout)
{
    bool readOnly = sqlite3_db_readonly(m_db, "main") == 1;
    std::string error;
    bool writable = !readOnly && prepareTable(error);
    if (!readOnly && !writable && m_access != SaveAccess::HeldElsewhere) {
        fallBackToMemory("it is not usable (" + error + ")");
        return false;
    }

    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(m_db, kSelectAll, -1, &select, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW)
            m_loaded[columnText(select, 0)][columnText(select, 1)] = columnText(select, 2);
    }
    sqlite3_finalize(select);
    // A database that is not writable may not hold the table yet: it then holds no saves.
    bool noTable = !writable && rc == SQLITE_ERROR && m_loaded.empty();
    if (rc != SQLITE_DONE && !noTable) {
        fallBackToMemory("it cannot be read (" + lastError() + ")");
        return false;
    }
    sqlite3_busy_timeout(m_db, int(busyTimeout.count()));

    if (readOnly) {
        m_access = SaveAccess::ReadOnly;
        m_log.line("store database " + m_path + " is read-only: its saves are kept for this run only");
    } else if (!writable) {
        m_log.line("store database " + m_path + " is held by another process: its saves were read, and new ones are kept for this run only");
    }
    return true;
}

void SqliteStoreProvider::fallBackToMemory(const std::string& why)
{
    bool held = m_db && (sqlite3_extended_errcode(m_db) & 0xFF) == SQLITE_BUSY;
    m_access = held ? SaveAccess::HeldElsewhere : SaveAccess::MemoryOnly;
    m_log.line("store database " + (m_path.empty() ? std::string("(none)") : m_path) + " unused: "
        + (held ? "another process holds it locked, and " : "") + why + "; saves are kept for this run only");
    sqlite3_finalize(m_upsert);
    m_upsert = nullptr;
    sqlite3_close(m_db);
    m_db = nullptr;
}

Store& SqliteStoreProvider::open(const std::string& name)
{
    auto& slot = m_stores[name];
    if (!slot) {
        std::map<std::string, std::string> values;
        if (auto it = m_loaded.find(name); it != m_loaded.end()) {
            values = std::move(it->second);
            m_loaded.erase(it);
        }
        slot = std::make_unique<SqliteStore>(*this, name, std::move(values));
    }
    return *slot;
}

bool SqliteStoreProvider::write(const std::string& store, const std::map<std::string, std::string>& changes)
{
    if (!durable())
        return false;
    // IMMEDIATE takes the write lock up front (waiting out the busy timeout), so a
    // busy database fails here and not halfway through the rows.
    bool ok = exec("BEGIN IMMEDIATE");
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        sqlite3_reset(m_upsert);
        sqlite3_bind_text(m_upsert, 1, store.data(), int(store.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_upsert, 2, it->first.data(), int(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_upsert, 3, it->second.data(), int(it->second.size()), SQLITE_STATIC);
        ok = sqlite3_step(m_upsert) == SQLITE_DONE;
    }
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    ok = ok && exec("COMMIT");
    if (!ok) {
        std::string error = lastError();
        if (!sqlite3_get_autocommit(m_db))
            exec("ROLLBACK");
        m_log.line("store " + store + " not saved to " + m_path + ": " + error);
    }
    return ok;
}

bool SqliteStoreProvider::exec(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteStoreProvider::lastError() const
{
    if (!m_db)
        return "out of memory";
    return std::string(sqlite3_errmsg(m_db)) + ", code " + std::to_string(sqlite3_extended_errcode(m_db));
}

std::string SqliteStoreProvider::defaultDatabasePath()
{
    std::string folder = dataFolder();
    return folder.empty() ? std::string {} : folder + "stores.sqlite3";
}

}
