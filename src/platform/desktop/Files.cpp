/*
 * Reads, writes and tidies files through folder descriptors rather than whole paths. partsOf()
 * splits and vets the relative path, openFolder() walks down from the root one part at a time, and
 * the last step acts on a name inside the folder it returns. Writing fills a temporary file and
 * renames it over the target; reading goes through RegularFile, which checks what it has opened
 * before handing out a byte. removeLeftovers() recognises temporary files by their names alone, so
 * temporaryWriter() and the name built in writeAtomically() have to change together.
 */
#include "platform/desktop/Files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orv::platform::files {

namespace {

std::string errorText(int error) { return std::strerror(error); }

// A file descriptor closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) { }
    Fd(Fd&& other) noexcept : m_fd(other.release()) { }
    // Releasing the other side first makes a move onto itself harmless: m_fd is already -1 when
    // reset() runs, so nothing is closed and the same number is put back.
    Fd& operator=(Fd&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~Fd() { reset(-1); }
    int get() const { return m_fd; }
    // Descriptor 0 is a valid one, so only negative numbers count as empty.
    explicit operator bool() const { return m_fd >= 0; }
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd { -1 };
};

// The parts of a relative path; empty when one of them is empty, "." or "..".
std::vector<std::string> partsOf(std::string_view relative)
{
    std::vector<std::string> parts;
    // The parts are later passed on as C strings, which a NUL would cut short, so that another
    // name than the one checked would be used.
    if (relative.find('\0') != std::string_view::npos)
        return {};
    std::size_t start = 0;
    // The <= lets a trailing slash show up as an empty part: for "a/" the second round starts at
    // 2, the size, finds nothing there and refuses the whole path. An empty path is refused in the
    // same way.
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        std::string_view part = relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return {};
        parts.emplace_back(part);
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// Gives the text for messages only; no file is opened by it. A root that ends in a slash gets no
// second one: "/" with "a" and "b" gives "/a/b".
std::string joined(const std::string& root, const std::vector<std::string>& parts, std::size_t count)
{
    std::string path = root;
    for (std::size_t i = 0; i < count && i < parts.size(); ++i)
        path += (path.empty() || path.back() != '/' ? "/" : "") + parts[i];
    return path;
}

// Why the entry name in the folder fd cannot be gone through as a folder.
std::string notAFolder(int folder, const std::string& name, const std::string& path, int error)
{
    // Looks at the entry again only to word the message. The error comes in as a parameter because
    // this call can overwrite errno.
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode))
            return path + " is a symbolic link, not a folder of the app's";
        if (!S_ISDIR(info.st_mode))
            return path + " is not a folder";
    }
    return path + ": " + errorText(error);
}

// The folder root/parts[0]/.../parts[count-1], opened without following a link below the
// root, made on the way when make is set.
Fd openFolder(const std::string& root, const std::vector<std::string>& parts, std::size_t count, bool make, std::string& failure)
{
    Fd folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        failure = root + ": " + errorText(errno);
        return {};
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = parts[i];
        // An entry that exists already is no failure here, whatever it is: the openat below
        // decides whether it is a real folder.
        if (make && ::mkdirat(folder.get(), name.c_str(), 0755) != 0 && errno != EEXIST) {
            failure = "cannot create the folder " + joined(root, parts, i + 1) + ": " + errorText(errno);
            return {};
        }
        Fd next(::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            failure = notAFolder(folder.get(), name, joined(root, parts, i + 1), errno);
            return {};
        }
        // The move closes the parent, so a deep path holds no more than two folders open at once.
        folder = std::move(next);
    }
    return folder;
}

// write() may take fewer bytes than it was given, so this goes on from where it stopped, and
// starts again after a signal. On false, errno holds the reason.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, and the caller's message would otherwise show
            // a stale one.
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Makes every folder of a path that is missing, from the top.
bool makeWithParents(const std::string& path)
{
    struct stat info {};
    // stat() follows links, so a link to a folder passes as a folder here, unlike below the root.
    // The comma expression yields false and leaves ENOTDIR for the caller's message.
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) || (errno = ENOTDIR, false);
    // With only "/a" there, "/a/b/c" recurses to "/a/b" and then "/a", and makes b and c on the
    // way back. The slash > 0 test ends the recursion at the top of the file system.
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeWithParents(path.substr(0, slash)))
        return false;
    // Another process may have made the folder since the stat(), which serves just as well.
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}

std::string writeAtomically(const std::string& root, std::string_view relative, std::span<const std::uint8_t> bytes)
{
    std::vector<std::string> parts = partsOf(relative);
    std::string target = joined(root, parts, parts.size());
    if (parts.empty())
        return "refused to write \"" + std::string(relative) + "\" in " + root + ": not a plain relative path";
    std::string failure;
    // The last part is the file's own name, so only the parts before it are opened as folders;
    // none is created.
    Fd folder = openFolder(root, parts, parts.size() - 1, false, failure);
    if (!folder)
        return "cannot write " + target + ": " + failure;
    const std::string& name = parts.back();
    struct stat info {};
    // A failing lookup is passed over, since a target that does not exist yet is the usual case of
    // a new file.
    if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        // A FIFO or a device node in the file's place is replaced, never written into:
        // the rename takes the name, not what it names.
        if (S_ISLNK(info.st_mode))
            return "refused to write " + target + ": it is a symbolic link";
        if (S_ISDIR(info.st_mode))
            return "cannot write " + target + ": it is a folder";
    }

    // A fresh name per attempt in the target's own folder, so the rename stays inside one
    // file system; O_EXCL never reuses (or follows) a file someone else made.
    static std::atomic<unsigned> counter { 0 };
    std::string temporary;
    Fd file;
    // Process 1234 writing "Bob7.png" tries ".Bob7.png.1234.0.tmp" first, and the shared counter
    // gives each thread a different number. Only a name already taken is worth another try; any
    // other error would come back the same way.
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temporary = "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        file.reset(::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file && errno != EEXIST)
            break;
    }
    if (!file)
        return "cannot write " + target + ": " + errorText(errno);

    const char* step = "write";
    bool ok = writeAll(file.get(), bytes.data(), bytes.size());
    if (ok) {
        // The content has to reach the disk before the rename, or a crash could leave the target's
        // name on a file whose bytes were never stored.
        step = "sync";
        ok = ::fsync(file.get()) == 0;
    }
    // Saved at once, because close() can overwrite the errno of the step that failed.
    int error = errno;
    // release() keeps the Fd from closing the same number a second time. A close that fails counts
    // as a failed write, unless an earlier step failed already and its error is the one to report.
    if (::close(file.release()) != 0 && ok) {
        ok = false;
        step = "close";
        error = errno;
    }
    if (ok) {
        step = "replace";
        // Both names are resolved in the folder already held open, so the rename lands there even
        // if the path to it has changed meanwhile.
        ok = ::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) == 0;
        error = errno;
    }
    if (!ok) {
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return "cannot write " + target + " (" + step + "): " + errorText(error);
    }
    // The rename is durable once the folder's entry is on disk; a failure here no longer
    // risks the content, so it is not a failed write.
    ::fsync(folder.get());
    return {};
}

std::string writeAtomically(const std::string& root, std::string_view relative, std::string_view text)
{
    return writeAtomically(root, relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string writeAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    // "/x/y.txt" becomes the root "/x" and the name "y.txt", "/y.txt" gets the root "/", and a
    // bare "y.txt" goes to the current folder. A path ending in a slash leaves an empty name,
    // which is refused.
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return writeAtomically(".", path, bytes);
    return writeAtomically(slash == 0 ? "/" : path.substr(0, slash), std::string_view(path).substr(slash + 1), bytes);
}

std::string createFolders(const std::string& root, std::string_view relative)
{
    std::vector<std::string> parts = partsOf(relative);
    if (parts.empty())
        return "refused to create \"" + std::string(relative) + "\" in " + root + ": not a plain relative path";
    // openFolder() creates only what lies below the root, so the root has to exist before it is
    // called.
    if (!makeWithParents(root))
        return "cannot create the folder " + root + ": " + errorText(errno);
    std::string failure;
    // The opened folder is closed again at once; what counts is the failure text, which stays
    // empty on success.
    openFolder(root, parts, parts.size(), true, failure);
    return failure;
}

std::optional<RegularFile> RegularFile::open(const std::string& root, std::string_view relative, std::uint64_t maxBytes,
    std::string& failure, bool* missing)
{
    if (missing)
        *missing = false;
    Fd file;
    std::string path = root;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    // It is dropped again below for the regular file's reads.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Without a relative part the root is the file itself, and O_NOFOLLOW is left out, so a link
    // is followed here.
    if (relative.empty()) {
        file.reset(::open(root.c_str(), kFlags));
    } else {
        std::vector<std::string> parts = partsOf(relative);
        path = joined(root, parts, parts.size());
        if (parts.empty()) {
            failure = "refused to read \"" + std::string(relative) + "\" in " + root + ": not a plain relative path";
            return std::nullopt;
        }
        Fd folder = openFolder(root, parts, parts.size() - 1, false, failure);
        if (!folder) {
            // A folder missing on the way counts as a missing file too.
            if (missing)
                *missing = errno == ENOENT;
            failure = "cannot read " + path + ": " + failure;
            return std::nullopt;
        }
        file.reset(::openat(folder.get(), parts.back().c_str(), kFlags | O_NOFOLLOW));
        if (!file && errno == ELOOP) {
            failure = "refused to read " + path + ": it is a symbolic link";
            return std::nullopt;
        }
    }
    if (!file) {
        if (missing)
            *missing = errno == ENOENT;
        failure = "cannot read " + path + ": " + errorText(errno);
        return std::nullopt;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the type and size belong to the very file
    // that will be read, even if the name is given to another one meanwhile.
    if (::fstat(file.get(), &info) != 0) {
        failure = "cannot read " + path + ": " + errorText(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        failure = "refused to read " + path + ": it is not a regular file";
        return std::nullopt;
    }
    // The bound is inclusive: a file of exactly maxBytes is accepted.
    if (std::uint64_t(info.st_size) > maxBytes) {
        failure = "refused to read " + path + ": " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes)
            + " such a file may hold";
        return std::nullopt;
    }
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    // The descriptor passes to the RegularFile, whose destructor closes it from here on.
    return RegularFile(file.release(), std::uint64_t(info.st_size));
}

// The moved-from object is left with -1, so its destructor does not close the descriptor that now
// belongs to this one.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_size(other.m_size)
    , m_read(other.m_read)
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    // Without this test a move onto itself would close the descriptor and then keep its number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
        m_read = other.m_read;
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RegularFile::read(void* into, std::size_t size)
{
    // m_read never passes m_size, so the subtraction cannot wrap. With 8 of 10 bytes read, a
    // request for 3 is refused before anything is read, and one for 2 goes through.
    if (size > m_size - m_read)
        return false;
    auto* at = static_cast<std::uint8_t*>(into);
    while (size > 0) {
        ssize_t n = ::read(m_fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means that the file has shrunk since it was opened. The buffer may be partly filled
        // by then, and m_read counts those bytes.
        if (n <= 0)
            return false;
        at += n;
        size -= std::size_t(n);
        m_read += std::uint64_t(n);
    }
    return true;
}

std::optional<std::string> RegularFile::readRest()
{
    // Sized by what was left at opening, so bytes appended since then are not read.
    std::string content(std::size_t(m_size - m_read), '\0');
    std::size_t got = 0;
    // A file that shrinks while it is read gives what it still held.
    while (got < content.size()) {
        ssize_t n = ::read(m_fd, content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    m_read += got;
    content.resize(got);
    return content;
}

std::optional<std::string> readWhole(const std::string& root, std::string_view relative, std::uint64_t maxBytes, std::string& failure,
    bool* missing)
{
    auto file = RegularFile::open(root, relative, maxBytes, failure, missing);
    if (!file)
        return std::nullopt;
    auto content = file->readRest();
    if (!content)
        failure = "cannot read " + joined(root, partsOf(relative), partsOf(relative).size()) + ": " + errorText(errno);
    return content;
}

std::optional<long> temporaryWriter(std::string_view name)
{
    // ".NAME.PID.N.tmp"
    constexpr std::string_view kEnd = ".tmp";
    // A cheap first test; the checks below ask for more, as the shortest name they accept,
    // ".a.1.0.tmp", has ten characters.
    if (name.size() < 8 || name.front() != '.' || !name.ends_with(kEnd))
        return std::nullopt;
    std::string_view rest = name.substr(0, name.size() - kEnd.size());
    // Takes the last ".digits" off rest. Working from the right allows dots in NAME:
    // ".Bob7.png.1234.0" gives 0, then 1234, and leaves ".Bob7.png".
    auto number = [&rest]() -> std::optional<long> {
        std::size_t dot = rest.rfind('.');
        // The difference includes the dot, so at most eleven digits pass; a dot with nothing after
        // it is refused.
        if (dot == std::string_view::npos || dot + 1 >= rest.size() || rest.size() - dot > 12)
            return std::nullopt;
        long value = 0;
        for (char c : rest.substr(dot + 1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        rest = rest.substr(0, dot);
        return value;
    };
    // Tests whether there is a number, not its value: the counter starts at 0, which is valid.
    if (!number())
        return std::nullopt;
    auto pid = number();
    // Something of NAME must be left between the leading dot and the PID.
    if (!pid || *pid <= 0 || rest.size() < 2)
        return std::nullopt;
    return pid;
}

namespace {

int removeLeftoversIn(int folderFd, int depth)
{
    int removed = 0;
    // fdopendir() takes over the descriptor it is given and closedir() closes it, while folderFd
    // is still needed for the removals below, so the listing gets a duplicate.
    Fd own(::dup(folderFd));
    if (!own)
        return 0;
    DIR* listing = ::fdopendir(own.get());
    if (!listing)
        return 0;
    // The listing owns the duplicate now; only when fdopendir() fails does the Fd close it.
    own.release();
    // Names are gathered first and acted on after the listing is closed, so the folder does not
    // change while it is being read.
    std::vector<std::string> leftovers, folders;
    while (dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            folders.emplace_back(name);
            continue;
        }
        // Signal 0 sends nothing and only asks whether the process exists. When the PID has since
        // gone to another running process, the file is kept.
        auto pid = temporaryWriter(name);
        // A writer that is gone cannot be signalled; one still running (or of another
        // user, EPERM) keeps its file.
        if (S_ISREG(info.st_mode) && pid && pid != ::getpid() && ::kill(pid_t(*pid), 0) != 0 && errno == ESRCH)
            leftovers.emplace_back(name);
    }
    ::closedir(listing);
    // A file that cannot be removed is passed over and not counted.
    for (const auto& name : leftovers)
        removed += ::unlinkat(folderFd, name.c_str(), 0) == 0;
    // Depth 0 covers this folder alone, 1 its direct subfolders as well.
    if (depth > 0) {
        for (const auto& name : folders) {
            // O_NOFOLLOW again, since the entry may have been replaced by a link after it was
            // looked at.
            Fd inner(::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (inner)
                removed += removeLeftoversIn(inner.get(), depth - 1);
        }
    }
    return removed;
}

}

int removeLeftovers(const std::string& folder, int depth)
{
    // The starting folder may itself be a link, unlike those below it. One that cannot be opened
    // counts as having no leftovers.
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd ? removeLeftoversIn(fd.get(), depth) : 0;
}

}
