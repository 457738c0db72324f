// The shape test of an area's boundary: the terrain, the mapping and every line are scaled
// from its edges, so a boundary that cannot span a terrain is turned away before anything
// is sized from it.
#pragma once

#include "records/AreaRo.h"

#include <optional>
#include <string>

namespace skimap {

/// Widest boundary accepted, degrees of latitude and of longitude. The largest ski areas span
/// about one degree; beyond this the content build's work (one filler point per 0.001 degree)
/// grows without bound.
inline constexpr double kMaxBoundaryExtentDegrees = 5;

/// Why a boundary cannot become a terrain, or nullopt when it can: every edge a finite
/// latitude (-90 .. 90) or longitude (-180 .. 180), the top north of the bottom, the right
/// edge east of the left, and neither extent beyond kMaxBoundaryExtentDegrees.
std::optional<std::string> boundaryProblem(const BoundaryRo& boundary);

}  // namespace skimap
