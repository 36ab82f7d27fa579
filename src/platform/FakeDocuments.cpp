/*
 * Keeps files and folders in memory and imitates a worker with one queue of finished work.
 * Background reads and writes take effect the moment they are asked for; only their completions
 * wait in m_done, until deliverCompleted() or finishAll() runs them in order. So a read asked for
 * after a write sees the new content, and one asked for before it keeps the old.
 */
#include "platform/FakeDocuments.h"

#include "platform/DocumentPath.h"

namespace orv::platform {

FakeDocuments::FakeDocuments(std::string root)
    : m_root(std::move(root))
{
}

bool FakeDocuments::exists(const std::string& path) const
{
    return DocumentPath::valid(path) && (m_files.contains(path) || m_folders.contains(path));
}

void FakeDocuments::readInBackground(const std::string& path, ReadCompletion completion)
{
    m_readRequests.push_back(path);
    std::optional<std::string> content;
    if (DocumentPath::valid(path) && !fails(path))
        content = file(path);
    m_done.push_back([content = std::move(content), completion = std::move(completion)]() mutable {
        if (completion)
            completion(std::move(content));
    });
}

void FakeDocuments::writeInBackground(const std::string& path, std::vector<std::uint8_t> bytes, WriteCompletion completion)
{
    bool written = write(path, std::string(bytes.begin(), bytes.end()));
    m_done.push_back([written, completion = std::move(completion)] {
        if (completion)
            completion(written);
    });
}

int FakeDocuments::deliverCompleted()
{
    // Work asked for by the completions themselves waits for the next pump, as it would
    // on a real worker.
    return deliver(m_done.size());
}

int FakeDocuments::finishAll()
{
    int delivered = 0;
    // Unlike deliverCompleted(), goes round again for work the completions queue.
    while (!m_done.empty())
        delivered += deliver(m_done.size());
    return delivered;
}

int FakeDocuments::deliver(std::size_t count)
{
    int delivered = 0;
    for (; count > 0 && !m_done.empty(); --count) {
        // Popped before it runs, because the completion may push to m_done or deliver from it.
        Done done = std::move(m_done.front());
        m_done.pop_front();
        done();
        ++delivered;
    }
    return delivered;
}

bool FakeDocuments::writeText(const std::string& path, const std::string& text)
{
    return write(path, text);
}

bool FakeDocuments::writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    return write(path, std::string(bytes.begin(), bytes.end()));
}

bool FakeDocuments::write(const std::string& path, std::string content)
{
    // An empty parent means the root, which needs no folder entry; "a/b.txt" needs "a" created
    // first.
    std::string parent = DocumentPath::parent(path);
    bool ok = DocumentPath::valid(path) && !fails(path) && !m_folders.contains(path)
        && (parent.empty() || m_folders.contains(parent));
    if (ok)
        m_files[path] = content;
    // Refused attempts are recorded too, with ok false.
    m_writes.push_back({ path, std::move(content), ok });
    return ok;
}

bool FakeDocuments::createFolders(const std::string& path)
{
    auto parts = DocumentPath::parts(path);
    if (parts.empty() || fails(path))
        return false;
    std::string folder;
    // Checks every prefix before adding one, so a file in the way leaves no folders half made:
    // "a/b/c" tests "a", "a/b" and "a/b/c".
    for (const auto& part : parts) {
        folder += folder.empty() ? part : "/" + part;
        if (m_files.contains(folder))
            return false;
    }
    folder.clear();
    for (const auto& part : parts) {
        folder += folder.empty() ? part : "/" + part;
        m_folders.insert(folder);
    }
    return true;
}

void FakeDocuments::putFile(const std::string& path, std::string content)
{
    std::string parent = DocumentPath::parent(path);
    if (!parent.empty())
        createFolders(parent);
    // Stores directly, so the failure list does not stop the file and m_writes gains no entry.
    m_files[path] = std::move(content);
}

void FakeDocuments::removeFile(const std::string& path)
{
    m_files.erase(path);
}

std::optional<std::string> FakeDocuments::file(const std::string& path) const
{
    auto it = m_files.find(path);
    return it == m_files.end() ? std::nullopt : std::optional(it->second);
}

bool FakeDocuments::fails(const std::string& path) const
{
    for (const auto& failing : m_failing) {
        // Failing "a" also fails "a/b" but not "ab": the next character must be a slash, and the
        // size test keeps that index in range.
        if (path == failing || (path.size() > failing.size() && path.compare(0, failing.size(), failing) == 0 && path[failing.size()] == '/'))
            return true;
    }
    return false;
}

}
