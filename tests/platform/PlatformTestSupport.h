#pragma once

// Shared by the platform tests: a private temporary folder, and running a scenario in
// a child process (to kill it midway, to limit it, or to run it without root's
// right to write anywhere, which would make read-only files meaningless).

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv::platform::test {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-platform-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = buffer.data();
        // Traversable by the unprivileged child of runIsolated.
        ::chmod(m_path.c_str(), 0755);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Give back write permission that a test took away, so the folder can go.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored); it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            ::chmod(it->path().c_str(), it->is_directory(ignored) ? 0755 : 0644);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// The names in a folder, sorted: shows leftover temporary files.
inline std::vector<std::string> listFolder(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Failed checks of a child process, sent back to the parent through a pipe.
class ChildChecks {
public:
    explicit ChildChecks(int fd) : m_fd(fd) { }
    void check(bool ok, const std::string& what)
    {
        if (ok)
            return;
        std::string line = what + "\n";
        [[maybe_unused]] auto n = ::write(m_fd, line.data(), line.size());
    }

private:
    int m_fd;
};

enum class Privileges { Keep, Drop };

// Runs the scenario in a forked child and returns what failed in it (empty: all
// passed). With Privileges::Drop a root parent's child becomes "nobody" first.
inline std::string runIsolated(Privileges privileges, const std::function<void(ChildChecks&)>& scenario,
    std::chrono::seconds limit = std::chrono::seconds(20))
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    pid_t pid = ::fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        ChildChecks checks(fds[1]);
        if (privileges == Privileges::Drop && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
                checks.check(false, "could not drop privileges");
                ::_exit(1);
            }
        }
        scenario(checks);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string failures;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            failures += "child timed out\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        failures.append(buffer, std::size_t(n));
    ::close(fds[0]);
    if (WIFSIGNALED(status))
        failures += "child died of signal " + std::to_string(WTERMSIG(status)) + "\n";
    return failures;
}

}
