#include "platform/desktop/DesktopDocuments.h"

#include "platform/DocumentPath.h"
#include "platform/Services.h"

#include <glib.h>

#include <algorithm>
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
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
}

DesktopDocuments::~DesktopDocuments()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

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
    return DocumentPath::valid(path) && ::stat(full(path).c_str(), &st) == 0;
}

void DesktopDocuments::readInBackground(const std::string& path, ReadCompletion completion)
{
    Read read;
    read.completion = std::move(completion);
    if (DocumentPath::valid(path)) {
        read.file = full(path);
    } else {
        m_log.line("documents: refused to read \"" + path + "\": not a plain relative path");
        read.done = true;
    }
    {
        std::lock_guard lock(m_mutex);
        read.sequence = m_nextSequence++;
        m_reads.push_back(std::move(read));
        if (!m_worker.joinable())
            m_worker = std::thread([this] { work(); });
    }
    m_wake.notify_one();
}

void DesktopDocuments::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] {
            return m_stopping || std::any_of(m_reads.begin(), m_reads.end(), [](const Read& r) { return !r.done; });
        });
        if (m_stopping)
            return;
        auto it = std::find_if(m_reads.begin(), m_reads.end(), [](const Read& r) { return !r.done; });
        std::uint64_t sequence = it->sequence;
        std::string file = it->file;
        lock.unlock();
        std::optional<std::string> content = readAll(file);
        lock.lock();
        // The deque only loses reads from its front once they are done, so the one
        // being read is still there.
        for (auto& read : m_reads) {
            if (read.sequence == sequence) {
                read.content = std::move(content);
                read.done = true;
            }
        }
        m_finished.notify_all();
    }
}

int DesktopDocuments::deliverCompleted() { return deliver(false); }

int DesktopDocuments::finishAll()
{
    int delivered = 0;
    while (pending())
        delivered += deliver(true);
    return delivered;
}

int DesktopDocuments::deliver(bool wait)
{
    int delivered = 0;
    std::unique_lock lock(m_mutex);
    // Reads asked for by the completions below are not waited for in this round.
    std::uint64_t last = m_nextSequence;
    while (!m_reads.empty() && m_reads.front().sequence < last) {
        if (!m_reads.front().done) {
            if (!wait)
                break;
            m_finished.wait(lock, [this] { return m_reads.front().done; });
        }
        Read read = std::move(m_reads.front());
        m_reads.pop_front();
        lock.unlock();
        if (!read.content && !read.file.empty())
            m_log.line("documents: could not read " + read.file);
        if (read.completion)
            read.completion(std::move(read.content));
        ++delivered;
        lock.lock();
    }
    return delivered;
}

bool DesktopDocuments::pending() const
{
    std::lock_guard lock(m_mutex);
    return !m_reads.empty();
}

bool DesktopDocuments::writeText(const std::string& path, const std::string& text)
{
    return write(path, text.data(), text.size());
}

bool DesktopDocuments::writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    return write(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool DesktopDocuments::ensureRoot()
{
    if (isFolder(m_root))
        return true;
    if (g_mkdir_with_parents(m_root.c_str(), 0755) == 0)
        return true;
    m_log.line("documents: cannot create the folder " + m_root + ": " + errorText(errno));
    return false;
}

bool DesktopDocuments::write(const std::string& path, const char* data, std::size_t size)
{
    if (!DocumentPath::valid(path)) {
        m_log.line("documents: refused to write \"" + path + "\": not a plain relative path");
        return false;
    }
    if (!ensureRoot())
        return false;
    std::string target = full(path);
    std::string parent = DocumentPath::parent(path);
    std::string folder = parent.empty() ? m_root : full(parent);
    std::string name = path.substr(parent.empty() ? 0 : parent.size() + 1);

    // A fresh name per attempt in the target's own folder, so the rename stays inside
    // one file system; O_EXCL never reuses a file someone else made.
    static std::atomic<unsigned> counter { 0 };
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = folder + "/." + name + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        m_log.line("documents: cannot write " + target + ": " + errorText(errno));
        return false;
    }

    const char* step = "write";
    bool ok = writeAll(fd, data, size);
    if (ok) {
        step = "sync";
        ok = ::fsync(fd) == 0;
    }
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
        m_log.line(std::string("documents: cannot write ") + target + " (" + step + "): " + errorText(error));
        return false;
    }
    // The rename is durable once the folder's entry is on disk; a failure here no
    // longer risks the content, so it is not a failed write.
    syncFolder(folder);
    return true;
}

bool DesktopDocuments::createFolders(const std::string& path)
{
    if (!DocumentPath::valid(path)) {
        m_log.line("documents: refused to create \"" + path + "\": not a plain relative path");
        return false;
    }
    if (!ensureRoot())
        return false;
    std::string folder = full(path);
    if (g_mkdir_with_parents(folder.c_str(), 0755) != 0 || !isFolder(folder)) {
        m_log.line("documents: cannot create the folder " + folder + ": " + errorText(errno));
        return false;
    }
    return true;
}

}
