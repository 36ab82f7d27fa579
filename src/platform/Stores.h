#pragma once

#include <memory>
#include <optional>
#include <string>

namespace orv::platform {

// A named local persistent store of text values. set() changes the store at once for
// readers in this run; flush() makes every change durable in one step.
class Store {
public:
    virtual ~Store() = default;
    virtual const std::string& name() const = 0;
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    virtual void set(const std::string& key, const std::string& value) = 0;
    // Writes the pending changes durably (all or nothing), provided that every key they
    // change still holds on disk what this run last read or wrote there: another process
    // (another copy of the app) may have changed it since. False when they could not be
    // written; they stay pending and the old durable value stays whole.
    virtual bool flush() = 0;
    // Whether the last flush was refused because another process had changed a key it
    // changes: nothing was written, the pending changes are dropped and the store reads
    // what the disk holds now.
    virtual bool changedElsewhere() const = 0;
    // Drops the changes not yet made durable: reads give the durable values again (after a
    // flush that failed, what the user sees stays what the disk holds).
    virtual void discard() = 0;
};

// Whether the stores' changes can be saved in this run, and if not, why: the app tells the
// user, since a flush that cannot reach the disk otherwise fails in silence.
enum class SaveAccess {
    Available,
    // The saved values were read, but the file or its folder is not writable.
    ReadOnly,
    // Another process (another copy of the app) holds the saved values' write lock: what
    // could be read was read, and saving stays off for this run.
    HeldElsewhere,
    // Nothing could be read or written; the stores live in memory for this run.
    MemoryOnly,
};

class StoreProvider {
public:
    virtual ~StoreProvider() = default;
    virtual SaveAccess saveAccess() const = 0;
    // Opens (or creates) the store of that name. The provider keeps ownership; the
    // reference stays valid for the life of the provider.
    virtual Store& open(const std::string& name) = 0;
    // Reads again what another process wrote since this run last looked, into every store
    // without pending changes; true when any store's values changed. Never waits for
    // another process's lock: a busy file is looked at the next time.
    virtual bool refresh() = 0;
    // Whether the saved values could not be read at start (a damaged file, kept aside): the
    // stores start empty on a fresh file, and the user is told.
    virtual bool startedAfresh() const = 0;
};

}
