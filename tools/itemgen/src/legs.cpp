#include "parts.hpp"
namespace itemgen::parts {
void leg(const Pose&, std::string_view, int, Canvas&) {}
}
