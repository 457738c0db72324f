// Geographic helpers of the area tool: positions, boxes, metre distances and compass headings.
//
// Distances use a sphere of mean Earth radius and, over the few kilometres of a ski area, a
// local flat projection around a reference latitude; that is far more exact than the grid the
// map draws on.
#pragma once

#include <string>
#include <vector>

namespace skimap::areagen {

/// A latitude/longitude pair in degrees, north and east positive.
struct LatLon {
  double lat = 0;  ///< latitude in degrees
  double lon = 0;  ///< longitude in degrees
  friend bool operator==(const LatLon&, const LatLon&) = default;
};

/// An ordered list of positions: a line, or the outline of an area (not closed explicitly).
using Path = std::vector<LatLon>;

/// Metres along one degree of latitude (and of longitude at the equator).
inline constexpr double kMetresPerDegree = 111194.93;  // mean Earth radius 6371008.8 m

/// A latitude/longitude rectangle.
struct GeoBox {
  double south = 0;  ///< southern latitude
  double west = 0;   ///< western longitude
  double north = 0;  ///< northern latitude
  double east = 0;   ///< eastern longitude

  /// True when the position lies in the box, edges included.
  bool contains(LatLon p) const { return p.lat >= south && p.lat <= north && p.lon >= west && p.lon <= east; }
  /// True when the other box lies wholly inside this one.
  bool contains(const GeoBox& other) const {
    return other.south >= south && other.north <= north && other.west >= west && other.east <= east;
  }
  /// True when the two boxes share at least one point.
  bool intersects(const GeoBox& other) const {
    return other.south <= north && other.north >= south && other.west <= east && other.east >= west;
  }
  /// The centre of the box.
  LatLon centre() const { return {(south + north) / 2, (west + east) / 2}; }
  /// The box grown by the given number of metres on every side.
  GeoBox grownBy(double metres) const;
  /// Width of the box in metres, measured at its middle latitude.
  double widthMetres() const;
  /// Height of the box in metres.
  double heightMetres() const;
};

/// Parses "S,W,N,E" in degrees; throws std::invalid_argument with a readable reason.
GeoBox parseBox(const std::string& text);

/// The box widened on its shorter side, about the same centre, until it is square in metres.
GeoBox squareInMetres(const GeoBox& box);

/// The smallest box holding every position of the path (a zero box for an empty path).
GeoBox boundsOf(const Path& path);

/// Metres per degree of longitude at a latitude.
double metresPerDegreeLon(double lat);

/// Ground distance in metres between two nearby positions.
double distanceMetres(LatLon a, LatLon b);

/// Compass heading in degrees [0, 360) from a to b: 0 north, 90 east.
double headingDegrees(LatLon from, LatLon to);

/// The position reached from p after the given metres towards a compass heading.
LatLon moveBy(LatLon p, double headingDeg, double metres);

/// Length of a path in metres.
double pathLengthMetres(const Path& path);

/// The point at the given fraction (0..1) of a path's length.
LatLon pointAlong(const Path& path, double fraction);

/// Distance in metres from p to the nearest point of the path's segments.
double distanceToPathMetres(LatLon p, const Path& path);

/// The mean of an outline's vertices: a label point good enough for the compact shapes here.
LatLon centroidOf(const Path& outline);

/// Even-odd test of a position against an outline.
bool insideOutline(LatLon p, const Path& outline);

}  // namespace skimap::areagen
