#pragma once

#include "platform/Stores.h"
#include "platform/desktop/SqliteStore.h"

#include <chrono>
#include <map>
#include <memory>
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
// A database that cannot be used (cannot be created, is not a database, cannot be read)
// is logged once; the stores then live in memory for this run and every flush returns
// false, leaving the file as it was. A read-only database is read, and its flushes return
// false. A write lock that another process holds at start-up is waited for a little
// (kStartupLockWait at most); then the stores are read if they can be, and saving stays
// off for the run (saveAccess() says so). A lock met at flush time fails that flush only.
// A table written without its primary key (by hand, or by an older build) is read and
// rebuilt with the key in one transaction.
class SqliteStoreProvider : public StoreProvider, public SqliteStore::Writer {
public:
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout { 2000 };
    static constexpr std::chrono::milliseconds kStartupLockWait { 500 };

    SqliteStoreProvider(std::string databasePath, Log& log, std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    ~SqliteStoreProvider() override;
    SqliteStoreProvider(const SqliteStoreProvider&) = delete;
    SqliteStoreProvider& operator=(const SqliteStoreProvider&) = delete;

    Store& open(const std::string& name) override;
    SaveAccess saveAccess() const override { return m_access; }

    const std::string& path() const { return m_path; }
    // Whether flushes can reach the file in this run.
    bool durable() const override { return m_upsert != nullptr; }

    // Writes changes of one store in one transaction; false (and one log line) when
    // the transaction could not be committed, in which case nothing of it is written.
    bool write(const std::string& store, const std::map<std::string, std::string>& changes) override;

    // The database file inside the app's data folder (DataFolder.h); empty when there is
    // no folder.
    static std::string defaultDatabasePath();

private:
    bool connect(std::chrono::milliseconds busyTimeout);
    bool prepareTable(std::string& error);
    bool addPrimaryKey();
    bool load(std::chrono::milliseconds busyTimeout);
    void fallBackToMemory(const std::string& why);
    bool exec(const char* sql);
    std::string lastError() const;

    std::string m_path;
    Log& m_log;
    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_upsert { nullptr };
    SaveAccess m_access { SaveAccess::Available };
    std::map<std::string, std::map<std::string, std::string>> m_loaded;
    std::map<std::string, std::unique_ptr<SqliteStore>> m_stores;
};

}
