#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::platform {

// Files in the user's documents folder, addressed by relative paths with "/" between
// parts. A path that could leave the folder or name it ambiguously is refused as a
// whole (see DocumentPath): reads of it fail, writes return false, exists() is false.
// A write needs its folder to exist (createFolders first); only the documents folder
// itself is created on demand.
class Documents {
public:
    using ReadCompletion = std::function<void(std::optional<std::string>)>;
    using WriteCompletion = std::function<void(bool written)>;

    virtual ~Documents() = default;
    // The folder itself, for messages and tests.
    virtual std::string root() const = 0;
    virtual bool exists(const std::string& path) const = 0;
    // Reads a whole file off the app thread; the completion runs on the app thread from
    // deliverCompleted() with the content, or nothing when it cannot be read.
    virtual void readInBackground(const std::string& path, ReadCompletion completion) = 0;
    // Writes a whole file off the app thread, atomically as writeBytes does; the
    // completion runs on the app thread from deliverCompleted() with the outcome.
    // Background reads and writes are one queue: each runs after every one asked for
    // before it, so a read asked for after a write sees what was written.
    virtual void writeInBackground(const std::string& path, std::vector<std::uint8_t> bytes, WriteCompletion completion) = 0;
    // Runs the completions of the background work that has finished, oldest first,
    // stopping at the first still running.
    virtual int deliverCompleted() = 0;
    virtual bool pending() const = 0;
    // Blocks until all background work has finished, then delivers it.
    virtual int finishAll() = 0;
    // Atomic writes: a temporary file renamed over the target, so a reader sees the old
    // file or the new one. False on failure, with the old file left whole.
    virtual bool writeText(const std::string& path, const std::string& text) = 0;
    virtual bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
    // Creates the folder and any missing parents.
    virtual bool createFolders(const std::string& path) = 0;
};

}
