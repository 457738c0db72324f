// Own location, friends, pictures and lift states of the test data.
#include "apps/areagen/convert/PeopleFiles.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "apps/areagen/convert/AreaJson.h"
#include "apps/areagen/convert/Avatar.h"
#include "apps/areagen/convert/Encoding.h"

namespace skimap::areagen {
namespace {

using Json = nlohmann::ordered_json;

// Builds four JSON texts from an area's slopes and lifts and a given time. routesOf() turns the
// area into an ordered list of paths, the friend table picks a path by index and a place along it,
// and friendJson() lays a trail backwards from there. Times are subtracted from the caller's now
// and no clock is read, so equal input gives equal text.
constexpr int kTrailPoints = 12;
constexpr std::int64_t kTrailStepMillis = 30 * 1000;
constexpr double kOutsideMetres = 3000;  // how far south of the area the travelling friend is

/// A friend: where on which route, and how long ago last seen.
struct FriendPlan {
  const char* name;
  // Index into the list from routesOf(). It wraps round when the area has fewer routes, so route 3
  // of an area with two routes is route 1.
  std::size_t route;
  double along;
  std::int64_t ageMillis;
  float accuracy;
  std::array<std::uint8_t, 3> colour;
};

// The order matters: makePeopleFiles() moves whichever entry stands last out of the area, so a new
// friend belongs before it.
constexpr std::array<FriendPlan, 5> kFriends{{
    {"Anna", 0, 0.55, 2 * 60 * 1000, 8, {{0xd9, 0x4f, 0x3d}}},
    {"Ben", 1, 0.45, 5 * 60 * 1000, 15, {{0x2f, 0x7e, 0xc8}}},
    {"Chiara", 0, 0.56, 60 * 1000, 10, {{0x3a, 0xa6, 0x5b}}},  // close to Anna: stacks on screen
    {"David", 2, 0.70, kStaleFriendAgeMillis, 20, {{0x8e, 0x5c, 0xc4}}},
    {"Elif", 3, 0.50, 3 * 60 * 1000, 25, {{0xe0, 0x9a, 0x1f}}},  // outside the area
}};

constexpr std::array<std::uint8_t, 3> kOwnColour{{0x00, 0x71, 0x08}};
constexpr std::array<const char*, 5> kStateCycle{"OPEN", "OPEN", "CLOSED", "OPEN", "PREPARING"};

/// The routes people move along: slope segments, longest first, then lifts.
std::vector<Path> routesOf(const AreaModel& area) {
  std::vector<Path> routes;
  for (const Slope& slope : area.slopes) routes.insert(routes.end(), slope.segments.begin(), slope.segments.end());
  // A stable sort keeps routes of equal length in slope order, so the friends land on the same
  // routes in every run.
  std::stable_sort(routes.begin(), routes.end(),
                   [](const Path& a, const Path& b) { return pathLengthMetres(a) > pathLengthMetres(b); });
  for (const Lift& lift : area.lifts) routes.push_back(lift.points);
  // A zero-length route at the centre keeps the list from being empty, which the modulo in
  // makePeopleFiles() relies on.
  if (routes.empty()) routes.push_back({area.boundary().centre(), area.boundary().centre()});
  return routes;
}

LatLon shifted(LatLon p, const LatLon& by) { return {p.lat + by.lat, p.lon + by.lon}; }

Json position(LatLon p) { return {{"lat", roundedDegrees(p.lat)}, {"lon", roundedDegrees(p.lon)}}; }

Json friendJson(const FriendPlan& plan, const Path& route, const LatLon& offset, std::int64_t now) {
  const std::int64_t lastSeen = now - plan.ageMillis;
  Json trail = Json::array();
  // The step is a share of the route's length: on a 2400 m route it is 0.025, so the twelfth point
  // lies 0.275 behind the friend. The lower bound of 1 m avoids dividing by zero on a route
  // without length.
  const double step = 60.0 / std::max(1.0, pathLengthMetres(route));  // about 60 m between points
  for (int k = 0; k < kTrailPoints; ++k) {  // newest first
    // Clamped at the route's start, so on a short route the oldest points pile up there instead of
    // running off the line.
    Json point = position(shifted(pointAlong(route, std::max(0.0, plan.along - k * step)), offset));
    point["accuracy"] = plan.accuracy;
    point["time"] = lastSeen - k * kTrailStepMillis;
    trail.push_back(point);
  }
  Json json = {{"name", plan.name}};
  json.update(position(shifted(pointAlong(route, plan.along), offset)));
  // Written as a string, unlike the numeric times in the trail.
  json["lastSeen"] = std::to_string(lastSeen);
  json["accuracy"] = plan.accuracy;
  json["trail"] = trail;
  return json;
}

std::string pictureOf(const std::array<std::uint8_t, 3>& colour) {
  return base64Encode(avatarJpeg(colour[0], colour[1], colour[2]));
}

}  // namespace

PeopleFiles makePeopleFiles(const AreaModel& area, std::int64_t nowMillis) {
  const std::vector<Path> routes = routesOf(area);
  const auto route = [&](std::size_t i) -> const Path& { return routes[i % routes.size()]; };
  PeopleFiles files;

  Json own = position(pointAlong(route(0), 0.3));
  own["accuracy"] = 12;
  own["timeNanos"] = nowMillis - 20 * 1000;  // read as milliseconds by the map
  files.ownLocation = own.dump(1) + "\n";

  const GeoBox& box = area.boundary();
  Json locations = Json::array();
  Json pictures = Json::array();
  for (std::size_t i = 0; i < kFriends.size(); ++i) {
    const FriendPlan& plan = kFriends[i];
    LatLon offset;
    if (i == kFriends.size() - 1) {  // the last one travels south of the area
      const LatLon start = pointAlong(route(plan.route), plan.along);
      // Moves the friend's point to 3000 m below the southern edge and leaves its longitude alone.
      // friendJson() adds the same offset to the trail, which therefore keeps its shape.
      offset = {box.south - start.lat - kOutsideMetres / kMetresPerDegree, 0};
    }
    locations.push_back(friendJson(plan, route(plan.route), offset, nowMillis));
    pictures.push_back({{"name", plan.name}, {"picture", pictureOf(plan.colour)}});
  }
  files.friendsLocations = Json{{"locations", locations}}.dump(1) + "\n";
  files.pictures = Json{{"myPicture", pictureOf(kOwnColour)}, {"pictures", pictures}}.dump(1) + "\n";

  Json states = Json::array();
  for (std::size_t i = 0; i < area.lifts.size(); ++i) {
    // The five states repeat over the lifts, so the sixth lift is OPEN again like the first.
    states.push_back({{"id", area.lifts[i].id}, {"state", kStateCycle[i % kStateCycle.size()]}});
  }
  files.liftStates = Json{{"states", states}}.dump(1) + "\n";
  return files;
}

}  // namespace skimap::areagen
