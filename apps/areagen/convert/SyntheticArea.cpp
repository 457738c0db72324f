// The synthetic valley's features, laid out by hand in metres around the area's centre.
#include "apps/areagen/convert/SyntheticArea.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "apps/areagen/convert/EntryPoints.h"
#include "apps/areagen/convert/SyntheticTerrain.h"

namespace skimap::areagen {
namespace {

using Line = std::vector<Metres>;

// Builds a complete made-up area from a seed, a grid size and a timestamp. The plan functions hold
// the features as literals in metres around the centre, fillGrid() turns terrain and layout into
// heights, water and forest, and addRecords() converts the plans to latitude and longitude. The
// order of these steps matters: records read heights from the filled grid, and entry points look
// up lifts among the records. One random generator runs through the slopes and then the grid, so
// the order of its draws is part of the result.
constexpr LatLon kCentre{47.10, 11.30};
constexpr double kHalfSideMetres = 4000;
// Serves twice in fillGrid(): samples at or above it get no forest, and the forest code falls to 0
// as the height nears it.
constexpr double kTreeLineMetres = 1850;
constexpr double kClearingMetres = 50;  // no trees this close to a piste, lift or road
// Measured north to south from the river's centre line, not square to its course, so the water
// band is 56 m tall at every x.
constexpr double kRiverHalfWidth = 28;
// Applied to each axis on its own, so a point can move by up to about 21 m diagonally.
constexpr double kSlopeJitterMetres = 15;

/// A position given relative to the river: `x` east, `above` metres north of the river.
Metres valley(double x, double above) { return {x, SyntheticTerrain::riverY(x) + above}; }

/// A straight line along the valley at a fixed distance from the river.
Line alongValley(double fromX, double toX, double above) {
  Line line;
  // From 1700 to 2300 this gives 4 steps and thus 5 points, 150 m apart. The division rounds down,
  // so spacing can slightly exceed 150 m, and the minimum of 1 keeps a short line at two points
  // and the divisor above zero.
  const int steps = std::max(1, int(std::abs(toX - fromX) / 150));
  // Both ends are included, so two stretches that share an x value and a distance from the river
  // meet in the same point.
  for (int i = 0; i <= steps; ++i) line.push_back(valley(fromX + (toX - fromX) * i / steps, above));
  return line;
}

/// An axis-aligned rectangle around a centre, counter-clockwise.
Line rectangle(Metres centre, double width, double height) {
  return {{centre.x - width / 2, centre.y - height / 2},
          {centre.x + width / 2, centre.y - height / 2},
          {centre.x + width / 2, centre.y + height / 2},
          {centre.x - width / 2, centre.y + height / 2}};
}

/// The outline of a band of the given half width along a line: its prepared surface.
Line corridor(const Line& line, double halfWidth) {
  Line left;
  Line right;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // The direction at a point runs from its predecessor to its successor, which averages the
    // bend. The first and last points stand in for their missing neighbour.
    const Metres& a = line[i == 0 ? 0 : i - 1];
    const Metres& b = line[i + 1 < line.size() ? i + 1 : i];
    // The tiny lower bound avoids dividing by zero when the neighbours coincide; the normal is
    // then zero and the band narrows to the line at that point.
    const double length = std::max(1e-9, std::hypot(b.x - a.x, b.y - a.y));
    // The normal is the direction turned a quarter to the left: heading east, (1, 0), gives (0,
    // 1), which is north.
    const double nx = -(b.y - a.y) / length;
    const double ny = (b.x - a.x) / length;
    left.push_back({line[i].x + nx * halfWidth, line[i].y + ny * halfWidth});
    right.push_back({line[i].x - nx * halfWidth, line[i].y - ny * halfWidth});
  }
  // The right side is appended backwards so that the outline runs once around the band without
  // crossing itself at the end. A line of three points gives six corners.
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

/// Moves the inner points of a line a little, by the seed.
Line jittered(Line line, SeededRandom& random) {
  // The first and last points stay put, because lifts and other runs are laid out to meet them,
  // such as the Panorama run starting at the top of the Panoramabahn.
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    line[i].x += random.uniform(-kSlopeJitterMetres, kSlopeJitterMetres);
    line[i].y += random.uniform(-kSlopeJitterMetres, kSlopeJitterMetres);
  }
  return line;
}

double distanceToLine(Metres p, const Line& line) {
  // Stays infinite for a line with fewer than two points, so such a line clears no trees.
  double best = INFINITY;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Metres a = line[i - 1];
    const Metres b = line[i];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSq = dx * dx + dy * dy;
    // The nearest place on the segment, clamped to its ends. For a segment from (0, 0) to (100, 0)
    // and the point (150, 30), t is 1.5 and becomes 1, so the distance is about 58 m and not 30. A
    // segment without length counts as its start point.
    const double t = lengthSq > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

bool insideLine(Metres p, const Line& outline) {
  bool inside = false;
  // Even-odd test: each edge crossed by a ray towards greater x flips the answer. j trails i by
  // one and starts at the last corner, which closes the outline.
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Metres& a = outline[i];
    const Metres& b = outline[j];
    // The first half holds only when the edge's ends lie on different sides of p.y, so the
    // division is never by zero. Being strict on one side only, it counts a corner shared by two
    // edges once. From a rectangle's centre only the right edge is crossed, giving true.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

/// The valley's features in metres, before they become area records.
struct Layout {
  struct LiftPlan {
    const char* id;
    const char* name;
    const char* shortName;
    const char* type;
    int capacity;
    Line points;
  };
  struct SlopePlan {
    const char* id;
    const char* name;
    const char* shortName;
    int rating;
    bool connector;
    std::vector<Line> segments;
    // Independent of the segments in number: a slope may have none, or, like Schwarze Wand, one
    // surface for two segments.
    std::vector<Line> surfaces;
  };
  struct StreetPlan {
    const char* id;
    const char* name;
    const char* shortName;
    const char* type;
    const char* category;
    Line points;
  };
  struct SettlementPlan {
    const char* id;
    const char* name;
    const char* subName;  // nullptr: the elevation
    const char* strategy;
    Line outline;
  };
  struct PoiPlan {
    const char* id;
    const char* name;
    const char* subName;
    const char* type;
    Metres at;
    // nullptr leaves the record's brand as it was initialised, and previewPic works the same way.
    const char* brand;
    const char* previewPic;
    bool hasDetails;
    bool isBookable;
  };
  std::vector<LiftPlan> lifts;
  std::vector<SlopePlan> slopes;
  std::vector<StreetPlan> streets;
  std::vector<SettlementPlan> settlements;
  std::vector<PoiPlan> pois;
  // Centred 650 m south of the river, so with its 200 m radius the northern shore keeps 450 m from
  // the river's line. Only fillGrid() uses the lake; it gets no record of its own.
  Metres lake{3100, SyntheticTerrain::riverY(3100) - 650};
  double lakeRadius = 200;
};

std::vector<Layout::LiftPlan> liftPlans() {
  using namespace lift_type;
  // Lines are listed from the end near the river, except Flying Fox, which ends there.
  // addEntryPoints() finds four of these lifts by id, so a changed id must be changed there as
  // well.
  return {
      {"lift-hochspitzbahn", "Hochspitzbahn", "H", kHighGondola, 80, {valley(-2800, 200), {-2500, 2850}}},
      {"lift-panoramabahn", "Panoramabahn", "P1", kGondola, 8, {valley(0, 150), {300, 2600}}},
      {"lift-sonnenlift", "Sonnenlift", "S2", kChair, 6, {valley(-1800, 150), {-1500, 1800}}},
      {"lift-kombibahn", "Kombibahn", "K4", kHybrid, 8, {valley(1600, 150), {1900, 2200}}},
      {"lift-uebungslift", "Übungslift", "", kDrag, 1, {valley(-600, 250), valley(-560, 650)}},
      {"lift-flying-fox", "Flying Fox", "Z", kZip, 1, {{2600, 1200}, valley(2900, 250)}},
      {"lift-standseilbahn", "Standseilbahn", "", kTrain, 120, {valley(-1000, 150), {-900, 1300}}},
      {"lift-materialbahn", "Materialseilbahn", "", kMaterial, -1, {valley(3300, 150), {3400, 1800}}},
      {"lift-alte-bahn", "Alte Bahn", "", kUnknown, 0, {valley(-3400, 150), {-3300, 1000}}},
  };
}

std::vector<Layout::SlopePlan> slopePlans(SeededRandom& random) {
  // Every call draws from the shared generator, two values per inner point, so this line makes
  // eight draws. Adding a point or swapping these statements shifts all later slopes and the
  // forest too.
  const Line panorama = jittered({{300, 2600}, {500, 2000}, {250, 1400}, {350, 800}, {100, 200}, valley(60, 200)}, random);
  const Line family = jittered({{-1500, 1800}, {-1300, 1200}, {-1600, 600}, {-1750, 0}, valley(-1850, 200)}, random);
  const Line nursery = jittered({valley(-560, 650), valley(-640, 420), valley(-620, 250)}, random);
  // The run comes in two parts with a gap of about 300 m between (-2550, 1800) and (-2600, 1500).
  // Both are end points, so the jitter leaves the gap unchanged.
  const Line wallTop = jittered({{-2500, 2850}, {-2650, 2300}, {-2550, 1800}}, random);
  const Line wallFoot = jittered({{-2600, 1500}, {-2750, 800}, valley(-2750, 250)}, random);
  const Line route = jittered({{450, 3000}, {1100, 2600}, {1500, 2100}, {1750, 1400}, valley(1700, 300)}, random);
  const Line combi = jittered({{1900, 2200}, {2100, 1500}, {1850, 800}, valley(1650, 200)}, random);
  const Line valleyRun = jittered({{-900, 1300}, {-1100, 700}, valley(-1050, 220)}, random);
  // Surfaces are built from the already jittered lines, so each band follows its run; a half width
  // of 45 gives a band 90 m wide. The two connectors are written out directly and draw no random
  // values.
  return {
      {"slope-panorama", "Panorama", "1", 2, false, {panorama}, {corridor(panorama, 45)}},
      {"slope-familienabfahrt", "Familienabfahrt", "2", 1, false, {family}, {corridor(family, 50)}},
      {"slope-uebungswiese", "Übungswiese", "", 0, false, {nursery}, {corridor(nursery, 60)}},
      {"slope-schwarze-wand", "Schwarze Wand", "3", 3, false, {wallTop, wallFoot}, {corridor(wallTop, 40)}},
      {"slope-tiefschneeroute", "Tiefschneeroute", "", 4, false, {route}, {}},
      {"slope-kombi", "Kombi-Piste", "5a", 2, false, {combi}, {corridor(combi, 45)}},
      {"slope-talabfahrt", "Talabfahrt", "", 1, false, {valleyRun}, {}},
      {"slope-verbindung-ost", "", "", 1, true, {{{350, 800}, {1100, 820}, {1850, 800}}}, {}},
      {"slope-verbindungsweg", "Verbindungsweg", "", 0, true, {{{-1500, 1800}, {-2000, 1850}, {-2550, 1800}}}, {}},
  };
}

std::vector<Layout::StreetPlan> streetPlans() {
  // The structure type applies to a whole record, so Talstraße is cut into five records that meet
  // at x 1700, 2300, 3000 and 3300. Dorfstraße is split likewise, its bridge reaching from 40 m
  // south to 40 m north of the river, beyond the 28 m of water on either side. The valley lines
  // stop at 3990, just inside the 4000 m half side.
  return {
      {"street-talstrasse-west", "Talstraße", "L12", "", "Landesstrasse", alongValley(-3990, 1700, -200)},
      {"street-talstrasse-tunnel", "Talstraße", "L12", "Tunnel", "Landesstrasse", alongValley(1700, 2300, -200)},
      {"street-talstrasse-mitte", "Talstraße", "L12", "", "Landesstrasse", alongValley(2300, 3000, -200)},
      {"street-talstrasse-galerie", "Talstraße", "L12", "Galerie", "Landesstrasse", alongValley(3000, 3300, -200)},
      {"street-talstrasse-ost", "Talstraße", "L12", "", "Landesstrasse", alongValley(3300, 3990, -200)},
      {"street-dorfstrasse-sued", "Dorfstraße", "", "", "Gemeindestrasse", {valley(0, -200), valley(0, -40)}},
      {"street-dorfbruecke", "Dorfstraße", "", "Bridge", "Gemeindestrasse", {valley(0, -40), valley(0, 40)}},
      {"street-dorfstrasse-nord", "Dorfstraße", "", "", "Gemeindestrasse", {valley(0, 40), valley(0, 300)}},
      {"street-passstrasse", "Passstraße", "B5", "", "Bundesstrasse",
       {valley(3500, -200), {3500, -900}, {3000, -1500}, {3500, -2100}, {3100, -2800}, {3600, -3500}, {3700, -3950}}},
      {"street-talbahn", "Talbahn", "", "", kRailwayCategory, alongValley(-3990, 3990, -350)},
  };
}

std::vector<Layout::SettlementPlan> settlementPlans() {
  // Each row has a different label strategy, and the sub-names cover a null, a text and an empty
  // string.
  return {
      {"settlement-unterdorf", "Unterdorf", nullptr, "Default", rectangle(valley(-2700, 400), 600, 350)},
      {"settlement-mitterdorf", "Mitterdorf", "Talort", "NameOnly", rectangle(valley(0, 350), 700, 400)},
      {"settlement-oberdorf", "Oberdorf", "Ortsteil Oberdorf", "SubNameOnly", rectangle(valley(2400, 380), 500, 300)},
      {"settlement-weiler", "Weiler", "", "NoLabel", rectangle(valley(-1200, -450), 300, 200)},
      {"settlement-seeblick", "Seeblick", nullptr, "", rectangle(valley(3000, -300), 300, 180)},
  };
}

std::vector<Layout::PoiPlan> poiPlans() {
  const Metres station = valley(0, 150);
  // Offsets are taken from the valley end of the Panoramabahn. The six points placed this way lie
  // within about 57 m of it.
  const auto near = [station](double dx, double dy) { return Metres{station.x + dx, station.y + dy}; };
  const char* none = nullptr;
  return {
      // A crowd at the main valley station, for clustering.
      {"poi-kassa", "Kassa Panoramabahn", "Tickets und Skipässe", "ticketoffice", near(30, 10), none, none, true, true},
      {"poi-verleih", "Sport Mitterdorf", "Verleih und Service", "rental", near(-35, 20), "sportshop", none, true, false},
      {"poi-skischule", "Skischule Mitterdorf", "Kurse für alle", "school", near(10, 45), none, none, true, false},
      {"poi-wc-tal", "WC Talstation", "", "toilet", near(-15, -25), none, none, false, false},
      {"poi-bus-tal", "Mitterdorf Talstation", "Linie 4", "busstop", near(45, -35), none, none, false, false},
      {"poi-info", "Info Mitterdorf", "Tourismusbüro", "more", near(-45, -10), none, none, true, false},
      // The rest of the valley and the mountain.
      {"poi-parkplatz", "Parkplatz Panoramabahn", "", "parking", valley(200, 120), none, none, false, false},
      {"poi-parkplatz-unterdorf", "Parkplatz Unterdorf", "", "parking", valley(-2850, 300), none, none, false, false},
      {"poi-panoramahuette", "Panoramahütte", "Bergrestaurant", "hut", {330, 2560}, none,
       "https://example.com/previews/panoramahuette.jpg", true, true},
      {"poi-sonnenalm", "Sonnenalm", "", "hut", {-1480, 1760}, none, none, false, false},
      {"poi-wc-berg", "WC Panoramahütte", "", "toilet", {360, 2540}, none, none, false, false},
      {"poi-berggasthof", "Berggasthof Hochspitz", "Übernachtung", "lodge", {-2450, 2800}, "alpengasthof", none, true,
       true},
      {"poi-webcam", "Webcam Grauer Kopf", "Blick ins Tal", "webcam", {480, 3200}, none, none, false, false},
      {"poi-bahnhof", "Mitterdorf Bahnhof", "Talbahn", "trainstop", valley(0, -350), none, none, false, false},
      {"poi-automat", "Ticketautomat Oberdorf", "", "ticketshop", valley(1620, 175), none, none, false, false},
      {"poi-bus-unterdorf", "Unterdorf Ort", "", "busstop", valley(-2700, 250), none, none, false, false},
      {"poi-bergrettung", "Bergrettung", "Notruf 140", "firstaid", {-1530, 1830}, none, none, true, false},
  };
}

Layout layoutFor(SeededRandom& random) {
  Layout layout;
  layout.lifts = liftPlans();
  // The only plan function that draws random values; the others return the same features for every
  // seed.
  layout.slopes = slopePlans(random);
  layout.streets = streetPlans();
  layout.settlements = settlementPlans();
  layout.pois = poiPlans();
  return layout;
}

/// Lines along which no trees grow.
std::vector<Line> clearings(const Layout& layout) {
  std::vector<Line> lines;
  for (const auto& lift : layout.lifts) lines.push_back(lift.points);
  for (const auto& slope : layout.slopes) lines.insert(lines.end(), slope.segments.begin(), slope.segments.end());
  // Settlements are left out because fillGrid() tests them as areas rather than by distance to a
  // line.
  for (const auto& street : layout.streets) lines.push_back(street.points);
  return lines;
}

void fillGrid(ElevationGrid& grid, const LocalFrame& frame, const SyntheticTerrain& terrain, const Layout& layout,
              SeededRandom& random) {
  const std::vector<Line> cleared = clearings(layout);
  const double mLon = metresPerDegreeLon(frame.centre.lat);
  for (int r = 0; r < grid.size; ++r) {
    for (int c = 0; c < grid.size; ++c) {
      const LatLon at = grid.positionOf(r, c);
      // Back from degrees to metres around the centre, the frame in which the layout and the
      // terrain are given. One longitude scale, taken at the centre's latitude, serves the whole
      // grid.
      const Metres p{(at.lon - frame.centre.lon) * mLon, (at.lat - frame.centre.lat) * kMetresPerDegree};
      const std::size_t i = grid.indexOf(r, c);
      const double h = terrain.elevation(p);
      // Stored before any of the early exits below, so water and bare ground have heights too.
      grid.metres[i] = h;
      const double jitter = random.uniform(-1.5, 1.5);  // drawn for every sample: keeps the sequence fixed
      if (std::abs(p.y - SyntheticTerrain::riverY(p.x)) < kRiverHalfWidth ||
          std::hypot(p.x - layout.lake.x, p.y - layout.lake.y) < layout.lakeRadius) {
        // Water ends the work on this sample, so no forest is planted in the river or the lake.
        grid.flood(i);
        continue;
      }
      // The cheap height test comes before the searches through all outlines and lines, which run
      // per sample.
      if (h >= kTreeLineMetres) continue;
      const bool settled = std::any_of(layout.settlements.begin(), layout.settlements.end(),
                                       [&](const auto& s) { return insideLine(p, s.outline); });
      const bool open = std::any_of(cleared.begin(), cleared.end(),
                                    [&](const Line& line) { return distanceToLine(p, line) < kClearingMetres; });
      if (settled || open) continue;
      // The code falls by one for every 85 m: 10 at 1000 m, 5 at 1425 m and 0 at the tree line. A
      // jitter of 1.2 at 1425 m gives 6.2, planted as 6. Clamping is needed since the jitter, or a
      // height below 1000 m, can leave the range 0 to 10.
      const double code = 10 - (h - 1000) / ((kTreeLineMetres - 1000) / 10) + jitter;
      grid.plantForest(i, static_cast<int>(std::lround(std::clamp(code, 0.0, 10.0))));
    }
  }
}

void addRecords(AreaModel& area, const LocalFrame& frame, const Layout& layout) {
  for (const auto& l : layout.lifts) area.lifts.push_back({l.id, l.name, l.shortName, l.type, l.capacity, frame.toPath(l.points)});
  for (const auto& s : layout.slopes) {
    Slope slope{s.id, s.name, s.shortName, s.rating, s.connector, {}, {}};
    for (const Line& segment : s.segments) slope.segments.push_back(frame.toPath(segment));
    for (const Line& surface : s.surfaces) slope.surfaces.push_back(frame.toPath(surface));
    area.slopes.push_back(std::move(slope));
  }
  for (const auto& s : layout.streets) area.streets.push_back({s.id, s.name, s.shortName, s.type, s.category, frame.toPath(s.points)});
  for (const auto& s : layout.settlements) {
    const Path outline = frame.toPath(s.outline);
    // Only a null sub-name is replaced by the rounded height at the outline's centroid; an empty
    // one stays empty. The height comes from the grid, which must be filled by now.
    const std::string subName =
        s.subName ? s.subName : std::to_string(std::lround(area.elevation.elevationAt(centroidOf(outline)))) + " m";
    area.settlements.push_back({s.id, s.name, subName, s.strategy, outline});
  }
  static constexpr std::array<const char*, 4> kPeakNames{"Hochspitz", "Grauer Kopf", "Sonnjoch", "Schattberg"};
  // Names and terrain bumps are paired by position, so reordering either list renames the
  // mountains. The ids count from 1.
  for (std::size_t i = 0; i < kPeakNames.size(); ++i) {
    const LatLon top = frame.toLatLon(SyntheticTerrain::peakBumps()[i].centre);
    // Read from the grid rather than from the terrain function, so the record agrees with the
    // elevation data the area carries.
    area.peaks.push_back({"peak-" + std::to_string(i + 1), kPeakNames[i],
                          static_cast<int>(std::lround(area.elevation.elevationAt(top))), top});
  }
  for (const auto& p : layout.pois) {
    Poi poi{p.id, p.name, p.subName, p.type, frame.toLatLon(p.at), {}, {}, {}, p.hasDetails, p.isBookable};
    if (p.brand) poi.brand = p.brand;
    if (p.previewPic) poi.previewPic = p.previewPic;
    // Webcams alone get a height text; other types keep the initial value.
    if (poi.type == "webcam") poi.altitude = std::to_string(std::lround(area.elevation.elevationAt(poi.position))) + " m";
    area.pois.push_back(std::move(poi));
  }
}

void addEntryPoints(AreaModel& area) {
  static constexpr std::array<std::pair<const char*, const char*>, 4> kEntries{{{"lift-hochspitzbahn", "Unterdorf"},
                                                                                {"lift-panoramabahn", "Mitterdorf"},
                                                                                {"lift-sonnenlift", "Sonnenlift Talstation"},
                                                                                {"lift-kombibahn", "Oberdorf"}}};
  for (const auto& [liftId, name] : kEntries) {
    // The id is copied into the lambda under its own name, since a C++17 lambda cannot capture a
    // structured binding directly.
    const auto lift = std::find_if(area.lifts.begin(), area.lifts.end(), [id = liftId](const Lift& l) { return l.id == id; });
    const CameraPose view = entryView(area.elevation, *lift);
    // Compares the text, not the pointers. Exactly one entry matches, the Panoramabahn.
    const bool main = std::string_view(liftId) == kEntries[1].first;  // the main one is not first
    area.entryPoints.push_back({"entry-" + std::string(liftId), name, main, liftId, view.position, view.bearing});
  }
}

}  // namespace

AreaModel makeSyntheticArea(std::uint64_t seed, int gridSize, std::int64_t nowMillis) {
  // Generator and terrain are both made from the same seed, so seed and grid size together fix the
  // landscape.
  SeededRandom random(seed);
  const SyntheticTerrain terrain(seed);
  const LocalFrame frame{kCentre};
  const LatLon sw = frame.toLatLon({-kHalfSideMetres, -kHalfSideMetres});
  const LatLon ne = frame.toLatLon({kHalfSideMetres, kHalfSideMetres});
  // Six decimals, as many as a point list carries, which is about 0.1 m on the ground.
  const auto round6 = [](double v) { return std::round(v * 1e6) / 1e6; };
  const GeoBox boundary{round6(sw.lat), round6(sw.lon), round6(ne.lat), round6(ne.lon)};

  AreaModel area;
  area.id = "steyr";
  area.name = "Synthtal";
  area.countryId = "AT";
  area.region = "Synthetic valley";
  area.createdTime = nowMillis;
  area.elevation = ElevationGrid(boundary, gridSize);
  // Drawn before the grid is filled: the slopes take the first random values and the forest the
  // following ones. The grid also needs the finished slope lines to keep them free of trees.
  const Layout layout = layoutFor(random);
  fillGrid(area.elevation, frame, terrain, layout, random);
  addRecords(area, frame, layout);
  addEntryPoints(area);
  // Asked for last, when the heights, records and entry points are all in the area it receives.
  const CameraPose start = startView(area);
  area.cameraStart = start.position;
  area.cameraBearing = start.bearing;
  return area;
}

}  // namespace skimap::areagen
