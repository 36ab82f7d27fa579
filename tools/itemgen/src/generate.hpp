// Writes every asset of itens/ into a folder and checks the result.
#pragma once

#include "catalogue.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace itemgen {

// Whether a group's thumbnails all show their piece at one scale, the largest variant filling the
// box: features whose variants differ mostly in size and proportion (a long nose or a short one,
// a broad jaw or a narrow one) would all look alike each fitted on its own.
bool thumbsShareOneScale(cat::GroupId group);

// Writes the whole asset set under `out`; returns the contract faults found in what was written.
std::vector<std::string> generate(const std::filesystem::path& out);

} // namespace itemgen
