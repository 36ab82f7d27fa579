#include "parts.hpp"
namespace itemgen::parts {
void extra(const Pose&, std::string_view, int, Canvas&) {}
}
