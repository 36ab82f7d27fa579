#pragma once

#include <string>
#include <vector>

namespace orv::platform {

// The app's folders as the XDG base directory rules place them, each with a trailing "/",
// or empty when the system names none: a relative XDG_*_HOME is ignored as the rules say,
// and a HOME that is not an absolute path to a folder gives no default.
struct AppFolders {
    // The save slots and what else the user makes: $XDG_DATA_HOME/orvandel/,
    // by default ~/.local/share/orvandel/.
    std::string data;
    // The launch image, which the app can always make again: $XDG_CACHE_HOME/orvandel/,
    // by default ~/.cache/orvandel/.
    std::string cache;
    // The log: $XDG_STATE_HOME/orvandel/, by default ~/.local/state/orvandel/.
    std::string state;
    // Where earlier versions kept everything: $XDG_DATA_HOME/Orvandel/Orvandel/.
    std::string old;
};

// Where the folders are; nothing is made or looked into beyond the home folder.
AppFolders locateFolders();

// The folders made (a folder that cannot be made comes back empty), with the contents of
// the old folder moved over first; notes holds what the move did or could not do, for the
// log. A move that stops half-way is finished by the next start: an item is only ever
// renamed, or copied whole before its original goes, and one whose new place is taken
// stays where it was.
AppFolders prepareFolders(std::vector<std::string>& notes);
AppFolders prepareFolders(const AppFolders& located, std::vector<std::string>& notes);

// The data folder, made when missing (see AppFolders::data).
std::string dataFolder();

}
