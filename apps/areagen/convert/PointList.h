// Point lists: the comma-separated latitude,longitude text that carries every line and outline
// of an area, and the cutting of lines and outlines to the area's boundary.
#pragma once

#include <string>
#include <vector>

#include "apps/areagen/convert/Geo.h"

namespace skimap::areagen {

/// Decimals written per coordinate: 6 places are about 0.1 m on the ground.
inline constexpr int kPointListDecimals = 6;

/// The plain text "lat0,lon0,lat1,lon1,..." with six decimals, "." as decimal point, no spaces.
std::string pointListText(const Path& points);

/// The text, gzip-compressed and Base64-encoded: the value of a point list field.
std::string encodePointList(const Path& points);

/// The path rounded to the written precision, with points that then repeat their predecessor
/// dropped, so that what is written and what is counted agree.
Path roundedPath(const Path& points);

/// The pieces of a line that lie inside the box, cut where the line crosses the box's edge.
std::vector<Path> clipLine(const Path& line, const GeoBox& box);

/// The part of a closed outline that lies inside the box (empty when nothing does).
Path clipOutline(const Path& outline, const GeoBox& box);

}  // namespace skimap::areagen
