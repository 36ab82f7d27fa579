#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::platform::files {

// Every file the app writes or reads in its own folders goes through here.
//
// A place is a root folder and a relative path under it ("Images/Bob7.png"). The root is
// the user's or the system's choice and is taken as it is, a link included; below it
// nothing is followed: a folder on the way, or the file itself, that is a symbolic link is
// refused, so a link planted in the app's folders never takes a write (or a read) outside
// them. A relative path with an empty, "." or ".." part is refused as a whole.
//
// Failures come back as the text of a log line ("cannot write /x/y (sync): No space left on
// device"); empty means it worked.

// Writes the bytes as the file at root/relative so that a reader, a crash or a kill at any
// moment leaves the whole old file or the whole new one: a fresh temporary file
// ".NAME.PID.N.tmp" beside the target, synced, renamed over it, and the folder synced. The
// folders must exist (createFolders). On failure the temporary file is removed and the old
// file is untouched. Safe from any thread.
std::string writeAtomically(const std::string& root, std::string_view relative, std::span<const std::uint8_t> bytes);
std::string writeAtomically(const std::string& root, std::string_view relative, std::string_view text);
// The same for a whole path given by the user or a tool: its folder is the root.
std::string writeAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Makes root/relative and every missing folder on the way (the root too, with its parents).
std::string createFolders(const std::string& root, std::string_view relative);

// A regular file opened for reading, never blocking on its opening: a FIFO, a device or a
// folder in the file's place is refused before a byte is read, and so is a file larger than
// the reader's bound. Reads stop at the size the file had when it was opened.
class RegularFile {
public:
    // The file at root/relative (an empty relative: root itself is the file, taken as it
    // is). Nothing when it cannot be read, with why in failure; missing is set when there
    // is simply no such file.
    static std::optional<RegularFile> open(const std::string& root, std::string_view relative, std::uint64_t maxBytes,
        std::string& failure, bool* missing = nullptr);
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    std::uint64_t size() const { return m_size; }
    // Exactly size bytes, or false.
    bool read(void* into, std::size_t size);
    // The rest of the file, up to its size at opening.
    std::optional<std::string> readRest();
    // Whether everything the file held at opening has been read.
    bool atEnd() const { return m_read >= m_size; }

private:
    RegularFile(int fd, std::uint64_t size) : m_fd(fd), m_size(size) { }
    int m_fd { -1 };
    std::uint64_t m_size { 0 };
    std::uint64_t m_read { 0 };
};

// The whole of a regular file under the bound, or nothing with why in failure (and
// missing set when there is no such file).
std::optional<std::string> readWhole(const std::string& root, std::string_view relative, std::uint64_t maxBytes, std::string& failure,
    bool* missing = nullptr);

// Whether a name is one of writeAtomically's temporary files, and the process that made it.
std::optional<long> temporaryWriter(std::string_view name);
// Removes the temporary files that writers which are gone left in the folder (a kill
// between the temporary file's making and its renaming), looking depth levels of real
// folders down; those of a writer still running stay. Returns how many went.
int removeLeftovers(const std::string& folder, int depth = 1);

}
