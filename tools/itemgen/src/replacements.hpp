// The check of an artist's folder of replacement files (orvandel-itemgen --check DIR): the
// files it holds, laid over the built-in art as the app lays them (orvandel --art DIR), held
// to the contract of ASSETS.md one by one and against the built-in files they must agree with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace itemgen {

struct ReplacementReport {
    // One line per file checked: its name, what it was taken for and what was checked.
    std::vector<std::string> checked;
    // Every fault, each naming its file.
    std::vector<std::string> faults;
    // The .svg files found, and the files that are no SVG, left alone.
    int files { 0 };
    int skipped { 0 };
};

// Checks every .svg file below dir (missing files are the built-in art's, no fault):
// - its name is one the app loads;
// - its layout (the checks of checkItemFile, checkThumbFile, checkPictureFile);
// - its frame count against the files it must agree with (its group's thumbnails, the other
//   side of a pair), each taken from dir when it is there and from the built-in art otherwise;
// - its drawing inside its bounds: a figure layer's every frame on the part of the screen the
//   editor leaves uncovered at every body preset, and a face's, ears', hair's and headwear's
//   also in the head view (hair and headwear at its sides and lower edge: a tall hat's crown
//   may be cut); the background inside 640 x 960, a thumbnail inside its 64 x 64 box, a model
//   picture inside its viewBox;
// - the line-colour rule: every mcCorK frame in one flat colour, and every colour of the
//   mcLinhaK frame beside it that colour's line colour.
ReplacementReport checkReplacements(const std::filesystem::path& dir);

} // namespace itemgen
