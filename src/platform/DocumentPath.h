#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {

// The rule for paths inside the documents folder, shared by every Documents so that
// the fakes refuse exactly what the real folder refuses. A valid path is relative,
// made of non-empty parts joined by "/", and no part is "." or "..". Backslashes and
// NUL bytes are refused anywhere: the first is a separator elsewhere, the second would
// cut the path short in the system call. Nothing else is rewritten or normalised.
class DocumentPath {
public:
    static bool valid(std::string_view path);
    // The parts of a valid path; empty for an invalid one.
    static std::vector<std::string> parts(std::string_view path);
    // Everything before the last "/", or "" for a file directly in the folder.
    static std::string parent(std::string_view path);
};

}
