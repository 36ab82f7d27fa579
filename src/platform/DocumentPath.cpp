/*
 * Splits a path at its slashes and refuses it whole at the first bad part, so validity is just a
 * non-empty result.
 */
#include "platform/DocumentPath.h"

namespace orv::platform {

bool DocumentPath::valid(std::string_view path)
{
    return !parts(path).empty();
}

std::vector<std::string> DocumentPath::parts(std::string_view path)
{
    std::vector<std::string> result;
    if (path.empty() || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return {};
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // The empty test catches "/a", "a//b" and "a/" alike.
        if (part.empty() || part == "." || part == "..")
            return {};
        result.emplace_back(part);
        if (slash == std::string_view::npos)
            return result;
        start = slash + 1;
    }
}

// Checks nothing itself: "a/b/c" gives "a/b", while "/a" gives the same empty string as "a", so
// validity needs a separate check.
std::string DocumentPath::parent(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string {} : std::string(path.substr(0, slash));
}

}
