// Geographic helpers of the area tool.
#include "apps/areagen/convert/Geo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace skimap::areagen {
namespace {

// Does the tool's plane geometry on latitude and longitude. offsetBetween turns two positions into
// east and north metres, scaling longitude at their middle latitude, and distances, headings and
// segment tests build on it; moveBy is its inverse. Path functions sum or search over those
// distances, while boxes are scaled at their centre latitude. The functions keep no state, and
// nothing here wraps longitudes at 180 degrees.
constexpr double kDegToRad = std::numbers::pi / 180.0;

/// East and north offsets in metres of b from a.
struct Offset {
  double east = 0;
  double north = 0;
};

Offset offsetBetween(LatLon a, LatLon b) {
  const double midLat = (a.lat + b.lat) / 2;
  return {(b.lon - a.lon) * metresPerDegreeLon(midLat), (b.lat - a.lat) * kMetresPerDegree};
}

double distanceToSegmentMetres(LatLon p, LatLon a, LatLon b) {
  const Offset ab = offsetBetween(a, b);
  const Offset ap = offsetBetween(a, p);
  const double lengthSq = ab.east * ab.east + ab.north * ab.north;
  // The position of the foot point along the segment, 0 at a and 1 at b. A segment of zero length
  // uses a. With b 100 m east of a and p 130 m east and 40 m north, t = 1.3 is cut to 1 and the
  // distance is hypot(30, 40) = 50.
  double t = lengthSq > 0 ? (ap.east * ab.east + ap.north * ab.north) / lengthSq : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(ap.east - t * ab.east, ap.north - t * ab.north);
}

}  // namespace

double metresPerDegreeLon(double lat) { return kMetresPerDegree * std::cos(lat * kDegToRad); }

GeoBox GeoBox::grownBy(double metres) const {
  // Negative metres shrink the box; shrinking by more than half its size leaves south above north
  // or west above east, and such a box contains no position.
  const double dLat = metres / kMetresPerDegree;
  const double dLon = metres / metresPerDegreeLon(centre().lat);
  return {south - dLat, west - dLon, north + dLat, east + dLon};
}

double GeoBox::widthMetres() const { return (east - west) * metresPerDegreeLon(centre().lat); }

double GeoBox::heightMetres() const { return (north - south) * kMetresPerDegree; }

GeoBox parseBox(const std::string& text) {
  std::vector<double> values;
  std::stringstream stream(text);
  std::string field;
  while (std::getline(stream, field, ',')) {
    std::size_t used = 0;
    double value = 0;
    try {
      value = std::stod(field, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stod stops at the first character it cannot use, so "46.5x" is caught by comparing the used
    // length with the field's. It also accepts "nan" and "inf", which the finite test rejects.
    if (used == 0 || used != field.size() || !std::isfinite(value)) {
      throw std::invalid_argument("bbox field '" + field + "' is not a number");
    }
    values.push_back(value);
  }
  if (values.size() != 4) throw std::invalid_argument("bbox needs four numbers S,W,N,E");
  const GeoBox box{values[0], values[1], values[2], values[3]};
  // West must be below east, so a box across the 180 degree meridian cannot be given.
  if (box.south >= box.north || box.west >= box.east) {
    throw std::invalid_argument("bbox needs S < N and W < E");
  }
  // The latitude limit also keeps metresPerDegreeLon well above zero, by which grownBy and
  // squareInMetres divide.
  if (box.south < -85 || box.north > 85 || box.west < -180 || box.east > 180) {
    throw std::invalid_argument("bbox lies outside -85..85 N, -180..180 E");
  }
  return box;
}

GeoBox squareInMetres(const GeoBox& box) {
  const LatLon mid = box.centre();
  // The longer side sets the size: a box 2000 m wide and 3000 m high becomes 3000 m by 3000 m.
  const double side = std::max(box.widthMetres(), box.heightMetres());
  const double halfLat = side / 2 / kMetresPerDegree;
  const double halfLon = side / 2 / metresPerDegreeLon(mid.lat);
  return {mid.lat - halfLat, mid.lon - halfLon, mid.lat + halfLat, mid.lon + halfLon};
}

GeoBox boundsOf(const Path& path) {
  if (path.empty()) return {};
  GeoBox box{path[0].lat, path[0].lon, path[0].lat, path[0].lon};
  for (const LatLon& p : path) {
    box.south = std::min(box.south, p.lat);
    box.north = std::max(box.north, p.lat);
    box.west = std::min(box.west, p.lon);
    box.east = std::max(box.east, p.lon);
  }
  return box;
}

double distanceMetres(LatLon a, LatLon b) {
  const Offset d = offsetBetween(a, b);
  return std::hypot(d.east, d.north);
}

double headingDegrees(LatLon from, LatLon to) {
  const Offset d = offsetBetween(from, to);
  // East comes first in atan2, so angles run clockwise from north: due east gives 90, and due west
  // gives -90, then 270. Identical positions give 0.
  const double heading = std::atan2(d.east, d.north) / kDegToRad;
  return heading < 0 ? heading + 360 : heading;
}

LatLon moveBy(LatLon p, double headingDeg, double metres) {
  const double rad = headingDeg * kDegToRad;
  const double lat = p.lat + metres * std::cos(rad) / kMetresPerDegree;
  // The scale is taken at the middle latitude of both ends, as in offsetBetween, so distanceMetres
  // from p to the result gives the same metres back. The new latitude must therefore be computed
  // first.
  const double lon = p.lon + metres * std::sin(rad) / metresPerDegreeLon((p.lat + lat) / 2);
  return {lat, lon};
}

double pathLengthMetres(const Path& path) {
  double length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) length += distanceMetres(path[i - 1], path[i]);
  return length;
}

LatLon pointAlong(const Path& path, double fraction) {
  if (path.empty()) return {};
  double remaining = std::clamp(fraction, 0.0, 1.0) * pathLengthMetres(path);
  for (std::size_t i = 1; i < path.size(); ++i) {
    const double step = distanceMetres(path[i - 1], path[i]);
    // Segments of zero length are passed over, which avoids dividing by zero. For segments of 100
    // and 300 m and fraction 0.5, 200 m remain at first, then 100 m, and t is 1/3 on the second.
    if (remaining <= step && step > 0) {
      const double t = remaining / step;
      return {path[i - 1].lat + t * (path[i].lat - path[i - 1].lat),
              path[i - 1].lon + t * (path[i].lon - path[i - 1].lon)};
    }
    remaining -= step;
  }
  // Reached when every segment has zero length, or when rounding leaves a small remainder.
  return path.back();
}

double distanceToPathMetres(LatLon p, const Path& path) {
  if (path.empty()) return INFINITY;
  // A single point has no segment, so the loop below would leave the distance infinite.
  if (path.size() == 1) return distanceMetres(p, path[0]);
  double best = INFINITY;
  for (std::size_t i = 1; i < path.size(); ++i) best = std::min(best, distanceToSegmentMetres(p, path[i - 1], path[i]));
  return best;
}

LatLon centroidOf(const Path& outline) {
  LatLon sum;
  for (const LatLon& p : outline) {
    sum.lat += p.lat;
    sum.lon += p.lon;
  }
  // An empty outline gives the position 0, 0 instead of a division by zero.
  const double n = outline.empty() ? 1.0 : static_cast<double>(outline.size());
  return {sum.lat / n, sum.lon / n};
}

bool insideOutline(LatLon p, const Path& outline) {
  bool inside = false;
  // j starts at the last vertex, so the closing edge is tested too. For an empty outline size() -
  // 1 wraps around, but the loop body never runs and the result is false.
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const LatLon& a = outline[i];
    const LatLon& b = outline[j];
    // The strict comparison on both ends counts a vertex at exactly p's latitude on one side only,
    // and skips level edges, so the division below never has a zero divisor. Each crossing east of
    // p flips the result.
    if ((a.lat > p.lat) != (b.lat > p.lat) &&
        p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon) {
      inside = !inside;
    }
  }
  return inside;
}

}  // namespace skimap::areagen
