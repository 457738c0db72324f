// The converter on the hand-made fixture.osm over the test tile N46E007.
#include <gtest/gtest.h>

#include <algorithm>

#include "AreagenTestSupport.h"
#include "apps/areagen/convert/AreaJson.h"
#include "apps/areagen/convert/OsmConverter.h"

namespace skimap::areagen {
namespace {

using nlohmann::json;

// Converts one small OpenStreetMap file and one elevation tile into an area, once for the whole
// suite, and checks the result from several sides. The tests read the written JSON, the area model
// behind it and the report of converted and skipped items, all held in static members that are
// filled before the first test. They only read this shared state, so they can run in any order or
// alone. Helpers look up items by id or name and read the coded grid at a position.
constexpr int kGrid = 64;

/// Converts the fixture once for all tests of the suite.
class OsmConversion : public ::testing::Test {
 protected:
  // The steps depend on each other: the tile is written into the directory, the conversion reads
  // it and fills the report, and the JSON is made from the finished model. The two listed samples
  // are written as gaps, which the elevation test counts again.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    OsmOptions options;
    options.osmFile = test::sourceFile("tests/areagen/fixture.osm");
    options.demFiles = {test::writeTestTile(dir_->path(), {{118, 1}, {118, 2}})};
    // About 2.23 km high and 2.32 km wide, so squaring has to add a little in the north and south
    // and nothing in the west and east.
    options.bbox = GeoBox{46.005, 7.000, 46.025, 7.030};
    options.name = "Fixture";
    options.grid = kGrid;
    // A fixed time keeps the input the same from run to run.
    options.nowMillis = 1700000000000;
    report_ = new ConversionReport;
    area_ = new AreaModel(convertOsm(options, *report_));
    json_ = new json(json::parse(writeAreaJson(*area_)));
  }
  // Frees in the reverse order of creation. The pointers start as null, so this also works if the
  // setup stopped half way.
  static void TearDownTestSuite() {
    delete json_;
    delete area_;
    delete report_;
    delete dir_;
  }

  // Throws when nothing matches, because an ASSERT cannot be used in a function that returns a
  // value; the test then fails with the missing id in its message. The reference points into the
  // shared JSON and stays valid until the suite is torn down.
  static const json& byId(const char* key, const std::string& id) {
    const json& items = json_->at(key);
    const auto found = std::find_if(items.begin(), items.end(), [&](const json& item) { return item.at("id") == id; });
    if (found == items.end()) throw std::runtime_error("no " + std::string(key) + " " + id);
    return *found;
  }
  // Returns the first match if several items share a name. An item without a name key makes at()
  // throw, so this suits only lists whose items carry one, even if it is empty.
  static const json& byName(const char* key, const std::string& name) {
    const json& items = json_->at(key);
    const auto found = std::find_if(items.begin(), items.end(), [&](const json& item) { return item.at("name") == name; });
    if (found == items.end()) throw std::runtime_error("no " + std::string(key) + " named " + name);
    return *found;
  }
  /// The coded grid value at a position.
  static std::int64_t codedAt(const test::DecodedGrid& grid, double lat, double lon) {
    const json& b = json_->at("boundary");
    const double top = b.at("topLat"), bottom = b.at("bottomLat"), left = b.at("leftLon"), right = b.at("rightLon");
    // Rows count from the north and the step is the side divided by the sample count, the inverse
    // of the grid's own placing. Longitude 7.0025 gives 0.0025 / 0.03 x 64 = 5.33, so column 5. A
    // position on the south or east edge would round to 64, one past the last index, so callers
    // must stay inside.
    const int row = int(std::lround((top - lat) / (top - bottom) * grid.height));
    const int col = int(std::lround((lon - left) / (right - left) * grid.width));
    return grid.at(row, col);
  }

  // Static because the test framework builds a new fixture object for every test, while the
  // conversion should run once.
  static test::TempDir* dir_;
  static ConversionReport* report_;
  static AreaModel* area_;
  static json* json_;
};

test::TempDir* OsmConversion::dir_ = nullptr;
ConversionReport* OsmConversion::report_ = nullptr;
AreaModel* OsmConversion::area_ = nullptr;
json* OsmConversion::json_ = nullptr;

TEST_F(OsmConversion, BoundaryIsTheBboxMadeSquare) {
  const json& b = json_->at("boundary");
  const GeoBox box{b.at("bottomLat"), b.at("leftLon"), b.at("topLat"), b.at("rightLon")};
  // The longer side must come through squaring unchanged, hence the exact comparison.
  EXPECT_EQ(box.west, 7.0);
  EXPECT_EQ(box.east, 7.03);
  EXPECT_LT(box.south, 46.005);
  EXPECT_GT(box.north, 46.025);
  EXPECT_NEAR(box.widthMetres(), box.heightMetres(), 1.0);
  EXPECT_EQ(json_->at("name"), "Fixture");
  EXPECT_EQ(json_->at("attribution"), "© OpenStreetMap contributors");
}

TEST_F(OsmConversion, ElevationsComeFromTheTileAndGapsAreFilled) {
  const test::DecodedGrid grid = test::decodeGrid(*json_);
  EXPECT_EQ(grid.width, kGrid);
  EXPECT_EQ(grid.height, kGrid);
  EXPECT_EQ(report_->convertedCount("DEM gaps filled"), 2u);
  // Open ground in the south-east corner and the north-west corner follows the plane exactly.
  for (int row : {0, kGrid - 1}) {
    for (int col : {0, kGrid - 1}) {
      // Takes the exact position of the sample, so the tolerance of 1 m has to cover only
      // interpolation and rounding, not a shift between position and sample.
      const LatLon p = area_->elevation.positionOf(row, col);
      const std::int64_t v = grid.at(row, col);
      if (v > 20000) continue;  // not open ground
      EXPECT_NEAR(double(v), test::testTerrain(p.lat, p.lon), 1.0) << row << "," << col;
    }
  }
}

TEST_F(OsmConversion, WaterAndForestAreCodedInTheGrid) {
  const test::DecodedGrid grid = test::decodeGrid(*json_);
  const std::int64_t lake = codedAt(grid, 46.0130, 7.0025);
  EXPECT_GT(lake, 20000);
  EXPECT_LE(lake, 100000);
  // The code is taken from the nearest sample, which can lie half a step, about 18 m, away in each
  // direction. The 12 m allow for the slope of the terrain over that distance.
  EXPECT_NEAR(double(lake - 20000), test::testTerrain(46.0130, 7.0025), 12);
  const std::int64_t forest = codedAt(grid, 46.0180, 7.0250);
  EXPECT_GT(forest, 100000);
  // Integer division splits the code: 181300 / 10000 = 18, less 10 gives density 8, and the
  // remainder 1300 is the height in metres.
  EXPECT_EQ(forest / 10000 - 10, 8);  // the density code given to OpenStreetMap forest
  EXPECT_NEAR(double(forest % 10000), test::testTerrain(46.0180, 7.0250), 12);
  EXPECT_LE(codedAt(grid, 46.0220, 7.0050), 20000);  // open ground between them
  // Lower bounds only, so that a small change in how edges are filled does not break the test.
  EXPECT_GT(report_->convertedCount("water samples"), 5u);
  EXPECT_GT(report_->convertedCount("forest samples"), 20u);
}

TEST_F(OsmConversion, NamedPisteWaysFormOneSlopeWithTheSurfaceAroundThem) {
  const json& blue = byName("slopes", "Blue Run");
  EXPECT_EQ(blue.at("shortName"), "7");
  EXPECT_EQ(blue.at("rating"), 1);
  EXPECT_FALSE(blue.at("isConnector"));
  ASSERT_EQ(blue.at("segments").size(), 1u);  // the two ways are joined into one line
  const auto points = test::decodePoints(blue.at("segments")[0]);
  ASSERT_EQ(points.size(), 4u);
  // The ends show that the ways were joined in the right order, from the northern end to the
  // southern one.
  EXPECT_NEAR(points.front().first, 46.0220, 1e-6);
  EXPECT_NEAR(points.back().first, 46.0070, 1e-6);
  ASSERT_EQ(blue.at("polygons").size(), 1u);  // the closed area=yes way
  const auto outline = test::decodePoints(blue.at("polygons")[0].at("outer"));
  // A closed way repeats its first node at the end; the written ring leaves that repeat out and
  // has just the four corners.
  EXPECT_EQ(outline.size(), 4u);  // not closed explicitly
}

TEST_F(OsmConversion, AMultipolygonPisteWithoutALineBecomesASurfaceOnlySlope) {
  const json& surface = byId("slopes", "slope-r200-0");
  EXPECT_EQ(surface.at("rating"), 3);
  // The list must be present but empty, as at() throws on a missing key. The shape is carried by
  // the polygon alone.
  EXPECT_TRUE(surface.at("segments").empty());
  ASSERT_EQ(surface.at("polygons").size(), 1u);
  const auto outline = test::decodePoints(surface.at("polygons")[0].at("outer"));
  EXPECT_EQ(outline.size(), 4u);
}

TEST_F(OsmConversion, ConnectorsAreShortUnnamedLinksAndTaggedConnections) {
  const json& link = byId("slopes", "slope-104");
  EXPECT_TRUE(link.at("isConnector"));
  EXPECT_EQ(link.at("name"), "");
  EXPECT_EQ(link.at("shortName"), "");  // empty, not absent
  const json& connection = byName("slopes", "Verbindung");
  EXPECT_TRUE(connection.at("isConnector"));
  EXPECT_EQ(connection.at("rating"), 1);  // no difficulty: drawn as easy
  // Blue Run, the surface-only slope, this link and this connection make four, so the skipped
  // pistes left no slope behind.
  EXPECT_EQ(json_->at("slopes").size(), 4u);
}

TEST_F(OsmConversion, UnknownPistesAreSkippedAndCounted) {
  EXPECT_EQ(report_->skippedCount("piste:difficulty=extreme"), 1u);
  EXPECT_EQ(report_->skippedCount("piste:type=nordic"), 1u);
  // One surface belongs to Blue Run and the other is the slope that has no line.
  EXPECT_EQ(report_->convertedCount("slope surfaces"), 2u);
}

TEST_F(OsmConversion, LiftsKeepTheirTypeCapacityAndRunUphill) {
  struct Case {
    const char* id;
    const char* type;
    int capacity;
  };
  const Case cases[] = {{"lift-w300", "CHAIR", 4},
                        {"lift-w301", "GONDOLA", 8},
                        {"lift-w302", "CHAIR", -1},
                        {"lift-w303", "ZIP", -1},
                        {"lift-w305", "DRAG", -1}};
  for (const Case& c : cases) {
    const json& lift = byId("lifts", c.id);
    EXPECT_EQ(lift.at("liftType"), c.type) << c.id;
    // A capacity of -1 is written out as a number; the key is not left away.
    EXPECT_EQ(lift.at("capacity"), c.capacity) << c.id;
  }
  EXPECT_EQ(byId("lifts", "lift-w300").at("shortName"), "A");
  // The five lifts of the table are the whole list.
  EXPECT_EQ(json_->at("lifts").size(), 5u);  // the station is no lift
  EXPECT_EQ(report_->skippedCount("aerialway=station (no lift)"), 1u);
  // Chair C was drawn downhill and is turned round; the zip line runs downhill by nature.
  const auto chair = test::decodePoints(byId("lifts", "lift-w302").at("points"));
  // After turning, the southern end comes first. Later steps rely on this order, as the entry
  // point test takes the first point as the lower station.
  EXPECT_NEAR(chair.front().first, 46.0080, 1e-6);
  const auto zip = test::decodePoints(byId("lifts", "lift-w303").at("points"));
  // The northern, upper end stays first, so the turning must leave this type out.
  EXPECT_NEAR(zip.front().first, 46.0200, 1e-6);
}

TEST_F(OsmConversion, StreetsCarryTunnelBridgeAndRailway) {
  std::map<std::string, int> kinds;
  for (const json& street : json_->at("streets")) {
    // The key joins category and type, with an empty type where the field is absent: a plain main
    // road counts under "primary/", its tunnel under "primary/Tunnel". A kind that never occurs
    // reads as 0 and fails the checks below.
    kinds[street.at("category").get<std::string>() + "/" + street.value("type", "")]++;
    for (const auto& [lat, lon] : test::decodePoints(street.at("points"))) EXPECT_GE(lon, 7.0);  // cut at the boundary
  }
  // Tunnel and bridge split the road, so it gives 2 + 1 + 1 = 4 pieces instead of one line.
  EXPECT_EQ(kinds["primary/"], 2);  // the plain pieces west and east of the tunnel and bridge
  EXPECT_EQ(kinds["primary/Tunnel"], 1);
  EXPECT_EQ(kinds["primary/Bridge"], 1);
  EXPECT_EQ(kinds["Eisenbahn/"], 1);
  EXPECT_EQ(report_->skippedCount("highway=path"), 1u);
  EXPECT_EQ(byName("streets", "Bahn").count("type"), 0u);  // absent for plain lines
}

TEST_F(OsmConversion, SettlementsPeaksAndPointsOfInterest) {
  const json& village = byName("settlementAreas", "Testdorf");  // named by its place node
  EXPECT_EQ(village.at("renderStrategy"), "Default");
  EXPECT_EQ(test::decodePoints(village.at("polygon").at("outer")).size(), 4u);

  // Only the peak with both a name and a numeric height is kept; the two others must appear in the
  // report.
  ASSERT_EQ(json_->at("mountainPeaks").size(), 1u);
  EXPECT_EQ(json_->at("mountainPeaks")[0].at("name"), "Testhorn");
  EXPECT_EQ(json_->at("mountainPeaks")[0].at("altitude"), 1402);
  EXPECT_EQ(report_->skippedCount("peak without numeric ele"), 1u);
  EXPECT_EQ(report_->skippedCount("peak without name"), 1u);

  std::map<std::string, std::string> types;
  for (const json& poi : json_->at("pois")) types[poi.at("id")] = poi.at("type");
  // Comparing whole maps also catches a point that should have been left out, not only a missing
  // or wrongly typed one.
  EXPECT_EQ(types, (std::map<std::string, std::string>{{"poi-n100", "toilet"},
                                                       {"poi-n101", "hut"},
                                                       {"poi-n103", "lodge"},
                                                       {"poi-n104", "webcam"},
                                                       {"poi-n106", "parking"}}));
  EXPECT_TRUE(byId("pois", "poi-n101").at("hasDetails"));  // a website
  EXPECT_FALSE(byId("pois", "poi-n101").at("isBookable"));
  EXPECT_TRUE(byId("pois", "poi-n103").at("isBookable"));  // reservation=yes
  EXPECT_FALSE(byId("pois", "poi-n100").at("hasDetails"));
  // A missing picture is left out of the record, whereas the flags above are written even when
  // false.
  EXPECT_EQ(byId("pois", "poi-n100").count("previewPic"), 0u);
  EXPECT_TRUE(byId("pois", "poi-n104").contains("altitude"));
  EXPECT_EQ(report_->skippedCount("point of interest far from pistes and lifts"), 1u);
  EXPECT_EQ(report_->skippedCount("amenity=bench"), 1u);
}

TEST_F(OsmConversion, EntryPointsSitAtMainLiftsNearParkingOrVillageAndLookAtThem) {
  const json& entries = json_->at("entrypoints");
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(entries.size(), 2u);  // Chair A stands too close to the gondola's station
  EXPECT_EQ(entries[0].at("liftId"), "lift-w301");
  EXPECT_TRUE(entries[0].at("main"));
  EXPECT_EQ(entries[1].at("liftId"), "lift-w302");
  EXPECT_EQ(entries[1].at("name"), "Testdorf");
  EXPECT_FALSE(entries[1].at("main"));
  for (const EntryPoint& entry : area_->entryPoints) {
    // An entry refers to its lift by id, so the lift is looked up in the same model to get its
    // stations.
    const Lift& lift = *std::find_if(area_->lifts.begin(), area_->lifts.end(), [&](const Lift& l) { return l.id == entry.liftId; });
    const LatLon lower = lift.points.front();
    // Below the station: farther from the upper station than the lower one is, and inside the
    // area (here the boundary stops it before the usual 300 m).
    EXPECT_GT(distanceMetres(entry.camera, lift.points.back()), distanceMetres(lower, lift.points.back()) + 100);
    EXPECT_TRUE(area_->boundary().contains(entry.camera));
    // The bearing looks at the lift: heading = bearing - 180.
    const double toLift = headingDegrees(entry.camera, pointAlong(lift.points, 0.5));
    // remainder() folds the difference into -180 to 180, so headings on both sides of north
    // compare as close. With bearing 10 and a lift at 190 degrees, 10 - 180 - 190 = -360 folds to
    // 0.
    EXPECT_NEAR(std::remainder(entry.bearing - 180 - toLift, 360), 0, 0.1);
  }
  // The area's own start view must be that of the first entry, which is the main one.
  EXPECT_EQ(json_->at("cameraStartPosition").at("lat"), entries[0].at("cameraStartPosition").at("lat"));
  EXPECT_EQ(json_->at("cameraBearing"), entries[0].at("cameraBearing"));
}

}  // namespace
}  // namespace skimap::areagen
