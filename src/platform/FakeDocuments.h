#pragma once

#include "platform/Documents.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv::platform {

// A documents folder in memory, with the real folder's rules: the same path rule, a
// write needs its folder, a failed write leaves the old content. Background reads take
// the content at the moment they are asked for and are delivered only when the test
// pumps them (deliverCompleted or finishAll), never inside readInBackground.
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
    int deliverCompleted() override;
    bool pending() const override { return !m_reads.empty(); }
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
    struct Read {
        std::optional<std::string> content;
        ReadCompletion completion;
    };
    bool fails(const std::string& path) const;
    bool write(const std::string& path, std::string content);
    int deliver(std::size_t count);

    std::string m_root;
    std::map<std::string, std::string> m_files;
    std::set<std::string> m_folders;
    std::set<std::string> m_failing;
    std::deque<Read> m_reads;
    std::vector<Write> m_writes;
    std::vector<std::string> m_readRequests;
};

}
