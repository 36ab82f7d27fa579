#include "parts.hpp"
namespace itemgen::parts {
void item(const Pose&, std::string_view, int, Canvas&) {}
}
