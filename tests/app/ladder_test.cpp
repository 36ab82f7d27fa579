// The ladder of the source tree (src/ladder.txt): a file includes headers of its own folder
// and of the folders its folder may use, and of no other folder. The build gives each
// library the include paths of those folders alone; this test also catches what include
// paths cannot, such as a path that climbs out of its folder with "..".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table: each folder (a path inside src/) and the folders it may use directly.
struct Ladder {
    std::vector<std::string> folders; // in the table's order
    std::map<std::string, std::vector<std::string>> uses;
    std::vector<std::string> errors; // lines that use a folder not on a line above

    static Ladder parse(const std::string& text)
    {
        Ladder ladder;
        static const std::regex row(R"re(^([a-z/]+):(.*)$)re");
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (!std::regex_match(line, m, row))
                continue;
            std::string folder = m[1];
            std::istringstream words(m[2].str());
            std::string used;
            auto& list = ladder.uses[folder];
            while (words >> used) {
                if (!ladder.uses.contains(used) || used == folder)
                    ladder.errors.push_back(folder + " uses " + used + ", which is not on a line above it");
                list.push_back(used);
            }
            ladder.folders.push_back(folder);
        }
        return ladder;
    }

    // The folder a path inside src/ (a file, or an include's path) belongs to: the longest
    // folder of the table that holds it; empty for none (the top-level files, and system
    // headers such as <SDL.h> or "gtest/gtest.h").
    std::string folderOf(const std::string& path) const
    {
        std::string best;
        for (const auto& folder : folders) {
            if (path.starts_with(folder + "/") && folder.size() > best.size())
                best = folder;
        }
        return best;
    }

    // The folder itself, what it may use, and what those may use.
    std::set<std::string> allowed(const std::string& folder) const
    {
        std::set<std::string> out { folder };
        auto it = uses.find(folder);
        if (it == uses.end())
            return out;
        for (const auto& used : it->second) {
            auto below = allowed(used);
            out.insert(below.begin(), below.end());
        }
        return out;
    }

    // The include lines of a source text of that folder that reach outside what it may use.
    std::vector<std::string> forbiddenIncludes(const std::string& folder, const std::string& text) const
    {
        std::vector<std::string> out;
        if (folder.empty())
            return out;
        auto may = allowed(folder);
        static const std::regex include(R"re(^\s*#\s*include\s*["<]([^">]+)[">])re");
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            std::string path = m[1];
            // A path through ".." leaves the folder by the file's own directory, which
            // the include paths do not govern.
            bool climbs = path.find("..") != std::string::npos;
            std::string target = folderOf(path);
            if (climbs || (!target.empty() && !may.contains(target)))
                out.push_back(line);
        }
        return out;
    }

    // Every forbidden include below a source root, as "file: line".
    std::vector<std::string> check(const fs::path& root) const
    {
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in"))
                continue;
            std::string relative = fs::relative(entry.path(), root).generic_string();
            for (const auto& line : forbiddenIncludes(folderOf(relative), readFile(entry.path())))
                out.push_back(relative + ": " + line);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

const fs::path kSource = fs::path(ORVANDEL_SOURCE_DIR) / "src";

const Ladder& ladder()
{
    static const Ladder table = Ladder::parse(readFile(kSource / "ladder.txt"));
    return table;
}

}

TEST(Ladder, TheTableRunsOneWay)
{
    EXPECT_GE(ladder().folders.size(), 10u);
    EXPECT_TRUE(ladder().errors.empty()) << ladder().errors.front();
    // A table whose line uses one below it is refused.
    auto upside = Ladder::parse("engine: ui\nui: engine\n");
    EXPECT_EQ(upside.errors, (std::vector<std::string> { "engine uses ui, which is not on a line above it" }));
}

TEST(Ladder, AllowedSetsOfTheRooms)
{
    struct Case {
        const char* folder;
        std::set<std::string> allowed;
    };
    const Case cases[] = {
        { "render", { "render", "engine" } },
        { "ui", { "ui", "platform", "engine" } },
        { "services", { "services", "platform", "engine", "texts" } },
        { "platform/desktop", { "platform/desktop", "platform", "render", "engine" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ladder().allowed(c.folder), c.allowed) << c.folder;
    // The app's rooms reach the rendering and the desktop only through platform interfaces.
    for (const char* room : { "catalogue", "editing", "persistence", "screens", "app" }) {
        auto may = ladder().allowed(room);
        EXPECT_FALSE(may.contains("render")) << room;
        EXPECT_FALSE(may.contains("platform/desktop")) << room;
    }
}

// A tree with one include of each forbidden kind beside allowed ones: sideways between
// folders that do not use each other, upward, from the desktop into the app, from the
// platform into its desktop folder, and out of a folder through "..".
TEST(Ladder, TheCheckFindsEachKindOfForbiddenInclude)
{
    auto found = ladder().check(fs::path(ORVANDEL_SOURCE_DIR) / "tests/app/ladder_fixture");
    const std::vector<std::string> planted {
        "catalogue/Upward.h: #include \"editing/Zoom.h\"",
        "editing/Escape.cpp: #include \"../render/Png.h\"",
        "platform/Inward.h: #include \"platform/desktop/SqliteStore.h\"",
        "platform/desktop/IntoTheApp.cpp: #include \"catalogue/Models.h\"",
        "render/Sideways.cpp:   #include <ui/Button.h>",
        "ui/Sideways.cpp: #include \"render/Png.h\"",
    };
    EXPECT_EQ(found, planted);
}

// src/README.md's table of the folders says what the table says: each folder, and the
// folders it may use ("nothing" for none).
TEST(Ladder, TheReadmeShowsTheTable)
{
    std::istringstream readme(readFile(kSource / "README.md"));
    static const std::regex row(R"re(^\| `([a-z/]+)/` \| ([^|]+) \|)re");
    std::map<std::string, std::vector<std::string>> shown;
    std::string line;
    while (std::getline(readme, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row))
            continue;
        std::vector<std::string> uses;
        std::string cell = m[2];
        static const std::regex name("`([a-z/]+)`");
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator(); ++it)
            uses.push_back((*it)[1]);
        shown[m[1]] = uses;
    }
    EXPECT_EQ(shown, ladder().uses);
}

TEST(Ladder, NoSourceFileIncludesAFolderItsOwnMayNotUse)
{
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource))
        files += entry.is_regular_file() && entry.path().extension() == ".cpp";
    EXPECT_GT(files, 100) << "the source tree was found";
    for (const auto& line : ladder().check(kSource))
        ADD_FAILURE() << line;
}
