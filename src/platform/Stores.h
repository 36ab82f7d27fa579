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
    // Writes the pending changes durably (all or nothing). False when they could not be
    // written; they stay pending and the old durable value stays whole.
    virtual bool flush() = 0;
    // Drops the changes not yet made durable: reads give the durable values again (after a
    // flush that failed, what the user sees stays what the disk holds).
    virtual void discard() = 0;
};

class StoreProvider {
public:
    virtual ~StoreProvider() = default;
    // Opens (or creates) the store of that name. The provider keeps ownership; the
    // reference stays valid for the life of the provider.
    virtual Store& open(const std::string& name) = 0;
};

}
