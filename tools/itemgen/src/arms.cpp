#include "parts.hpp"
namespace itemgen::parts {
void arm(const Pose&, std::string_view, int, Canvas&) {}
}
