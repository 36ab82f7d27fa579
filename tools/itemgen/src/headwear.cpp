#include "parts.hpp"
namespace itemgen::parts {
void headwear(const Pose&, std::string_view, int, Canvas&) {}
}
