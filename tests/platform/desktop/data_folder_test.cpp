/*
 * Checks where the app's data, cache, state and old folders are placed and how they are filled,
 * using real files under a temporary home. The functions under test take no path and go by HOME
 * and the XDG variables, so the Environment guard points those at the test's folder. locateFolders
 * gives the paths alone; prepareFolders also makes the folders, moves the old contents over and
 * reports moves and clashes in its notes. The variables belong to the whole process, so a guard
 * has to be in place before either function is called.
 */
#include "platform/PlatformTestSupport.h"

#include "platform/FakeLog.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/SqliteStoreProvider.h"

#include <map>

using namespace orv::platform;
using namespace orv::platform::test;

namespace {

// Sets the variables for the test's length (a missing value unsets one), then puts back
// what was there.
class Environment {
public:
    // Each old value is saved before its variable is changed. A map holds a name once, so a saved
    // value cannot be overwritten by one of the test's own.
    explicit Environment(const std::map<std::string, std::optional<std::string>>& values)
    {
        for (const auto& [name, value] : values) {
            // getenv points into the environment, which a later setenv may change, so the text is
            // copied into a string before set runs. Null means the variable was not set, which is
            // kept apart from an empty value.
            const char* was = std::getenv(name.c_str());
            m_saved[name] = was ? std::optional<std::string>(was) : std::nullopt;
            set(name, value);
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_saved)
            set(name, value);
    }

private:
    // The last argument lets setenv replace an existing value. An empty string is still set as a
    // value; only a missing one removes the variable, so a case can try both.
    static void set(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> m_saved;
};

const std::optional<std::string> kUnset;

}

TEST(AppFolders, FollowTheXdgRules)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "home");
    const std::string home = dir / "home";
    struct Case {
        const char* what;
        std::optional<std::string> home, data, cache, state;
        AppFolders expected;
    };
    // A path counts only when it is absolute: "data", "" and "./state" give the same folders as
    // unset variables. Each folder is settled on its own, so with HOME at /nonexistent/x and a
    // cache path of /x/cache only the cache folder is found. The old folder follows the data path,
    // as in /x/data/Orvandel/Orvandel/.
    const Case cases[] = {
        { "the defaults under the home folder", home, kUnset, kUnset, kUnset,
            { home + "/.local/share/orvandel/", home + "/.cache/orvandel/", home + "/.local/state/orvandel/",
                home + "/.local/share/Orvandel/Orvandel/" } },
        { "absolute XDG paths", home, "/x/data", "/x/cache", "/x/state",
            { "/x/data/orvandel/", "/x/cache/orvandel/", "/x/state/orvandel/", "/x/data/Orvandel/Orvandel/" } },
        { "relative and empty XDG paths are ignored", home, "data", "", "./state",
            { home + "/.local/share/orvandel/", home + "/.cache/orvandel/", home + "/.local/state/orvandel/",
                home + "/.local/share/Orvandel/Orvandel/" } },
        { "a home written with a trailing slash", home + "/", kUnset, kUnset, kUnset,
            { home + "/.local/share/orvandel/", home + "/.cache/orvandel/", home + "/.local/state/orvandel/",
                home + "/.local/share/Orvandel/Orvandel/" } },
        { "a home that is not there gives no default", "/nonexistent/x", kUnset, "/x/cache", kUnset, { "", "/x/cache/orvandel/", "", "" } },
        { "a relative home gives none either", "home", kUnset, kUnset, kUnset, { "", "", "", "" } },
        { "no home at all", kUnset, kUnset, kUnset, kUnset, { "", "", "", "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Environment environment({ { "HOME", c.home }, { "XDG_DATA_HOME", c.data }, { "XDG_CACHE_HOME", c.cache }, { "XDG_STATE_HOME", c.state } });
        AppFolders folders = locateFolders();
        EXPECT_EQ(folders.data, c.expected.data);
        EXPECT_EQ(folders.cache, c.expected.cache);
        EXPECT_EQ(folders.state, c.expected.state);
        EXPECT_EQ(folders.old, c.expected.old);
    }
}

TEST(AppFolders, AreMadeOnlyUnderAHomeThatIsThere)
{
    TempFolder dir;
    {
        Environment environment({ { "HOME", dir / "missing/home" }, { "XDG_DATA_HOME", kUnset }, { "XDG_CACHE_HOME", kUnset },
            { "XDG_STATE_HOME", "relative" } });
        std::vector<std::string> notes;
        AppFolders folders = prepareFolders(notes);
        // The joined text is empty only if each of the three paths is, so one comparison covers
        // them.
        EXPECT_EQ(folders.data + folders.cache + folders.state, "");
        EXPECT_EQ(dataFolder(), "");
        EXPECT_EQ(listFolder(dir.path()), std::vector<std::string> {});
    }
    Environment environment({ { "HOME", dir.path() }, { "XDG_DATA_HOME", kUnset }, { "XDG_CACHE_HOME", kUnset }, { "XDG_STATE_HOME", kUnset } });
    std::vector<std::string> notes;
    AppFolders folders = prepareFolders(notes);
    for (const auto& folder : { folders.data, folders.cache, folders.state }) {
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        // The mode has to be 0700, with no access for group or others. The mask drops the set-id
        // and sticky bits from the comparison.
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all) << folder;
    }
    EXPECT_TRUE(notes.empty());
}

// The folder of earlier versions is moved over once: its slots read back from the new
// place, each file where it now belongs, nothing lost, and the old folder gone.
TEST(AppFolders, TheOldFoldersContentsMoveOverOnce)
{
    TempFolder dir;
    Environment environment({ { "HOME", dir.path() }, { "XDG_DATA_HOME", kUnset }, { "XDG_CACHE_HOME", kUnset }, { "XDG_STATE_HOME", kUnset } });
    AppFolders located = locateFolders();
    std::filesystem::create_directories(located.old);
    {
        FakeLog log;
        // The inner block ends before the move, so this provider is gone by the time its database
        // file changes place.
        SqliteStoreProvider provider(located.old + "stores.sqlite3", log);
        Store& slot = provider.open("slotMagoF3");
        slot.set("savedScore", "Kestrel,magoF,1,0,1,2,3");
        ASSERT_TRUE(slot.flush());
    }
    writeFile(located.old + "orvandel.log", "earlier log\n");
    writeFile(located.old + "launch-image", "picture");
    writeFile(located.old + "something-else", "kept");

    std::vector<std::string> notes;
    AppFolders folders = prepareFolders(notes);
    FakeLog log;
    SqliteStoreProvider provider(folders.data + "stores.sqlite3", log);
    EXPECT_EQ(provider.open("slotMagoF3").get("savedScore"), "Kestrel,magoF,1,0,1,2,3");
    EXPECT_EQ(readFile(folders.state + "orvandel.log"), "earlier log\n");
    EXPECT_EQ(readFile(folders.cache + "launch-image"), "picture");
    EXPECT_EQ(readFile(folders.data + "something-else"), "kept");
    // The outer of the two nested folders goes as well, not just the inner one that held the
    // files.
    EXPECT_FALSE(std::filesystem::exists(dir / ".local/share/Orvandel"));
    ASSERT_EQ(notes.size(), 1u);
    // Four: the database, the log, the picture and the unknown file, which ends up in the data
    // folder.
    EXPECT_NE(notes[0].find("moved 4 items"), std::string::npos) << notes[0];

    // Once: a later start has nothing to move.
    notes.clear();
    prepareFolders(notes);
    EXPECT_TRUE(notes.empty());
}

TEST(AppFolders, AnItemWhoseNewPlaceIsTakenStaysWhereItWas)
{
    TempFolder dir;
    Environment environment({ { "HOME", dir.path() }, { "XDG_DATA_HOME", kUnset }, { "XDG_CACHE_HOME", kUnset }, { "XDG_STATE_HOME", kUnset } });
    AppFolders located = locateFolders();
    std::filesystem::create_directories(located.old);
    std::filesystem::create_directories(located.data);
    writeFile(located.old + "stores.sqlite3", "old slots");
    writeFile(located.data + "stores.sqlite3", "new slots");
    writeFile(located.old + "notes.txt", "notes");

    std::vector<std::string> notes;
    AppFolders folders = prepareFolders(notes);
    EXPECT_EQ(readFile(located.old + "stores.sqlite3"), "old slots");
    EXPECT_EQ(readFile(folders.data + "stores.sqlite3"), "new slots");
    EXPECT_EQ(readFile(folders.data + "notes.txt"), "notes");
    // The clash holds back one item only: notes.txt has moved, and the old folder stays because it
    // still holds the database.
    EXPECT_EQ(listFolder(located.old), std::vector<std::string> { "stores.sqlite3" });
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes[0].find("already there"), std::string::npos) << notes[0];
}
