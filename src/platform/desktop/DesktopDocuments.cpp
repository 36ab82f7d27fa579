/*
 * Keeps the app's documents as files under one root folder, with names checked by
 * DocumentPath::valid before the disk is touched. Reads run as queued work and hand their content
 * to a completion. Queued and direct writes both end in store(), which checks the path, makes the
 * root and writes, and returns its failure as text instead of logging it. The log line is then
 * written by whoever asked: write() at once, or the delivery step of a background write. Queued
 * results reach their completions through deliverCompleted() or finishAll().
 */
#include "platform/desktop/DesktopDocuments.h"

#include "platform/DocumentPath.h"
#include "platform/Services.h"
#include "platform/desktop/Files.h"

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

// Far above any file the app keeps among the documents (an exported picture is a few MB).
constexpr std::uint64_t kMaxReadBytes = 64u << 20;

// stat follows links, so a link that leads to a folder counts as one here, unlike the lstat check
// in removeLeftovers().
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
    // full() adds its own slash, so "/home/u/Documents//" is cut to "/home/u/Documents". The size
    // check leaves a root of "/" as it is and lets an empty root through.
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
}

DesktopDocuments::~DesktopDocuments() = default;

std::string DesktopDocuments::defaultRoot()
{
    // GLib owns the returned string, which is copied into the result and must not be freed. A null
    // or relative answer falls through to the home folder.
    if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); documents && documents[0] == '/')
        return documents;
    const char* home = std::getenv("HOME");
    std::string folder = home && home[0] == '/' ? home : g_get_home_dir();
    // A home that is not there is not made: with no home there is no documents folder.
    if (folder.empty() || !isFolder(folder))
        return {};
    return folder + "/Documents";
}

// True for a folder as well as a file; a link whose target is gone counts as absent.
bool DesktopDocuments::exists(const std::string& path) const
{
    struct stat st {};
    return DocumentPath::valid(path) && ::stat(full(path).c_str(), &st) == 0;
}

void DesktopDocuments::readInBackground(const std::string& path, ReadCompletion completion)
{
    // A refused path still takes its turn in the queue, so completions keep their order.
    std::string file = DocumentPath::valid(path) ? full(path) : std::string();
    if (file.empty())
        m_log.line("documents: refused to read \"" + path + "\": not a plain relative path");
    // The outer function is the work, and the one it returns is the delivery. An empty file name
    // marks a refused path: the disk is not read, the completion gets nullopt, and no second line
    // is logged.
    m_queue.add([this, path, file, completion = std::move(completion)]() -> std::function<void()> {
        std::string failure;
        bool missing = false;
        auto content = file.empty() ? std::nullopt : files::readWhole(m_root, path, kMaxReadBytes, failure, &missing);
        return [this, file, completion, content = std::move(content), failure, missing]() mutable {
            if (!content && !file.empty())
                m_log.line(missing ? "documents: could not read " + file : "documents: " + failure);
            if (completion)
                completion(std::move(content));
        };
    });
}

void DesktopDocuments::writeInBackground(const std::string& path, std::vector<std::uint8_t> bytes, WriteCompletion completion)
{
    // Copies of the queued function share this one buffer instead of each copying the bytes.
    auto held = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    // The path is not checked before queueing: store() refuses a bad one, and the completion hears
    // false in its turn.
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

// Writes on the calling thread without going through the queue, so it does not wait for background
// writes asked for earlier, even to the same path.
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
    if (m_root.empty())
        return "documents: there is no documents folder (no home folder)";
    // Missing parent folders are made too, with mode 0755 less the umask. The empty string means
    // the root is there.
    if (isFolder(m_root) || g_mkdir_with_parents(m_root.c_str(), 0755) == 0)
        return {};
    return "documents: cannot create the folder " + m_root + ": " + std::strerror(errno);
}

bool DesktopDocuments::write(const std::string& path, const char* data, std::size_t size)
{
    std::string failure = store(path, data, size);
    if (!failure.empty())
        m_log.line(failure);
    return failure.empty();
}

std::string DesktopDocuments::store(const std::string& path, const char* data, std::size_t size) const
{
    // Checked before ensureRoot(), so a refused path does not bring the root folder into being.
    if (!DocumentPath::valid(path))
        return "documents: refused to write \"" + path + "\": not a plain relative path";
    if (std::string failure = ensureRoot(); !failure.empty())
        return failure;
    std::string failure = files::writeAtomically(m_root, path, std::string_view(data, size));
    return failure.empty() ? failure : "documents: " + failure;
}

// Works on the calling thread. Named folders that are invalid or absent are skipped without a log
// line; three files removed from the root and two from a named folder return 5 and log one line.
int DesktopDocuments::removeLeftovers(const std::vector<std::string>& folders)
{
    if (m_root.empty())
        return 0;
    int removed = files::removeLeftovers(m_root, 0);
    for (const auto& folder : folders) {
        struct stat st {};
        // A folder of the documents' own, not one a link leads to.
        if (DocumentPath::valid(folder) && ::lstat(full(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            removed += files::removeLeftovers(full(folder), 0);
    }
    if (removed > 0)
        m_log.line("documents: removed " + std::to_string(removed) + " temporary files that interrupted writes left in " + m_root);
    return removed;
}

bool DesktopDocuments::createFolders(const std::string& path)
{
    if (!DocumentPath::valid(path)) {
        m_log.line("documents: refused to create \"" + path + "\": not a plain relative path");
        return false;
    }
    // The root comes first, since the folders are made relative to it; a failure here is logged as
    // it stands because ensureRoot() already puts "documents: " in front.
    if (std::string failure = ensureRoot(); !failure.empty()) {
        m_log.line(failure);
        return false;
    }
    if (std::string failure = files::createFolders(m_root, path); !failure.empty()) {
        m_log.line("documents: " + failure);
        return false;
    }
    return true;
}

}
