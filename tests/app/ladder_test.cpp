// The dependency ladder of the source tree: a file may include headers of its own rung and
// the rungs below it, never of one above. The rungs are those of src/README.md.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::map<std::string, int>& rungs()
{
    static const std::map<std::string, int> table {
        { "settings", 0 },
        { "engine", 0 },
        { "platform", 1 },
        { "ui", 2 },
        { "render", 2 },
        { "desktop", 3 },
        { "catalogue", 3 },
        { "editing", 4 },
        { "persistence", 5 },
        { "screens", 6 },
        { "services", 7 },
        { "app", 8 },
    };
    return table;
}

std::optional<int> rungOf(const std::string& folder)
{
    auto it = rungs().find(folder);
    return it == rungs().end() ? std::nullopt : std::optional<int>(it->second);
}

bool isAppRoom(const std::string& folder)
{
    for (const char* room : { "catalogue", "editing", "persistence", "services", "screens", "app" }) {
        if (folder == room)
            return true;
    }
    return false;
}

// The folder a path inside src/ belongs to; the desktop implementations are a rung of
// their own.
std::string folderOf(const std::string& path)
{
    if (path.starts_with("platform/desktop/"))
        return "desktop";
    return path.substr(0, path.find('/'));
}

// The includes of a source text that climb above the rung of its folder, or that reach
// the rendering or the desktop from an app room (those come to the app through platform
// interfaces only).
std::vector<std::string> climbingIncludes(const std::string& folder, const std::string& text)
{
    std::vector<std::string> out;
    auto own = rungOf(folder);
    if (!own)
        return out;
    static const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+/[^"]+)")re");
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, include))
            continue;
        std::string target = folderOf(m[1]);
        auto rung = rungOf(target);
        bool forbidden = isAppRoom(folder) && (target == "render" || target == "desktop");
        if (rung && (*rung > *own || forbidden))
            out.push_back(line);
    }
    return out;
}

}

TEST(Ladder, TheCheckFindsAnIncludeThatClimbs)
{
    EXPECT_EQ(climbingIncludes("editing", "#include \"screens/Menu.h\"\n").size(), 1u);
    EXPECT_EQ(climbingIncludes("engine", "  #include \"ui/Button.h\"\n").size(), 1u);
    EXPECT_TRUE(climbingIncludes("screens", "#include \"persistence/SaveSlots.h\"\n#include <vector>\n").empty());
    EXPECT_EQ(climbingIncludes("screens", "#include \"services/Advertising.h\"\n").size(), 1u);
    EXPECT_TRUE(climbingIncludes("app", "#include \"screens/Menu.h\"\n").empty());
    EXPECT_EQ(climbingIncludes("persistence", "#include \"render/Png.h\"\n").size(), 1u);
    EXPECT_EQ(climbingIncludes("catalogue", "#include \"platform/desktop/SqliteStore.h\"\n").size(), 1u);
    EXPECT_TRUE(climbingIncludes("desktop", "#include \"render/Png.h\"\n").empty());
}

TEST(Ladder, NoSourceFileIncludesAHeaderFromARungAboveItsOwn)
{
    namespace fs = std::filesystem;
    fs::path src = fs::path(ORVANDEL_SOURCE_DIR) / "src";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file())
            continue;
        auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp" && ext != ".in")
            continue;
        std::string folder = folderOf(fs::relative(entry.path(), src).generic_string());
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        ++files;
        for (const auto& line : climbingIncludes(folder, text.str()))
            ADD_FAILURE() << fs::relative(entry.path(), src).string() << ": " << line;
    }
    EXPECT_GT(files, 100) << "the source tree was found";
}
