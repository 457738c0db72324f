// The checked-in Grandvalira test data: every encoded field decodes, every record lies in the
// area, and the people files refer to what the area holds.
#include <gtest/gtest.h>

#include <set>

#include "AreagenTestSupport.h"

namespace skimap::areagen {
namespace {

using nlohmann::json;

// The checked-in JSON files are read straight from the source tree and compared with one another
// and with fixed counts. The area file comes first, with its point lists held against its own
// boundary and its grid against a size and height range; then the lift states and entry points are
// matched to the area's lifts by id. A missing key makes at() throw, which fails the test as well.
std::filesystem::path bundled(const std::string& name) {
  return test::sourceFile("data/Editor/FakeDataSource/" + name);
}

TEST(BundledData, EveryPointListAndTheGridDecode) {
  const json area = test::readJson(bundled("steyr.json"));
  EXPECT_EQ(area.at("name"), "Grandvalira");
  EXPECT_EQ(area.at("attribution"), "© OpenStreetMap contributors");
  const json& b = area.at("boundary");
  const double top = b.at("topLat"), bottom = b.at("bottomLat"), left = b.at("leftLon"), right = b.at("rightLon");
  // Wants at least two points, each within the boundary, edges included. EXPECT lets the loop go
  // on, so every stray point is reported with its record's id.
  const auto inside = [&](const std::string& field, const std::string& what) {
    const auto points = test::decodePoints(field);
    EXPECT_GE(points.size(), 2u) << what;
    for (const auto& [lat, lon] : points) {
      EXPECT_TRUE(lat >= bottom && lat <= top && lon >= left && lon <= right) << what << " " << lat << "," << lon;
    }
  };
  for (const json& lift : area.at("lifts")) inside(lift.at("points"), lift.at("id"));
  for (const json& slope : area.at("slopes")) {
    for (const json& segment : slope.at("segments")) inside(segment, slope.at("id"));
    for (const json& polygon : slope.at("polygons")) inside(polygon.at("outer"), slope.at("id"));
  }
  for (const json& street : area.at("streets")) inside(street.at("points"), street.at("id"));
  for (const json& s : area.at("settlementAreas")) inside(s.at("polygon").at("outer"), s.at("id"));

  const test::DecodedGrid grid = test::decodeGrid(area);
  EXPECT_EQ(grid.width, 512);
  EXPECT_EQ(grid.height, 512);
  ASSERT_EQ(grid.values.size(), 512u * 512u);
  for (std::int64_t v : grid.values) {
    // Takes the land cover code off a value: up to 20000 it is plain metres, up to 100000 it
    // carries an offset of 20000, and above that the metres are the last four digits. So 21500
    // gives 1500 and 132400 gives 2400.
    const std::int64_t metres = v <= 20000 ? v : v <= 100000 ? v - 20000 : v % 10000;
    ASSERT_TRUE(metres > 1000 && metres < 3000) << v;  // Andorra lies between about 1000 and 2950 m
  }
  EXPECT_EQ(test::readText(bundled("attribution.txt")), "© OpenStreetMap contributors\n");
}

TEST(BundledData, PeopleAndLiftStatesReferToTheArea) {
  const json area = test::readJson(bundled("steyr.json"));
  std::set<std::string> liftIds;
  for (const json& lift : area.at("lifts")) liftIds.insert(lift.at("id"));
  std::set<std::string> stateIds;
  const json states = test::readJson(bundled("steyr.lift.states.json"));
  for (const json& state : states.at("states")) stateIds.insert(state.at("id"));
  // Equality works both ways: no lift without a state, and no state for an unknown lift.
  EXPECT_EQ(stateIds, liftIds);
  for (const json& entry : area.at("entrypoints")) EXPECT_EQ(liftIds.count(entry.at("liftId")), 1u);
  const json friends = test::readJson(bundled("steyr.location.friends.json"));
  EXPECT_EQ(friends.at("locations").size(), 5u);
  const json pictures = test::readJson(bundled("user.pictures.json"));
  EXPECT_EQ(pictures.at("pictures").size(), 5u);
  EXPECT_FALSE(pictures.at("myPicture").get<std::string>().empty());
}

}  // namespace
}  // namespace skimap::areagen
