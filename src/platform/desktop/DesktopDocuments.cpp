/*
 * Keeps files under one root folder, checking each path before it is joined to the root.
 * Background requests go through m_queue: the disk work runs on its worker and hands back a
 * closure that logs and calls the completion on the app thread. Direct and queued writes meet in
 * store(), which returns the failure text instead of logging it, since it may be running on the
 * worker.
 */
#include "platform/desktop/DesktopDocuments.h"

#include "platform/DocumentPath.h"
#include "platform/Services.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::platform {

namespace {

std::string errorText(int error) { return std::strerror(error); }

// write() may take only part of the data, so the loop goes on from where it stopped. A return of 0
// counts as failure, which keeps the loop from spinning; a size of 0 succeeds at once.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// An empty file gives an empty string, a failure nullopt. A folder opens but fails at the first
// read, so it ends as nullopt too.
std::optional<std::string> readAll(const std::string& file)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return content;
}

bool syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}

DesktopDocuments::DesktopDocuments(Log& log, std::string root)
    : m_log(log)
    , m_root(std::move(root))
{
    // full() adds the slash itself: "/home/docs//" becomes "/home/docs", while a lone "/" is kept.
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
}

DesktopDocuments::~DesktopDocuments() = default;

std::string DesktopDocuments::defaultRoot()
{
    if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); documents && documents[0] == '/')
        return documents;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] == '/' ? home : g_get_home_dir()) + "/Documents";
}

bool DesktopDocuments::exists(const std::string& path) const
{
    struct stat st {};
    // The path is checked first, so a refused one never reaches the disk. Folders count as well as
    // files.
    return DocumentPath::valid(path) && ::stat(full(path).c_str(), &st) == 0;
}

void DesktopDocuments::readInBackground(const std::string& path, ReadCompletion completion)
{
    // A refused path still takes its turn in the queue, so completions keep their order.
    std::string file = DocumentPath::valid(path) ? full(path) : std::string();
    if (file.empty())
        m_log.line("documents: refused to read \"" + path + "\": not a plain relative path");
    m_queue.add([this, file, completion = std::move(completion)]() -> std::function<void()> {
        // An empty name marks the refused path: nothing is opened and the completion gets nullopt,
        // as for a failed read.
        auto content = file.empty() ? std::nullopt : readAll(file);
        return [this, file, completion, content = std::move(content)]() mutable {
            if (!content && !file.empty())
                m_log.line("documents: could not read " + file);
            if (completion)
                completion(std::move(content));
        };
    });
}

void DesktopDocuments::writeInBackground(const std::string& path, std::vector<std::uint8_t> bytes, WriteCompletion completion)
{
    // Shared because copying a std::function copies what it captured; a copy then holds the same
    // buffer instead of duplicating the bytes.
    auto held = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    m_queue.add([this, path, held, completion = std::move(completion)]() -> std::function<void()> {
        // The log is written on the app thread, with the completion.
        std::string failure = store(path, reinterpret_cast<const char*>(held->data()), held->size());
        held->clear();
        return [this, failure, completion] {
            if (!failure.empty())
                m_log.line(failure);
            if (completion)
                completion(failure.empty());
        };
    });
}

int DesktopDocuments::deliverCompleted() { return m_queue.deliverCompleted(); }

int DesktopDocuments::finishAll() { return m_queue.finishAll(); }

bool DesktopDocuments::pending() const { return m_queue.pending(); }

bool DesktopDocuments::writeText(const std::string& path, const std::string& text)
{
    return write(path, text.data(), text.size());
}

bool DesktopDocuments::writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    return write(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string DesktopDocuments::ensureRoot() const
{
    if (isFolder(m_root) || g_mkdir_with_parents(m_root.c_str(), 0755) == 0)
        return {};
    return "documents: cannot create the folder " + m_root + ": " + errorText(errno);
}

// Runs on the calling thread without queueing, so it can finish before a background write to the
// same path asked for earlier, which then replaces this content. Calling finishAll() beforehand
// settles the order.
bool DesktopDocuments::write(const std::string& path, const char* data, std::size_t size)
{
    std::string failure = store(path, data, size);
    if (!failure.empty())
        m_log.line(failure);
    return failure.empty();
}

// Only the root is created here. A missing subfolder makes the open fail, so createFolders("art")
// has to come before a first write to "art/hero.png".
std::string DesktopDocuments::store(const std::string& path, const char* data, std::size_t size) const
{
    if (!DocumentPath::valid(path))
        return "documents: refused to write \"" + path + "\": not a plain relative path";
    if (std::string failure = ensureRoot(); !failure.empty())
        return failure;
    std::string target = full(path);
    std::string parent = DocumentPath::parent(path);
    std::string folder = parent.empty() ? m_root : full(parent);
    // For "art/hero.png" the parent is "art" and the name starts at index 4, giving "hero.png";
    // without a parent the whole path is the name.
    std::string name = path.substr(parent.empty() ? 0 : parent.size() + 1);

    // A fresh name per attempt in the target's own folder, so the rename stays inside
    // one file system; O_EXCL never reuses a file someone else made.
    static std::atomic<unsigned> counter { 0 };
    std::string temporary;
    int fd = -1;
    // The counter is atomic because the app thread and the worker can both be in here. Only a name
    // already taken is tried again, eight attempts at most; another error ends the loop at once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = folder + "/." + name + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return "documents: cannot write " + target + ": " + errorText(errno);

    const char* step = "write";
    bool ok = writeAll(fd, data, size);
    if (ok) {
        step = "sync";
        // Synced before the rename: otherwise a crash could leave the target's name on data that
        // never reached the disk.
        ok = ::fsync(fd) == 0;
    }
    // Saved now, since close() and unlink() can overwrite errno. The close runs whatever happened
    // before, and its own error counts only if the earlier steps went well, so the first failure
    // is the one reported.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        step = "close";
        error = errno;
    }
    if (ok) {
        step = "replace";
        ok = ::rename(temporary.c_str(), target.c_str()) == 0;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return std::string("documents: cannot write ") + target + " (" + step + "): " + errorText(error);
    }
    // The rename is durable once the folder's entry is on disk; a failure here no
    // longer risks the content, so it is not a failed write.
    syncFolder(folder);
    return {};
}

bool DesktopDocuments::createFolders(const std::string& path)
{
    if (!DocumentPath::valid(path)) {
        m_log.line("documents: refused to create \"" + path + "\": not a plain relative path");
        return false;
    }
    if (std::string failure = ensureRoot(); !failure.empty()) {
        m_log.line(failure);
        return false;
    }
    std::string folder = full(path);
    if (g_mkdir_with_parents(folder.c_str(), 0755) != 0 || !isFolder(folder)) {
        m_log.line("documents: cannot create the folder " + folder + ": " + errorText(errno));
        return false;
    }
    return true;
}

}
