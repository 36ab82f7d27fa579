// Writes every asset of itens/ into a folder and checks the result.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace itemgen {

// Writes the whole asset set under `out`; returns the contract faults found in what was written.
std::vector<std::string> generate(const std::filesystem::path& out);

} // namespace itemgen
