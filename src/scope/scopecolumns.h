#pragma once

// A channel's pixel points, one per recorded sample and sorted by x, cut
// down to what a diagram of `width` columns can show: per column the first,
// lowest, highest and last point, plus the one point on each side outside
// the diagram that the curve comes from and goes to. Drawn as one polyline
// it covers the same pixels as the full row, at a cost bound by the width
// rather than by the sample count.

#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

namespace scopecolumns {

void Reduce(const wxPoint* points, uint32_t count, int width, std::vector<wxPoint>& out);

}  // namespace scopecolumns
