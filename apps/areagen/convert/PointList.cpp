// Point list text, encoding and clipping.
#include "apps/areagen/convert/PointList.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "apps/areagen/convert/Encoding.h"

namespace skimap::areagen {
namespace {

// Writes paths as fixed-precision text and cuts lines and outlines to a box. Text and rounded
// paths go through the same rounding, so they agree on each coordinate. Lines are clipped segment
// by segment and may fall into several pieces, while an outline passes through four edge clips in
// turn, each working on the result of the one before.
double roundCoordinate(double v) {
  const double scale = std::pow(10.0, kPointListDecimals);
  const double r = std::round(v * scale) / scale;
  return r == 0 ? 0.0 : r;  // no "-0.000000"
}

void appendCoordinate(std::string& text, double v) {
  char buffer[32];
  // to_chars ignores the locale, so the decimal point cannot turn into a comma, which would break
  // the comma-separated list.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, roundCoordinate(v), std::chars_format::fixed, kPointListDecimals);
  text.append(buffer, result.ptr);
}

LatLon crossing(LatLon a, LatLon b, double t) { return {a.lat + t * (b.lat - a.lat), a.lon + t * (b.lon - a.lon)}; }

/// Liang-Barsky: the parameter range [t0, t1] of segment a-b inside the box; false when none.
bool clipSegment(LatLon a, LatLon b, const GeoBox& box, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double dLat = b.lat - a.lat;
  const double dLon = b.lon - a.lon;
  const double p[4] = {-dLon, dLon, -dLat, dLat};
  const double q[4] = {a.lon - box.west, box.east - a.lon, a.lat - box.south, box.north - a.lat};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so no crossing exists and the sign of q alone
    // decides. Zero means on the edge, which counts as inside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the segment is entering across this edge, a positive one that it is
    // leaving. With the west edge at 0 and longitudes from -1 to 3, p is -4 and q is -1, so t0
    // becomes 0.25.
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

/// One Sutherland-Hodgman pass of an outline against one edge of the box.
Path clipAgainstEdge(const Path& outline, const std::function<double(LatLon)>& inside) {
  Path out;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const LatLon& current = outline[i];
    // For the first point this wraps to the last one, which closes the outline.
    const LatLon& previous = outline[(i + outline.size() - 1) % outline.size()];
    const double dc = inside(current);
    const double dp = inside(previous);
    // The two distances differ in sign here, so the divisor is never zero. With dp -1 and dc 3 the
    // crossing lies at 0.25 of the way. It goes in before the current point to keep the outline's
    // order.
    if ((dc >= 0) != (dp >= 0)) out.push_back(crossing(previous, current, dp / (dp - dc)));
    if (dc >= 0) out.push_back(current);
  }
  return out;
}

}  // namespace

std::string pointListText(const Path& points) {
  std::string text;
  text.reserve(points.size() * 22);
  for (const LatLon& p : points) {
    if (!text.empty()) text += ',';
    appendCoordinate(text, p.lat);
    text += ',';
    appendCoordinate(text, p.lon);
  }
  return text;
}

std::string encodePointList(const Path& points) { return gzipBase64(pointListText(points)); }

Path roundedPath(const Path& points) {
  Path out;
  out.reserve(points.size());
  for (const LatLon& p : points) {
    const LatLon r{roundCoordinate(p.lat), roundCoordinate(p.lon)};
    // Compared after rounding, and only with the point before; a closing point equal to the first
    // one stays.
    if (out.empty() || !(out.back() == r)) out.push_back(r);
  }
  return out;
}

std::vector<Path> clipLine(const Path& line, const GeoBox& box) {
  std::vector<Path> pieces;
  Path current;
  for (std::size_t i = 1; i < line.size(); ++i) {
    double t0 = 0;
    double t1 = 0;
    if (!clipSegment(line[i - 1], line[i], box, t0, t1)) {
      if (current.size() >= 2) pieces.push_back(std::move(current));
      current.clear();
      continue;
    }
    const LatLon start = t0 > 0 ? crossing(line[i - 1], line[i], t0) : line[i - 1];
    const LatLon end = t1 < 1 ? crossing(line[i - 1], line[i], t1) : line[i];
    // The start is needed only when a piece begins; otherwise the previous segment's end is
    // already that point.
    if (current.empty()) current.push_back(start);
    current.push_back(end);
    if (t1 < 1) {  // the line leaves the box here
      if (current.size() >= 2) pieces.push_back(std::move(current));
      current.clear();
    }
  }
  if (current.size() >= 2) pieces.push_back(std::move(current));
  return pieces;
}

Path clipOutline(const Path& outline, const GeoBox& box) {
  Path out = outline;
  out = clipAgainstEdge(out, [&](LatLon p) { return p.lon - box.west; });
  out = clipAgainstEdge(out, [&](LatLon p) { return box.east - p.lon; });
  out = clipAgainstEdge(out, [&](LatLon p) { return p.lat - box.south; });
  out = clipAgainstEdge(out, [&](LatLon p) { return box.north - p.lat; });
  // Fewer than three corners enclose no area, so such a remainder counts as nothing.
  return out.size() >= 3 ? out : Path{};
}

}  // namespace skimap::areagen
