// Validation of an itens/ folder against the contract the app's loader relies on (ASSETS.md).
// Used on the generator's own output and, through --check, on an artist's replacement files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace itemgen {

// Frame count of an item asset, or -1 with the faults appended (each naming `label`).
int checkItemFile(const std::filesystem::path& file, const std::string& label, std::vector<std::string>& faults);
// Frame count of a thumbnail asset, or -1 with the faults appended.
int checkThumbFile(const std::filesystem::path& file, const std::string& label, std::vector<std::string>& faults);
// The same checks on a file's text.
int checkItemText(std::string_view text, const std::string& label, std::vector<std::string>& faults);
int checkThumbText(std::string_view text, const std::string& label, std::vector<std::string>& faults);

// Frame count of a model picture (always 1 when it holds the contract), or -1 with the faults.
int checkPictureFile(const std::filesystem::path& file, const std::string& label, std::vector<std::string>& faults);

// Every fault of the folder: missing files, broken files, and frame counts that disagree.
std::vector<std::string> checkFolder(const std::filesystem::path& dir);

} // namespace itemgen
