#include "platform/desktop/SqliteStoreProvider.h"

#include "platform/Services.h"
#include "platform/desktop/DataFolder.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orv::platform {

namespace {

constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS stores ("
                                "store TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
                                "PRIMARY KEY (store, key)) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT store, key, value FROM stores";
constexpr const char* kSelectStore = "SELECT key, value FROM stores WHERE store = ?1";
constexpr const char* kSelectOne = "SELECT value FROM stores WHERE store = ?1 AND key = ?2";
constexpr const char* kUpsert = "INSERT INTO stores (store, key, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (store, key) DO UPDATE SET value = excluded.value";

std::string columnText(sqlite3_stmt* statement, int column)
{
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, column))) : std::string {};
}

void bind(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
}

// What the file's content is to blame for: not a database, damaged pages, a table of
// another shape. Locks, permissions, a full disk or a failing device are not.
bool isDamage(int code)
{
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA:
        return true;
    default:
        return false;
    }
}

// "stores.sqlite3" beside itself as "stores.damaged-N.sqlite3".
std::string asideName(const std::string& path, int n)
{
    constexpr std::string_view kExtension = ".sqlite3";
    std::string tag = ".damaged-" + std::to_string(n);
    if (path.size() > kExtension.size() && path.ends_with(kExtension))
        return path.substr(0, path.size() - kExtension.size()) + tag + std::string(kExtension);
    return path + tag;
}

}

SqliteStoreProvider::SqliteStoreProvider(std::string databasePath, Log& log, std::chrono::milliseconds busyTimeout)
    : m_path(std::move(databasePath))
    , m_log(log)
    , m_busyTimeout(busyTimeout)
{
    if (m_path.empty()) {
        fallBackToMemory("no data folder to keep it in");
        return;
    }
    switch (openDatabase(kStartupLockWait)) {
    case Opening::Opened:
        return;
    case Opening::Damaged: {
        std::string why = m_damage;
        close();
        if (putAside() && openDatabase(kStartupLockWait) == Opening::Opened) {
            m_log.line("store database " + m_path + " could not be read (" + why + "): kept aside as " + m_setAside
                + ", and a fresh one takes its place");
            return;
        }
        if (m_db)
            fallBackToMemory("it could not be read (" + why + ") nor put aside");
        break;
    }
    case Opening::Unusable:
        break;
    }
    m_loaded.clear();
}

SqliteStoreProvider::~SqliteStoreProvider() { close(); }

SqliteStoreProvider::Opening SqliteStoreProvider::openDatabase(std::chrono::milliseconds lockWait)
{
    // The file is ours only as a regular file: a link (to a file elsewhere, to a device) or
    // anything else standing in its place is neither opened nor created through.
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        fallBackToMemory(S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a regular file");
        return Opening::Unusable;
    }
    if (!connect(lockWait))
        return Opening::Unusable;
    return load();
}

bool SqliteStoreProvider::connect(std::chrono::milliseconds lockWait)
{
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    if (rc != SQLITE_OK) {
        fallBackToMemory("it cannot be opened (" + lastError() + ")");
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Opening waits for a lock only a little: a copy of the app that is saving holds it for
    // milliseconds, and one that holds it longer should not stall this one.
    sqlite3_busy_timeout(m_db, int(lockWait.count()));
    return true;
}

// Inside one write transaction: the table is made when missing and given its primary key
// when it lacks one. False with the file untouched when it cannot be; m_access then says
// whether that is because another process holds the write lock.
bool SqliteStoreProvider::prepareTable(std::string& error, int& code)
{
    if (!exec("BEGIN IMMEDIATE")) {
        error = lastError();
        code = sqlite3_extended_errcode(m_db);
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
        code = sqlite3_extended_errcode(m_db);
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

SqliteStoreProvider::Opening SqliteStoreProvider::load()
{
    m_access = SaveAccess::Available;
    // FULL syncs the journal before the database is touched and the database before
    // the commit is reported: the durability the save flow promises.
    if (!exec("PRAGMA synchronous = FULL")) {
        if (isDamage(sqlite3_extended_errcode(m_db))) {
            m_damage = lastError();
            return Opening::Damaged;
        }
        fallBackToMemory("it is not usable (" + lastError() + ")");
        return Opening::Unusable;
    }
    bool readOnly = sqlite3_db_readonly(m_db, "main") == 1;
    std::string error;
    int code = SQLITE_OK;
    bool writable = !readOnly && prepareTable(error, code);
    if (!readOnly && !writable && m_access != SaveAccess::HeldElsewhere) {
        if (isDamage(code)) {
            m_damage = error;
            return Opening::Damaged;
        }
        fallBackToMemory("it is not usable (" + error + ")");
        return Opening::Unusable;
    }

    int rc = SQLITE_OK;
    bool read = readAll(rc);
    // A database that is not writable may not hold the table yet: it then holds no saves.
    bool noTable = !writable && rc == SQLITE_ERROR && m_loaded.empty();
    if (!read && !noTable) {
        if (isDamage(rc)) {
            m_damage = lastError();
            return Opening::Damaged;
        }
        fallBackToMemory("it cannot be read (" + lastError() + ")");
        return Opening::Unusable;
    }
    sqlite3_busy_timeout(m_db, int(m_busyTimeout.count()));
    m_dataVersion = dataVersion();

    if (readOnly) {
        m_access = SaveAccess::ReadOnly;
        m_log.line("store database " + m_path + " is read-only: its saves are kept for this run only");
    } else if (!writable) {
        m_log.line("store database " + m_path + " is held by another process: its saves were read, and new ones are kept for this run only");
    }
    return Opening::Opened;
}

bool SqliteStoreProvider::readAll(int& rc)
{
    m_loaded.clear();
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(m_db, kSelectAll, -1, &select, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW)
            m_loaded[columnText(select, 0)][columnText(select, 1)] = columnText(select, 2);
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE)
        m_loaded.clear();
    return rc == SQLITE_DONE;
}

// The damaged file, and the journal that belongs to it, beside it under the first free
// name; linked first, so that nothing that stands under that name is replaced.
bool SqliteStoreProvider::putAside()
{
    for (int n = 1; n < 1000; ++n) {
        std::string aside = asideName(m_path, n);
        if (::link(m_path.c_str(), aside.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            m_log.line("store database " + m_path + " could not be kept aside: " + std::strerror(errno));
            return false;
        }
        if (::unlink(m_path.c_str()) != 0) {
            ::unlink(aside.c_str());
            return false;
        }
        std::string journal = m_path + "-journal";
        if (::access(journal.c_str(), F_OK) == 0 && ::rename(journal.c_str(), (aside + "-journal").c_str()) != 0)
            ::unlink(journal.c_str());
        m_setAside = aside;
        return true;
    }
    return false;
}

void SqliteStoreProvider::fallBackToMemory(const std::string& why)
{
    bool held = m_db && (sqlite3_extended_errcode(m_db) & 0xFF) == SQLITE_BUSY;
    m_access = held ? SaveAccess::HeldElsewhere : SaveAccess::MemoryOnly;
    m_log.line("store database " + (m_path.empty() ? std::string("(none)") : m_path) + " unused: "
        + (held ? "another process holds it locked, and " : "") + why + "; saves are kept for this run only");
    close();
}

void SqliteStoreProvider::close()
{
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

bool SqliteStoreProvider::handOut()
{
    bool changed = false;
    for (auto& [name, store] : m_stores) {
        std::map<std::string, std::string> values;
        if (auto it = m_loaded.find(name); it != m_loaded.end()) {
            values = std::move(it->second);
            m_loaded.erase(it);
        }
        changed = store->reread(std::move(values)) || changed;
    }
    return changed;
}

std::optional<long long> SqliteStoreProvider::dataVersion()
{
    sqlite3_stmt* statement = nullptr;
    std::optional<long long> version;
    if (sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

bool SqliteStoreProvider::refresh()
{
    if (!m_db)
        return false;
    // A look, not a wait: a file that another process has locked is read the next time.
    sqlite3_busy_timeout(m_db, 0);
    bool changed = false;
    auto version = dataVersion();
    int rc = SQLITE_OK;
    if (version && version != m_dataVersion && readAll(rc)) {
        m_dataVersion = version;
        changed = handOut();
    }
    sqlite3_busy_timeout(m_db, int(m_busyTimeout.count()));
    return changed;
}

SqliteStore::Writer::Outcome SqliteStoreProvider::write(const std::string& store, const std::map<std::string, std::string>& changes,
    const std::map<std::string, std::optional<std::string>>& expected, std::map<std::string, std::string>& now)
{
    if (!durable()) {
        // Not writable at start (read-only, or locked by another copy): tried again, so
        // saving comes back once access does.
        if (m_path.empty())
            return Outcome::Failed;
        close();
        if (openDatabase(m_busyTimeout) != Opening::Opened) {
            close();
            return Outcome::Failed;
        }
        handOut();
        if (!durable())
            return Outcome::Failed;
        m_log.line("store database " + m_path + " can be written again");
    }
    // IMMEDIATE takes the write lock up front (waiting out the busy timeout), so a
    // busy database fails here and not halfway through the rows.
    bool ok = exec("BEGIN IMMEDIATE");
    bool changedElsewhere = false;
    for (auto it = changes.begin(); ok && !changedElsewhere && it != changes.end(); ++it) {
        auto want = expected.find(it->first);
        if (want == expected.end())
            continue;
        sqlite3_stmt* select = nullptr;
        ok = sqlite3_prepare_v2(m_db, kSelectOne, -1, &select, nullptr) == SQLITE_OK;
        if (ok) {
            bind(select, 1, store);
            bind(select, 2, it->first);
            int rc = sqlite3_step(select);
            ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
            std::optional<std::string> held;
            if (rc == SQLITE_ROW)
                held = columnText(select, 0);
            changedElsewhere = ok && held != want->second;
        }
        sqlite3_finalize(select);
    }
    if (ok && changedElsewhere) {
        now.clear();
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(m_db, kSelectStore, -1, &select, nullptr) == SQLITE_OK) {
            bind(select, 1, store);
            while (sqlite3_step(select) == SQLITE_ROW)
                now[columnText(select, 0)] = columnText(select, 1);
        }
        sqlite3_finalize(select);
        exec("ROLLBACK");
        m_log.line("store " + store + " not saved to " + m_path + ": another process changed it since it was read");
        return Outcome::ChangedElsewhere;
    }
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        sqlite3_reset(m_upsert);
        bind(m_upsert, 1, store);
        bind(m_upsert, 2, it->first);
        bind(m_upsert, 3, it->second);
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
        return Outcome::Failed;
    }
    return Outcome::Written;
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
