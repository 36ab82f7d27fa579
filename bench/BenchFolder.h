/*
 * Ties a directory on disk to an object's lifetime, so paths built with the slash operator are
 * usable only while that object lives.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace orv::bench {

// A private temporary folder for a benchmark's files, removed afterwards.
class BenchFolder {
public:
    BenchFolder()
    {
        // mkdtemp fills in the X's in place, so pattern has to be writable.
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-bench-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }
    ~BenchFolder() { std::filesystem::remove_all(m_path); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}
