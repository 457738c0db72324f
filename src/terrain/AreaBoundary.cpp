// Shape test of area boundaries.
#include "terrain/AreaBoundary.h"

#include <cmath>
#include <sstream>

namespace skimap {
namespace {

std::string degrees(double value) {
  std::ostringstream text;
  // Counts significant digits, not decimals: 47.123456789 prints as 47.1234568, where the stream's
  // default of six would give 47.1235.
  text.precision(9);
  text << value;
  return text.str();
}

std::string describe(const BoundaryRo& b) {
  return "area boundary (top " + degrees(b.topLat) + ", bottom " + degrees(b.bottomLat) + ", left " +
         degrees(b.leftLon) + ", right " + degrees(b.rightLon) + ") rejected: ";
}

// The limit itself passes, so a pole or the 180 degree meridian may be an edge.
bool within(double value, double limit) { return std::isfinite(value) && std::abs(value) <= limit; }

}  // namespace

// The first failed test decides the message. UpdateTerrainFromElevation calls this before
// replacing its area, so a rejected boundary leaves the current one untouched.
std::optional<std::string> boundaryProblem(const BoundaryRo& b) {
  if (!within(b.topLat, 90) || !within(b.bottomLat, 90)) {
    return describe(b) + "a latitude is not a number from -90 to 90";
  }
  if (!within(b.leftLon, 180) || !within(b.rightLon, 180)) {
    return describe(b) + "a longitude is not a number from -180 to 180";
  }
  if (!(b.topLat > b.bottomLat)) return describe(b) + "the top edge must lie north of the bottom edge";
  // This also turns away an area across the 180 degree meridian, such as left 179 and right -179.
  if (!(b.rightLon > b.leftLon)) return describe(b) + "the right edge must lie east of the left edge";
  // Edges that differ only beyond single precision still collapse once stored as floats.
  if (!(static_cast<float>(b.topLat) > static_cast<float>(b.bottomLat)) ||
      !(static_cast<float>(b.rightLon) > static_cast<float>(b.leftLon))) {
    // Near 47 degrees floats lie about 0.000004 apart, so edges at 47.000001 and 47 both become 47
    // and the terrain's height would be zero.
    return describe(b) + "the boundary has no extent in single precision";
  }
  if (b.topLat - b.bottomLat > kMaxBoundaryExtentDegrees || b.rightLon - b.leftLon > kMaxBoundaryExtentDegrees) {
    return describe(b) + "it spans more than " + degrees(kMaxBoundaryExtentDegrees) + " degrees";
  }
  return std::nullopt;
}

}  // namespace skimap
