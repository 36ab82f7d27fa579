#include "platform/desktop/DataFolder.h"

#include "platform/desktop/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::platform {

namespace {

constexpr const char* kName = "orvandel";

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An XDG base folder: the variable's value when it is an absolute path, else the default
// under an existing home folder, else nothing.
std::string base(const char* variable, const char* underHome)
{
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/' || !isFolder(home))
        return {};
    std::string folder = home;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + underHome;
}

std::string within(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return {};
    return folder + (folder.back() == '/' ? "" : "/") + name + "/";
}

// Makes the folder and its missing parents, private to the user as the rules ask of the
// base folders; false when it cannot be made or is no folder.
bool make(const std::string& folder)
{
    if (folder.empty())
        return false;
    if (isFolder(folder))
        return true;
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make(path.substr(0, slash)))
        return false;
    return (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && isFolder(path);
}

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return names;
    while (dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

// Where an item of the old folder belongs now.
const std::string& destination(const std::string& name, const AppFolders& folders)
{
    if (name == "launch-image" && !folders.cache.empty())
        return folders.cache;
    if (name.starts_with("orvandel.log") && !folders.state.empty())
        return folders.state;
    return folders.data;
}

// The item renamed into its new folder, or, across file systems, a regular file copied
// whole and synced before its original goes.
std::string moveItem(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return {};
    if (errno != EXDEV)
        return std::strerror(errno);
    std::string failure;
    auto content = files::readWhole(from, {}, std::uint64_t(1) << 32, failure);
    if (!content)
        return failure;
    std::size_t slash = to.find_last_of('/');
    failure = files::writeAtomically(to.substr(0, slash), std::string_view(to).substr(slash + 1), *content);
    if (!failure.empty())
        return failure;
    return ::unlink(from.c_str()) == 0 ? std::string() : std::strerror(errno);
}

// The database before its journals, so that a database is never found without the
// journal that a crash of an earlier version left beside it for long: a move stopped
// between the two is finished before the next start opens it.
int order(const std::string& name)
{
    if (name.ends_with(".sqlite3"))
        return 0;
    if (name.find(".sqlite3-") != std::string::npos)
        return 1;
    return 2;
}

void moveOldFolder(const AppFolders& folders, std::vector<std::string>& notes)
{
    if (folders.old.empty() || folders.data.empty() || !isFolder(folders.old))
        return;
    std::vector<std::string> names = entries(folders.old);
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return order(a) < order(b); });
    int moved = 0;
    bool left = false;
    for (const auto& name : names) {
        std::string from = folders.old + name;
        std::string to = destination(name, folders) + name;
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0) {
            notes.push_back("folders: " + from + " stays where it is: " + to + " is already there");
            left = true;
            continue;
        }
        if (std::string failure = moveItem(from, to); !failure.empty()) {
            notes.push_back("folders: cannot move " + from + " to " + to + ": " + failure);
            left = true;
            continue;
        }
        ++moved;
    }
    if (moved > 0)
        notes.push_back("folders: moved " + std::to_string(moved) + " items from " + folders.old + " to the app's folders");
    if (left)
        return;
    std::string old = folders.old.substr(0, folders.old.size() - 1);
    if (::rmdir(old.c_str()) == 0) {
        // The doubled name's outer folder, when nothing else is in it.
        std::size_t slash = old.find_last_of('/');
        if (slash != std::string::npos)
            ::rmdir(old.substr(0, slash).c_str());
    }
}

}

AppFolders locateFolders()
{
    AppFolders folders;
    std::string data = base("XDG_DATA_HOME", ".local/share");
    folders.data = within(data, kName);
    folders.cache = within(base("XDG_CACHE_HOME", ".cache"), kName);
    folders.state = within(base("XDG_STATE_HOME", ".local/state"), kName);
    folders.old = data.empty() ? std::string() : within(data, "Orvandel") + "Orvandel/";
    return folders;
}

AppFolders prepareFolders(const AppFolders& located, std::vector<std::string>& notes)
{
    AppFolders folders = located;
    for (std::string* folder : { &folders.data, &folders.cache, &folders.state }) {
        if (!folder->empty() && !make(*folder)) {
            notes.push_back("folders: cannot make " + *folder + ": " + std::strerror(errno));
            folder->clear();
        }
    }
    moveOldFolder(folders, notes);
    return folders;
}

AppFolders prepareFolders(std::vector<std::string>& notes) { return prepareFolders(locateFolders(), notes); }

std::string dataFolder()
{
    std::string folder = locateFolders().data;
    return make(folder) ? folder : std::string();
}

}
