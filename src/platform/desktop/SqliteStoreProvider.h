#pragma once

#include "platform/Stores.h"
#include "platform/desktop/SqliteStore.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace orv::platform {

class Log;

// Every named store in one SQLite database file, one row per store and key:
//   stores(store TEXT, key TEXT, value TEXT, PRIMARY KEY(store, key))
// The whole table is read once when the provider is made, so opening a store and
// reading it never touch the file; a flush writes that store's pending changes in one
// committed transaction (synchronous=FULL), so a crash or power cut leaves the old
// values or the new ones. Names and values only ever reach SQLite as bound parameters.
//
// Another process (another copy of the app) may write the same file. A flush first checks,
// inside its transaction, that each key it changes still holds what this run last read or
// wrote; when one does not, nothing is written and the store takes what the file holds
// (changedElsewhere()). refresh() reads the file again when its data_version says another
// connection committed since.
//
// The file must be a regular file of its own: a symbolic link (to a file elsewhere, to
// /dev/zero) or anything else in its place is refused, never opened or created through,
// and the stores live in memory. A file that is not a database, cannot be read or holds
// another table is renamed aside whole (stores.damaged-N.sqlite3, with its journal) and a
// fresh database takes its place (startedAfresh() says so, for the user to be told). A
// read-only database is read, and its flushes return false; a database that could not be
// written at start (read-only, locked by another process) is tried again by each later
// flush, so saving comes back once access does. A write lock that another process holds
// at start-up is waited for a little (kStartupLockWait at most); one met at flush time is
// waited for no longer than busyTimeout (short, so that the app's frame is never held up)
// and fails that flush only. A table written without its primary key (by hand, or by an
// older build) is read and rebuilt with the key in one transaction.
class SqliteStoreProvider : public StoreProvider, public SqliteStore::Writer {
public:
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout { 12 };
    static constexpr std::chrono::milliseconds kStartupLockWait { 500 };

    SqliteStoreProvider(std::string databasePath, Log& log, std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    ~SqliteStoreProvider() override;
    SqliteStoreProvider(const SqliteStoreProvider&) = delete;
    SqliteStoreProvider& operator=(const SqliteStoreProvider&) = delete;

    Store& open(const std::string& name) override;
    SaveAccess saveAccess() const override { return m_access; }
    bool refresh() override;
    bool startedAfresh() const override { return !m_setAside.empty(); }

    const std::string& path() const { return m_path; }
    // Where a damaged database was put aside at start; empty when none was.
    const std::string& setAside() const { return m_setAside; }
    // Whether flushes can reach the file in this run.
    bool durable() const override { return m_upsert != nullptr; }

    // Writes changes of one store in one transaction (see SqliteStore::Writer); one log
    // line when the transaction could not be committed or was refused.
    Outcome write(const std::string& store, const std::map<std::string, std::string>& changes,
        const std::map<std::string, std::optional<std::string>>& expected, std::map<std::string, std::string>& now) override;

    // The database file inside the app's data folder (DataFolder.h); empty when there is
    // no folder.
    static std::string defaultDatabasePath();

private:
    enum class Opening { Opened, Damaged, Unusable };
    Opening openDatabase(std::chrono::milliseconds lockWait);
    bool connect(std::chrono::milliseconds lockWait);
    bool prepareTable(std::string& error, int& code);
    bool addPrimaryKey();
    Opening load();
    bool putAside();
    void fallBackToMemory(const std::string& why);
    void close();
    // Reads every row into m_loaded; false when the table cannot be read.
    bool readAll(int& rc);
    // After m_loaded was read again: the stores without pending changes take it.
    bool handOut();
    std::optional<long long> dataVersion();
    bool exec(const char* sql);
    std::string lastError() const;

    std::string m_path;
    Log& m_log;
    std::chrono::milliseconds m_busyTimeout;
    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_upsert { nullptr };
    SaveAccess m_access { SaveAccess::Available };
    std::string m_setAside;
    // Why the file was found damaged.
    std::string m_damage;
    std::optional<long long> m_dataVersion;
    std::map<std::string, std::map<std::string, std::string>> m_loaded;
    std::map<std::string, std::unique_ptr<SqliteStore>> m_stores;
};

}
