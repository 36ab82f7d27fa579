#include "parts.hpp"
namespace itemgen {
std::string backgroundFrame(int) { return "<rect width=\"640\" height=\"960\" fill=\"#88aacc\"/>"; }
}
