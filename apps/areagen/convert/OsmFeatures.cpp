// Land cover, lifts, streets, settlements, peaks and points of interest from OpenStreetMap.
#include "apps/areagen/convert/OsmFeatures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "apps/areagen/convert/PointList.h"
#include "apps/areagen/convert/WayChains.h"

namespace skimap::areagen {
namespace {

/// A lift whose first point lies this much higher than its last is taken to be drawn downhill.
constexpr double kDownhillLiftMetres = 15;
/// A place node this close to an unnamed residential area names it.
constexpr double kPlaceReachMetres = 1000;

// A missing name becomes an empty string, which callers test to skip an object or look for another
// name.
std::string nameOf(const Tags& tags) {
  const std::string* name = tagValue(tags, "name");
  return name ? *name : "";
}

std::string refOf(const Tags& tags) {
  const std::string* ref = tagValue(tags, "ref");
  return ref ? *ref : "";
}

// Outer and inner rings go into one list, so forEachSampleInside receives the holes together with
// the outlines.
std::vector<Path> ringsOf(const OsmArea& area) {
  std::vector<Path> rings = area.outers;
  rings.insert(rings.end(), area.inners.begin(), area.inners.end());
  return rings;
}

bool isForest(const Tags& tags) { return hasTag(tags, "landuse", "forest") || hasTag(tags, "natural", "wood"); }

bool isWater(const Tags& tags) {
  return hasTag(tags, "natural", "water") || hasTag(tags, "waterway", "riverbank") || hasTag(tags, "landuse", "reservoir");
}

/// Leading decimal number of a text such as "2942", "2942.5" or "2942 m".
std::optional<double> leadingNumber(const std::string& text) {
  std::size_t used = 0;
  try {
    // std::stod stops at the first character that does not fit, so "2942 m" gives 2942. It throws
    // when there is no number or one out of range, and it accepts "inf" and "nan", which the
    // finite test turns away.
    const double value = std::stod(text, &used);
    if (used > 0 && std::isfinite(value)) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

int capacityOf(const Tags& tags) {
  const std::string* occupancy = tagValue(tags, "aerialway:occupancy");
  if (!occupancy) return -1;
  const std::optional<double> value = leadingNumber(*occupancy);
  // -1 stands for unknown, also for values below 1. A fraction is cut off, so "2.5" gives 2.
  return value && *value >= 1 ? static_cast<int>(*value) : -1;
}

// The type letter keeps ids apart, because OpenStreetMap numbers nodes, ways and relations
// separately: node 12 and way 12 give poi-n12 and poi-w12.
std::string objectId(const char* kind, char osmType, std::int64_t id) {
  return std::string(kind) + "-" + osmType + std::to_string(id);
}

/// Surface of an outline in square metres (shoelace in a local flat frame).
double areaSquareMetres(const Path& outline) {
  if (outline.size() < 3) return 0;
  // One longitude scale, taken at the first point, serves the whole outline, which is close enough
  // for comparing settlement sizes.
  const double mLon = metresPerDegreeLon(outline[0].lat);
  double twice = 0;
  // j trails i by one and starts at the last point, so the closing edge is counted whether or not
  // the outline repeats its first point.
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    twice += (outline[j].lon * mLon) * (outline[i].lat * kMetresPerDegree) -
             (outline[i].lon * mLon) * (outline[j].lat * kMetresPerDegree);
  }
  // The sum is positive or negative depending on the direction in which the outline is drawn.
  return std::abs(twice) / 2;
}

std::string metresText(double metres) { return std::to_string(static_cast<int>(std::lround(metres))) + " m"; }

/// Place nodes, by rank (city first).
std::vector<const OsmNode*> placeNodes(const OsmExtract& osm) {
  static constexpr std::array<std::string_view, 6> kRanks{"city", "town", "village", "suburb", "hamlet", "neighbourhood"};
  std::vector<std::pair<std::size_t, const OsmNode*>> ranked;
  // Nodes without a name or with a place value outside the list are dropped. The pointers refer to
  // the extract, which must outlive the result.
  for (const OsmNode& node : osm.nodes) {
    const std::string* place = tagValue(node.tags, "place");
    if (!place || nameOf(node.tags).empty()) continue;
    const auto rank = std::find(kRanks.begin(), kRanks.end(), *place);
    if (rank != kRanks.end()) ranked.emplace_back(std::size_t(rank - kRanks.begin()), &node);
  }
  // Stable, so places of equal rank keep their order in the extract and repeated runs name
  // settlements alike.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const OsmNode*> nodes;
  for (const auto& [rank, node] : ranked) nodes.push_back(node);
  return nodes;
}

/// Name of a residential area: its own, that of the best place node inside it, or that of
/// the nearest place node within reach.
std::string settlementName(const OsmArea& area, const std::vector<const OsmNode*>& places) {
  if (std::string own = nameOf(area.tags); !own.empty()) return own;
  // The places come sorted by rank, so the first one inside wins: a town inside the outline is
  // preferred to a hamlet there, however central the hamlet is.
  for (const OsmNode* place : places) {
    for (const Path& outer : area.outers) {
      if (insideOutline(place->position, outer)) return nameOf(place->tags);
    }
  }
  const LatLon centre = area.outers.empty() ? LatLon{} : centroidOf(area.outers[0]);
  const OsmNode* nearest = nullptr;
  // Starting at the reach makes it the limit too: a place at exactly 1000 m is not taken. Here
  // distance decides and rank only breaks ties, since an equal distance does not replace an
  // earlier place.
  double best = kPlaceReachMetres;
  for (const OsmNode* place : places) {
    const double d = distanceMetres(centre, place->position);
    if (d < best) {
      best = d;
      nearest = place;
    }
  }
  return nearest ? nameOf(nearest->tags) : "";
}

/// A point of interest candidate: a tagged node, or an area at the centre of its outline.
struct PoiSource {
  // Points into the extract, so a source must not outlive it.
  const Tags* tags = nullptr;
  LatLon position;
  std::string id;
};

// Lists all nodes and areas, without filtering by tag or boundary; poisFrom and parkingsFrom each
// apply their own tests.
std::vector<PoiSource> poiSources(const OsmExtract& osm) {
  std::vector<PoiSource> sources;
  for (const OsmNode& node : osm.nodes) sources.push_back({&node.tags, node.position, objectId("poi", 'n', node.id)});
  for (const OsmArea& area : osm.areas) {
    // An area without an outer outline has no centre to place it at.
    if (area.outers.empty() || area.outers[0].empty()) continue;
    sources.push_back({&area.tags, centroidOf(area.outers[0]), objectId("poi", area.fromWay ? 'w' : 'r', area.id)});
  }
  return sources;
}

/// Why an object with point-of-interest keys yields none.
std::string unmappedPoiReason(const Tags& tags) {
  for (const char* key : {"amenity", "tourism"}) {
    if (const std::string* value = tagValue(tags, key)) return std::string(key) + "=" + *value;
  }
  if (tagValue(tags, "shop")) return "shop other than ski or ticket";
  return "";
}

bool nearAny(LatLon p, const std::vector<Path>& lines, const std::vector<GeoBox>& reach) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The box test is cheap and rules out most lines before the distance is measured. reach must
    // hold one box for each line, in the same order.
    if (reach[i].contains(p) && distanceToPathMetres(p, lines[i]) <= kSkiAreaReachMetres) return true;
  }
  return false;
}

// Reads the type and position of the point, so both must be set before the call.
void describePoi(Poi& poi, const Tags& tags, const ElevationGrid& grid) {
  const bool website = tagValue(tags, "website") || tagValue(tags, "contact:website") || tagValue(tags, "url");
  const std::string* reservation = tagValue(tags, "reservation");
  poi.isBookable = reservation && (*reservation == "yes" || *reservation == "recommended" || *reservation == "required");
  // Uses isBookable, so it has to follow the line that sets it.
  poi.hasDetails = website || poi.isBookable;
  if (const std::string* image = tagValue(tags, "image"); image && image->starts_with("https://")) {
    poi.previewPic = *image;
  }
  // Only webcams show an altitude; it comes from the grid, not from the tags.
  if (poi.type == "webcam") poi.altitude = metresText(grid.elevationAt(poi.position));
}

}  // namespace

void paintLandCover(const OsmExtract& osm, ElevationGrid& grid, ConversionReport& report) {
  for (const OsmArea& area : osm.areas) {
    if (!isForest(area.tags)) continue;
    forEachSampleInside(grid, ringsOf(area), [&](int r, int c) { grid.plantForest(grid.indexOf(r, c), kOsmForestDensity); });
    report.converted("forest areas");
  }
  // Water has its own pass after all forests, so the result does not depend on how the two kinds
  // are mixed in the extract.
  for (const OsmArea& area : osm.areas) {
    if (!isWater(area.tags)) continue;
    forEachSampleInside(grid, ringsOf(area), [&](int r, int c) { grid.flood(grid.indexOf(r, c)); });
    report.converted("water areas");
  }
  // Counted after both passes, so these figures describe the finished grid, whereas the area
  // counts above include areas that may cover no sample.
  report.converted("forest samples", grid.count(LandCover::Forest));
  report.converted("water samples", grid.count(LandCover::Water));
}

std::vector<Lift> liftsFrom(const OsmExtract& osm, const ElevationGrid& grid, ConversionReport& report) {
  std::vector<Lift> lifts;
  for (const OsmWay& way : osm.ways) {
    const std::string* aerialway = tagValue(way.tags, "aerialway");
    if (!aerialway) continue;
    // The type is tested before the disused tags, so an aerialway that is no lift is reported as
    // such, even if abandoned.
    const std::optional<std::string> type = liftTypeForAerialway(*aerialway);
    if (!type) {
      report.skipped("aerialway=" + *aerialway + " (no lift)");
      continue;
    }
    if (hasYesLike(way.tags, "disused") || hasYesLike(way.tags, "abandoned")) {
      report.skipped("lift disused or abandoned");
      continue;
    }
    const std::vector<Path> pieces = clipLine(way.points, grid.boundary);
    if (pieces.empty()) continue;  // outside the boundary
    // A change in the number of pieces or points is taken as the sign of a cut. Only the first
    // piece is kept below, so one way yields at most one lift.
    if (pieces.size() > 1 || pieces[0].size() != way.points.size()) report.converted("lifts cut at the boundary");
    Lift lift{objectId("lift", 'w', way.id), nameOf(way.tags), refOf(way.tags), *type, capacityOf(way.tags),
              roundedPath(pieces[0])};
    if (lift.points.size() < 2) continue;
    // Points are to run from the valley up. The margin absorbs small errors in the grid: from 1820
    // m to 1800 m the line is reversed, from 1810 m to 1800 m it stays. Zip lines are exempt, as
    // they run downhill. This compares the ends after clipping.
    if (lift.liftType != lift_type::kZip &&
        grid.elevationAt(lift.points.front()) > grid.elevationAt(lift.points.back()) + kDownhillLiftMetres) {
      std::reverse(lift.points.begin(), lift.points.end());
      report.converted("lifts turned round (drawn downhill)");
    }
    report.converted("lifts");
    lifts.push_back(std::move(lift));
  }
  return lifts;
}

std::vector<Street> streetsFrom(const OsmExtract& osm, const GeoBox& boundary, ConversionReport& report) {
  using Key = std::tuple<std::string, std::string, std::string, std::string>;  // category, type, name, ref
  std::map<Key, std::vector<const OsmWay*>> groups;
  // The map sorts by key, so this list keeps the order in which the groups first appeared, and
  // with it the order of the streets returned.
  std::vector<Key> order;
  for (const OsmWay& way : osm.ways) {
    if (!tagValue(way.tags, "highway") && !tagValue(way.tags, "railway")) continue;
    const std::optional<std::string> category = streetCategoryFor(way.tags);
    if (!category || hasTag(way.tags, "area", "yes")) {
      const std::string* highway = tagValue(way.tags, "highway");
      // The railway tag can be dereferenced here: without a highway tag, the first test of the
      // loop let the way through only for its railway tag.
      report.skipped(highway ? "highway=" + *highway : "railway=" + *tagValue(way.tags, "railway"));
      continue;
    }
    // Ways that agree in all four values are chained together, so a road split into many ways
    // becomes few streets, while a bridge of another structure type stays separate.
    const Key key{*category, structureTypeFor(way.tags), nameOf(way.tags), refOf(way.tags)};
    auto& members = groups[key];
    // Has to come before the push, as an empty list is what marks a new key.
    if (members.empty()) order.push_back(key);
    members.push_back(&way);
  }
  std::vector<Street> streets;
  for (const Key& key : order) {
    const auto& [category, type, name, ref] = key;
    const std::vector<const OsmWay*>& ways = groups[key];
    // Counts across all chains and pieces of the group, since they share the id of the group's
    // first way. Pieces dropped as too short use up no number: the first two kept end in -0 and
    // -1.
    int part = 0;
    for (const Path& chain : chainWays(ways)) {
      for (const Path& piece : clipLine(chain, boundary)) {
        Path points = roundedPath(piece);
        if (points.size() < 2) continue;
        streets.push_back({objectId("street", 'w', ways.front()->id) + "-" + std::to_string(part++), name, ref, type,
                           category, std::move(points)});
        // Counts the pieces written out, not the ways read, so the figure can be lower or higher
        // than the number of ways.
        report.converted(category == kRailwayCategory ? "railways" : "streets");
      }
    }
  }
  return streets;
}

std::vector<Settlement> settlementsFrom(const OsmExtract& osm, const ElevationGrid& grid, ConversionReport& report) {
  const std::vector<const OsmNode*> places = placeNodes(osm);
  struct Candidate {
    Settlement settlement;
    double size = 0;
  };
  std::vector<Candidate> candidates;
  for (const OsmArea& area : osm.areas) {
    if (!hasTag(area.tags, "landuse", "residential")) continue;
    const std::string name = settlementName(area, places);
    if (name.empty()) {
      report.skipped("residential area without name or place nearby");
      continue;
    }
    for (std::size_t k = 0; k < area.outers.size(); ++k) {
      // Clipped before it is measured, so size, height and label choice depend only on the part
      // inside the boundary.
      Path outline = roundedPath(clipOutline(area.outers[k], grid.boundary));
      if (outline.size() < 3) continue;
      // The suffix is the index of the outer ring, so a ring dropped above leaves a gap in the
      // numbers and the other ids stay the same.
      const std::string id = objectId("settlement", area.fromWay ? 'w' : 'r', area.id) + "-" + std::to_string(k);
      const double size = areaSquareMetres(outline);
      const std::string subName = metresText(grid.elevationAt(centroidOf(outline)));
      // Each outline starts without a label; the pass below picks one for each name.
      candidates.push_back({{id, name, subName, "NoLabel", std::move(outline)}, size});
    }
  }
  // The largest outline of each name carries the label.
  std::map<std::string, std::size_t> largest;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // emplace leaves an existing entry alone and hands it back. With sizes 4000, 9000 and 9000
    // under one name, the second is kept, because only a strictly larger outline replaces it.
    auto [it, added] = largest.emplace(candidates[i].settlement.name, i);
    if (!added && candidates[i].size > candidates[it->second].size) it->second = i;
  }
  // Must run before the settlements are moved out below, because the stored indices refer to
  // candidates.
  for (const auto& [name, i] : largest) candidates[i].settlement.renderStrategy = "Default";
  std::vector<Settlement> settlements;
  for (Candidate& candidate : candidates) settlements.push_back(std::move(candidate.settlement));
  report.converted("settlements", settlements.size());
  report.converted("settlement names", largest.size());
  return settlements;
}

std::vector<Peak> peaksFrom(const OsmExtract& osm, const GeoBox& boundary, ConversionReport& report) {
  std::vector<Peak> peaks;
  for (const OsmNode& node : osm.nodes) {
    if (!hasTag(node.tags, "natural", "peak") || !boundary.contains(node.position)) continue;
    const std::string name = nameOf(node.tags);
    const std::string* ele = tagValue(node.tags, "ele");
    const std::optional<double> altitude = ele ? leadingNumber(*ele) : std::nullopt;
    // The name is checked first, so a peak lacking both name and height is reported once, for its
    // name.
    if (name.empty()) {
      report.skipped("peak without name");
    } else if (!altitude) {
      report.skipped("peak without numeric ele");
    } else {
      // Rounded to whole metres: an ele of "2942.5" gives 2943.
      peaks.push_back({objectId("peak", 'n', node.id), name, static_cast<int>(std::lround(*altitude)), node.position});
      report.converted("peaks");
    }
  }
  return peaks;
}

std::vector<Poi> poisFrom(const OsmExtract& osm, const ElevationGrid& grid, const std::vector<Path>& skiLines,
                          ConversionReport& report) {
  std::vector<GeoBox> reach;
  // Built once here, in step with skiLines, so that nearAny need not work out the bounds again for
  // each point.
  for (const Path& line : skiLines) reach.push_back(boundsOf(line).grownBy(kSkiAreaReachMetres));
  std::vector<Poi> pois;
  for (const PoiSource& source : poiSources(osm)) {
    // Objects read from the margin outside the boundary are passed over without a report entry.
    if (!grid.boundary.contains(source.position)) continue;
    const std::optional<std::string> type = poiTypeFor(*source.tags);
    if (!type) {
      if (const std::string reason = unmappedPoiReason(*source.tags); !reason.empty()) report.skipped(reason);
      continue;
    }
    // Only types that make sense near pistes and lifts are held to this test; the others are kept
    // anywhere inside the boundary.
    if (poiNeedsSkiArea(*type) && !nearAny(source.position, skiLines, reach)) {
      report.skipped("point of interest far from pistes and lifts");
      continue;
    }
    Poi poi{source.id, nameOf(*source.tags), "", *type, source.position, {}, {}, {}, false, false};
    describePoi(poi, *source.tags, grid);
    report.converted("points of interest");
    pois.push_back(std::move(poi));
  }
  return pois;
}

std::vector<LatLon> parkingsFrom(const OsmExtract& osm, const GeoBox& boundary) {
  std::vector<LatLon> parkings;
  for (const PoiSource& source : poiSources(osm)) {
    // Mapped parking areas count by their centre, so one whose centre lies outside the boundary is
    // left out even if it reaches in.
    if (hasTag(*source.tags, "amenity", "parking") && boundary.contains(source.position)) parkings.push_back(source.position);
  }
  return parkings;
}

}  // namespace skimap::areagen
