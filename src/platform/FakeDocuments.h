#pragma once

#include "platform/Documents.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv::platform {

// A documents folder in memory, with the real folder's rules: the same path rule, a
// write needs its folder, a failed write leaves the old content. Background reads take
// the content at the moment they are asked for, and background writes are made at that
// moment too, which keeps the order of one queue; their completions are delivered only
// when the test pumps them (deliverCompleted or finishAll), never inside the call.
class FakeDocuments : public Documents {
public:
    struct Write {
        std::string path;
        std::string content;
        bool succeeded { false };
    };

    explicit FakeDocuments(std::string root = "/home/user/Documents");

    std::string root() const override { return m_root; }
    bool exists(const std::string& path) const override;
    void readInBackground(const std::string& path, ReadCompletion completion) override;
    void writeInBackground(const std::string& path, std::vector<std::uint8_t> bytes, WriteCompletion completion) override;
    int deliverCompleted() override;
    bool pending() const override { return !m_done.empty(); }
    int finishAll() override;
    bool writeText(const std::string& path, const std::string& text) override;
    bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    bool createFolders(const std::string& path) override;

    // Test side.
    // Places a file as if the user had, creating its folders.
    void putFile(const std::string& path, std::string content);
    void removeFile(const std::string& path);
    std::optional<std::string> file(const std::string& path) const;
    bool isFolder(const std::string& path) const { return m_folders.contains(path); }
    // Every later read, write and folder creation at that path, or below it when it is
    // a folder, fails (an unreadable file, a folder without permission).
    void failPath(const std::string& path) { m_failing.insert(path); }
    const std::vector<Write>& writes() const { return m_writes; }
    const std::vector<std::string>& readRequests() const { return m_readRequests; }

private:
    // A finished piece of background work, its result bound into its completion.
    using Done = std::function<void()>;
    bool fails(const std::string& path) const;
    bool write(const std::string& path, std::string content);
    int deliver(std::size_t count);

    std::string m_root;
    std::map<std::string, std::string> m_files;
    std::set<std::string> m_folders;
    std::set<std::string> m_failing;
    std::deque<Done> m_done;
    std::vector<Write> m_writes;
    std::vector<std::string> m_readRequests;
};

}
