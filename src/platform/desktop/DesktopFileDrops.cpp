/*
 * Passes dropped paths to a listener and reads a keyword's text out of dropped PNG files. Drops
 * wait in m_drops and reads in m_reads until deliverCompleted() runs, which hands over the drops
 * first, then the finished reads. A read opens the file once and makes its checks on that
 * descriptor before any content is parsed.
 */
#include "platform/desktop/DesktopFileDrops.h"

#include "render/Png.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace orv::platform {

namespace {

// Owns the descriptor, so the early returns in readNow() close it too; copying is off because two
// owners would close it twice.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        // Without waiting: opening a pipe for reading would otherwise wait for a writer.
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
    {
    }
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

FileDrops::TextOutcome outcomeOf(render::PngTextReading::Outcome outcome)
{
    using In = render::PngTextReading::Outcome;
    switch (outcome) {
    case In::Found:
        return FileDrops::TextOutcome::Read;
    case In::Missing:
        return FileDrops::TextOutcome::NoText;
    case In::NotPng:
        return FileDrops::TextOutcome::NotPng;
    case In::Broken:
        return FileDrops::TextOutcome::Broken;
    case In::Unreadable:
        // Shares the return below, which also answers for a value outside the enum.
        break;
    }
    return FileDrops::TextOutcome::Unreadable;
}

}

FileDrops::TextReading DesktopFileDrops::readNow(const std::string& path, const std::string& keyword)
{
    OpenFile file(path);
    if (file.fd() < 0) {
        // A folder opens for reading; what will not open at all is gone or forbidden.
        return { TextOutcome::Unreadable, {} };
    }
    // The file opened, not the path looked at earlier: it cannot change between the two.
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0)
        return { TextOutcome::Unreadable, {} };
    if (!S_ISREG(st.st_mode))
        return { TextOutcome::NotAFile, {} };
    // A file of exactly kMaxPictureBytes is still accepted.
    if (std::uint64_t(st.st_size) > kMaxPictureBytes)
        return { TextOutcome::TooLarge, {} };
    // Non-blocking mode was for the open alone; now that this is known to be a regular file, reads
    // go back to blocking.
    int flags = ::fcntl(file.fd(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK);
    std::uint64_t left = std::uint64_t(st.st_size);
    // Returning 0 means the end and nullopt a failed read. For a 100-byte file asked for 64 bytes
    // at a time, full reads give 64, then 36, then 0, since size is cut to what is left.
    auto source = [&](std::uint8_t* into, std::size_t size) -> std::optional<std::size_t> {
        // Never past the size the file had when it was looked at, should it grow meanwhile.
        size = std::size_t(std::min<std::uint64_t>(size, left));
        while (true) {
            ssize_t got = ::read(file.fd(), into, size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return std::nullopt;
            left -= std::uint64_t(got);
            return std::size_t(got);
        }
    };
    render::PngTextReading reading = render::readPngText(source, keyword);
    return { outcomeOf(reading.outcome), std::move(reading.text) };
}

void DesktopFileDrops::readPngText(const std::string& path, const std::string& keyword, TextCompletion completion)
{
    m_reads.add([path, keyword, completion = std::move(completion)]() -> std::function<void()> {
        // Held by pointer so that the closure stays copyable, as std::function needs, and the text
        // can still be moved out to the completion.
        auto reading = std::make_shared<TextReading>(readNow(path, keyword));
        return [reading, completion] {
            if (completion)
                completion(std::move(*reading));
        };
    });
}

void DesktopFileDrops::dropped(std::vector<std::string> paths) { m_drops.push_back(std::move(paths)); }

int DesktopFileDrops::deliverCompleted()
{
    int delivered = 0;
    // The count is taken first, so drops added by the listener wait for the next call. Without a
    // listener a drop is discarded but still counted.
    for (std::size_t count = m_drops.size(); count > 0; --count) {
        auto paths = std::move(m_drops.front());
        m_drops.pop_front();
        if (m_listener)
            m_listener(std::move(paths));
        ++delivered;
    }
    return delivered + m_reads.deliverCompleted();
}

int DesktopFileDrops::finishAll()
{
    int delivered = 0;
    // Loops because a listener or completion may add new drops or reads; one that always adds
    // another would keep this from returning.
    while (pending())
        delivered += deliverCompleted() + m_reads.finishAll();
    return delivered;
}

bool DesktopFileDrops::pending() const { return !m_drops.empty() || m_reads.pending(); }

}
