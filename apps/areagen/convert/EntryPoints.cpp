// Entry points and camera views.
#include "apps/areagen/convert/EntryPoints.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skimap::areagen {
namespace {

// Chooses which lift stations become entry points and where a camera stands to show a target.
// planEntryPoints filters the lifts by type and by nearness to a settlement or parking, ranks
// them, drops crowded stations and asks entryView for each camera. entryView and startView both
// rely on viewOf, which steps backwards over the elevation grid until the target is seen at a flat
// enough angle. startView reads the finished entry points of the area, so these must be stored
// there before it is called.
constexpr double kViewPitchDegrees = 35;
constexpr double kMaxViewBackMetres = 4000;
constexpr double kMetresPerHeightUnit = 15;      // world height unit in metres of elevation
constexpr double kDegreesLonPerUnitGrid = 0.14;  // boundary width giving one world unit per grid step
constexpr double kViewStepMetres = 50;
constexpr double kMinViewBackMetres = 300;
constexpr double kEntryReachMetres = 400;
constexpr double kEntrySpacingMetres = 300;

/// Horizontal metres per world unit of the map.
double metresPerWorldUnit(const ElevationGrid& grid) {
  // A grid step spans width / size degrees and width / 0.14 world units, so the width cancels and
  // one unit is 0.14 / size degrees of longitude. At 60 degrees north with size 100 that is about
  // 78 m.
  return metresPerDegreeLon(grid.boundary.centre().lat) * kDegreesLonPerUnitGrid / grid.size;
}

/// Angle below the horizon at which a map camera standing at `camera` sees `target`.
double pitchDegrees(const ElevationGrid& grid, LatLon camera, LatLon target, double low, double high) {
  // The camera floats (high - low) / 15 units above its own ground. With a range of 1000 to 2500 m
  // it is 100 units up; over ground at 1000 m, a target at 1750 m lies 50 units lower, which is 35
  // degrees at about 71 units across.
  const double cameraY = (grid.elevationAt(camera) - low) / kMetresPerHeightUnit + (high - low) / kMetresPerHeightUnit;
  const double targetY = (grid.elevationAt(target) - low) / kMetresPerHeightUnit;
  const double across = distanceMetres(camera, target) / metresPerWorldUnit(grid);
  return std::atan2(cameraY - targetY, across) * 180 / std::numbers::pi;
}

// Lower ranks sort first, so a chair lift comes after the other entry types whatever its length.
int entryRank(const Lift& lift) { return lift.liftType == lift_type::kChair ? 1 : 0; }

double distanceToOutline(LatLon p, const Path& outline) {
  if (insideOutline(p, outline)) return 0;
  // Outlines are stored open, so the first vertex is repeated to include the closing edge. An
  // empty outline yields an infinite distance and is never within reach.
  Path closed = outline;
  if (!closed.empty()) closed.push_back(closed.front());
  return distanceToPathMetres(p, closed);
}

/// The nearest settlement within reach of a position, or nullptr.
const Settlement* settlementNear(LatLon p, const std::vector<Settlement>& settlements) {
  const Settlement* nearest = nullptr;
  double best = kEntryReachMetres;
  for (const Settlement& s : settlements) {
    const double d = distanceToOutline(p, s.outline);
    // Exactly 400 m still counts, and on a tie the later settlement wins, for example when the
    // point lies inside two outlines. The pointer refers into the caller's vector.
    if (d <= best) {
      best = d;
      nearest = &s;
    }
  }
  return nearest;
}

bool parkingNear(LatLon p, const std::vector<LatLon>& parkings) {
  return std::any_of(parkings.begin(), parkings.end(),
                     [p](LatLon q) { return distanceMetres(p, q) <= kEntryReachMetres; });
}

LatLon middleOf(const Path& path) { return pointAlong(path, 0.5); }

/// The village of the station, with the lift's name where the village already names one.
std::string entryName(const Lift& lift, const std::vector<Settlement>& settlements, const std::vector<EntryPoint>& taken) {
  const Settlement* village = settlementNear(lift.points.front(), settlements);
  if (!village) return lift.name.empty() ? lift.id : lift.name;
  // Only entries already made are compared, so the better ranked lift gets the plain village name
  // and a later one gets "village, lift". A lift without a name repeats the village name.
  const bool used = std::any_of(taken.begin(), taken.end(), [&](const EntryPoint& e) { return e.name == village->name; });
  return used && !lift.name.empty() ? village->name + ", " + lift.name : village->name;
}

}  // namespace

// The bearing is the heading turned by half a circle: north (0) gives 180, west (270) gives 90.
// Adding 360 between the two remainders brings negative headings into range: -200 gives -20, then
// 340.
double bearingForHeading(double headingDeg) { return std::fmod(std::fmod(headingDeg + 180, 360) + 360, 360); }

CameraPose viewOf(const ElevationGrid& grid, LatLon from, LatLon target, double awayHeading) {
  const auto [low, high] = grid.elevationRange();
  // A negative growth shrinks the box, keeping every step taken at least about 50 m from the
  // boundary's edge.
  const GeoBox inside = grid.boundary.grownBy(-kViewStepMetres);
  LatLon camera = from;
  for (double back = kViewStepMetres; back <= kMaxViewBackMetres; back += kViewStepMetres) {
    // This tests the camera of the previous step: at back = 350 it judges the position 300 m away.
    // The minimum is counted from `from`, not from the target, and the edge of the box can still
    // end the walk earlier.
    if (back > kMinViewBackMetres && pitchDegrees(grid, camera, target, low, high) <= kViewPitchDegrees) break;
    const LatLon next = moveBy(from, awayHeading, back);
    if (!inside.contains(next)) break;
    camera = next;
  }
  // When the camera has not left the target, a heading between the two would be meaningless, so it
  // looks against the direction of retreat instead.
  const double heading = distanceMetres(camera, target) > 1 ? headingDegrees(camera, target) : awayHeading + 180;
  return {camera, bearingForHeading(heading)};
}

bool servesAsEntry(const Lift& lift) {
  using namespace lift_type;
  return lift.liftType == kGondola || lift.liftType == kHighGondola || lift.liftType == kHybrid ||
         lift.liftType == kTrain || lift.liftType == kChair;
}

CameraPose entryView(const ElevationGrid& grid, const Lift& lift) {
  const LatLon lower = lift.points.front();
  // Backing away along the extended line of the lift, downhill side first, puts the whole lift
  // ahead of the camera. The lift needs at least one point.
  const double up = headingDegrees(lower, lift.points.back());
  return viewOf(grid, lower, middleOf(lift.points), up + 180);
}

std::vector<EntryPoint> planEntryPoints(const AreaModel& area, const std::vector<LatLon>& parkings,
                                        ConversionReport& report) {
  std::vector<const Lift*> candidates;
  for (const Lift& lift : area.lifts) {
    const LatLon lower = lift.points.front();
    if (servesAsEntry(lift) && (settlementNear(lower, area.settlements) || parkingNear(lower, parkings))) {
      // The pointers refer into area.lifts, which stays unchanged during the call.
      candidates.push_back(&lift);
    }
  }
  // Lifts of equal rank and length keep their order in the area, which makes the choice of the
  // main entry repeatable.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Lift* a, const Lift* b) {
    if (entryRank(*a) != entryRank(*b)) return entryRank(*a) < entryRank(*b);
    return pathLengthMetres(a->points) > pathLengthMetres(b->points);
  });
  std::vector<EntryPoint> entries;
  std::vector<LatLon> stations;
  for (const Lift* lift : candidates) {
    const LatLon lower = lift->points.front();
    // Only accepted stations block others. With stations at 0, 200 and 400 m in rank order, the
    // second is dropped and the third is kept, since it is 400 m from the first.
    const bool crowded = std::any_of(stations.begin(), stations.end(),
                                     [lower](LatLon s) { return distanceMetres(s, lower) < kEntrySpacingMetres; });
    if (crowded) continue;
    stations.push_back(lower);
    const CameraPose view = entryView(area.elevation, *lift);
    // Both the name and the main flag depend on the entries made so far; entries.empty() is true
    // just for the first, best ranked one.
    entries.push_back({"entry-" + lift->id, entryName(*lift, area.settlements, entries), entries.empty(), lift->id,
                       view.position, view.bearing});
    report.converted("entry points");
  }
  return entries;
}

CameraPose startView(const AreaModel& area) {
  for (const EntryPoint& entry : area.entryPoints) {
    if (entry.main) return {entry.camera, entry.bearing};
  }
  Path all;
  for (const Lift& lift : area.lifts) all.insert(all.end(), lift.points.begin(), lift.points.end());
  for (const Slope& slope : area.slopes) {
    for (const Path& segment : slope.segments) all.insert(all.end(), segment.begin(), segment.end());
  }
  // Without lifts and slopes the centre of the boundary is the target. The camera starts on the
  // target itself and backs off southwards.
  const LatLon target = all.empty() ? area.boundary().centre() : boundsOf(all).centre();
  return viewOf(area.elevation, target, target, 180);
}

}  // namespace skimap::areagen
