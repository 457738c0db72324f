// Slopes from OpenStreetMap pistes: lines grouped into slopes, surfaces given to the slope
// that runs through them.
#include <algorithm>
#include <map>
#include <numeric>
#include <span>
#include <tuple>

#include "apps/areagen/convert/OsmFeatures.h"
#include "apps/areagen/convert/PointList.h"
#include "apps/areagen/convert/WayChains.h"

namespace skimap::areagen {
namespace {

/// An unnamed run of pistes shorter than this is a link between pistes: a connector.
constexpr double kShortLinkMetres = 500;

/// A piste line with what decides its slope.
struct PisteLine {
  const OsmWay* way = nullptr;
  std::string name;
  std::string ref;
  int rating = 0;
  bool connector = false;
};

/// What makes a piste line or area part of no slope; "" when it is a piste to convert.
std::string pisteProblem(const Tags& tags) {
  const std::string* type = tagValue(tags, "piste:type");
  if (!type) return "no piste";
  if (*type != "downhill" && *type != "connection") return "piste:type=" + *type;
  if (hasYesLike(tags, "disused") || hasYesLike(tags, "abandoned")) return "piste disused or abandoned";
  const std::string* difficulty = tagValue(tags, "piste:difficulty");
  if (difficulty && !ratingForDifficulty(*difficulty)) return "piste:difficulty=" + *difficulty;
  if (!difficulty && *type == "downhill") return "piste without piste:difficulty";
  return "";
}

/// Rating of a piste that passed pisteProblem; connectors without a difficulty count as easy.
int pisteRating(const Tags& tags) {
  const std::string* difficulty = tagValue(tags, "piste:difficulty");
  return difficulty ? *ratingForDifficulty(*difficulty) : 1;
}

std::string firstTag(const Tags& tags, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    if (const std::string* value = tagValue(tags, key)) return *value;
  }
  return "";
}

bool isPisteArea(const OsmWay& way) { return way.closed() && hasTag(way.tags, "area", "yes"); }

std::vector<PisteLine> pisteLines(const OsmExtract& osm, ConversionReport& report) {
  std::vector<PisteLine> lines;
  for (const OsmWay& way : osm.ways) {
    if (!tagValue(way.tags, "piste:type") || isPisteArea(way)) continue;
    const std::string problem = pisteProblem(way.tags);
    if (!problem.empty()) {
      report.skipped(problem);
      continue;
    }
    lines.push_back({&way, firstTag(way.tags, {"name", "piste:name"}), firstTag(way.tags, {"piste:ref", "ref"}),
                     pisteRating(way.tags), hasTag(way.tags, "piste:type", "connection")});
  }
  return lines;
}

/// Disjoint sets over line indices.
class Groups {
 public:
  explicit Groups(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
  std::size_t find(std::size_t i) { return parent_[i] == i ? i : parent_[i] = find(parent_[i]); }
  void join(std::size_t a, std::size_t b) {
    a = find(a);
    b = find(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::size_t> parent_;
};

bool sameKind(const PisteLine& a, const PisteLine& b) { return a.rating == b.rating && a.connector == b.connector; }

/// Joins lines into slopes: named lines by name, reference and kind; unnamed lines by shared
/// nodes, and an unnamed group into the first named group of its kind that it touches.
Groups groupLines(const std::vector<PisteLine>& lines) {
  Groups groups(lines.size());
  std::map<std::tuple<std::string, std::string, int, bool>, std::size_t> byName;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PisteLine& line = lines[i];
    if (line.name.empty() && line.ref.empty()) continue;
    const auto [it, added] = byName.emplace(std::tuple{line.name, line.ref, line.rating, line.connector}, i);
    if (!added) groups.join(it->second, i);
  }
  std::multimap<std::int64_t, std::size_t> byNode;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::int64_t node : lines[i].way->nodeIds) byNode.emplace(node, i);
  }
  const auto named = [&](std::size_t i) { return !lines[i].name.empty() || !lines[i].ref.empty(); };
  // Unnamed with unnamed first, so that a whole unnamed run joins one named slope below.
  for (const auto& [node, i] : byNode) {
    const auto [from, to] = byNode.equal_range(node);
    for (auto it = from; it != to; ++it) {
      if (!named(i) && !named(it->second) && sameKind(lines[i], lines[it->second])) groups.join(i, it->second);
    }
  }
  std::map<std::size_t, std::size_t> attachTo;  // unnamed group -> named group
  for (const auto& [node, i] : byNode) {
    if (named(i)) continue;
    const auto [from, to] = byNode.equal_range(node);
    for (auto it = from; it != to; ++it) {
      const std::size_t j = it->second;
      if (!named(j) || !sameKind(lines[i], lines[j])) continue;
      const std::size_t unnamedGroup = groups.find(i);
      const std::size_t namedGroup = groups.find(j);
      auto [slot, added] = attachTo.emplace(unnamedGroup, namedGroup);
      if (!added) slot->second = std::min(slot->second, namedGroup);
    }
  }
  for (const auto& [unnamedGroup, namedGroup] : attachTo) groups.join(unnamedGroup, namedGroup);
  return groups;
}

/// The surface outlines of piste areas, with their rating when tagged.
struct PisteSurface {
  std::string id;  // for a slope of its own
  Path outline;
  std::optional<int> rating;
};

std::vector<PisteSurface> pisteSurfaces(const OsmExtract& osm, const GeoBox& boundary, ConversionReport& report) {
  std::vector<PisteSurface> surfaces;
  for (const OsmArea& area : osm.areas) {
    if (!tagValue(area.tags, "piste:type")) continue;
    if (area.fromWay && !hasTag(area.tags, "area", "yes")) continue;  // a closed piste line, not a surface
    const std::string problem = pisteProblem(area.tags);
    if (!problem.empty() && problem != "piste without piste:difficulty") {
      report.skipped(problem + " (surface)");
      continue;
    }
    std::optional<int> rating;
    if (problem.empty()) rating = pisteRating(area.tags);
    for (std::size_t k = 0; k < area.outers.size(); ++k) {
      Path clipped = roundedPath(clipOutline(area.outers[k], boundary));
      const std::string id = "slope-" + std::string(area.fromWay ? "w" : "r") + std::to_string(area.id) + "-" + std::to_string(k);
      if (clipped.size() >= 3) surfaces.push_back({id, std::move(clipped), rating});
    }
  }
  return surfaces;
}

/// Index of the slope whose segments have the most points inside the outline, preferring
/// slopes of the surface's rating; none when no segment passes through it.
std::optional<std::size_t> slopeThrough(const PisteSurface& surface, std::span<const Slope> slopes) {
  const GeoBox bounds = boundsOf(surface.outline);
  std::optional<std::size_t> best;
  std::size_t bestScore = 0;
  bool bestMatchesRating = false;
  for (std::size_t s = 0; s < slopes.size(); ++s) {
    std::size_t score = 0;
    for (const Path& segment : slopes[s].segments) {
      for (const LatLon& p : segment) score += bounds.contains(p) && insideOutline(p, surface.outline);
    }
    if (score == 0) continue;
    const bool matches = surface.rating && *surface.rating == slopes[s].rating;
    if ((matches && !bestMatchesRating) || (matches == bestMatchesRating && score > bestScore)) {
      best = s;
      bestScore = score;
      bestMatchesRating = matches;
    }
  }
  return best;
}

void addSurfaces(std::vector<Slope>& slopes, const std::vector<PisteSurface>& surfaces, ConversionReport& report) {
  const std::size_t lineSlopes = slopes.size();
  for (const PisteSurface& surface : surfaces) {
    // Only slopes with lines can run through a surface; those come first.
    if (const auto s = slopeThrough(surface, std::span<const Slope>(slopes.data(), lineSlopes))) {
      slopes[*s].surfaces.push_back(surface.outline);
    } else if (surface.rating) {
      slopes.push_back({surface.id, "", "", *surface.rating, false, {}, {surface.outline}});
      report.converted("slopes (surface only)");
    } else {
      report.skipped("piste surface without difficulty or piste through it");
      continue;
    }
    report.converted("slope surfaces");
  }
}

}  // namespace

std::vector<Slope> slopesFrom(const OsmExtract& osm, const GeoBox& boundary, ConversionReport& report) {
  const std::vector<PisteLine> lines = pisteLines(osm, report);
  Groups groups = groupLines(lines);
  std::map<std::size_t, std::vector<std::size_t>> members;
  for (std::size_t i = 0; i < lines.size(); ++i) members[groups.find(i)].push_back(i);

  std::vector<Slope> slopes;
  for (const auto& [root, indices] : members) {
    const PisteLine& first = lines[root];
    Slope slope{"slope-" + std::to_string(first.way->id), first.name, first.ref, first.rating, first.connector, {}, {}};
    std::vector<const OsmWay*> ways;
    for (std::size_t i : indices) ways.push_back(lines[i].way);
    for (const Path& chain : chainWays(ways)) {
      for (const Path& piece : clipLine(chain, boundary)) {
        Path rounded = roundedPath(piece);
        if (rounded.size() >= 2) slope.segments.push_back(std::move(rounded));
      }
    }
    if (slope.segments.empty()) continue;  // lies outside the boundary
    if (slope.name.empty() && slope.shortName.empty()) {
      double length = 0;
      for (const Path& segment : slope.segments) length += pathLengthMetres(segment);
      slope.isConnector = slope.isConnector || length < kShortLinkMetres;
    }
    report.converted(slope.isConnector ? "connectors" : "slopes");
    report.converted("slope segments", slope.segments.size());
    slopes.push_back(std::move(slope));
  }
  addSurfaces(slopes, pisteSurfaces(osm, boundary, report), report);
  return slopes;
}

}  // namespace skimap::areagen
