// SVG path data with at most one decimal, which keeps the files small and their bytes stable.
#pragma once

#include "geom.hpp"

#include <string>
#include <vector>

namespace itemgen {

void appendNumber(std::string& out, double v);
void appendContour(std::string& out, const Contour& c);
void appendPolyline(std::string& out, const std::vector<Pt>& pts, bool closed);

} // namespace itemgen
