#include "parts.hpp"
namespace itemgen::parts {
void torso(const Pose&, std::string_view, int, Canvas&) {}
}
