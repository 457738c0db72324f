// The synthetic valley written by "areagen synth": every feature kind, the people files and
// repeatability.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <set>

#include "AreagenTestSupport.h"
#include "apps/areagen/convert/PeopleFiles.h"

namespace skimap::areagen {
namespace {

using nlohmann::json;

// Handed to the tool as --now and compared with the times it writes. It is fixed so that separate
// runs can match byte for byte.
constexpr std::int64_t kNow = 1700000000000;

/// Writes the synthetic area of seed 7 once for all tests of the suite.
class SyntheticArea : public ::testing::Test {
 protected:
  // Runs once before the first test, so the tests share one output and must only read it. The exit
  // status is asserted before the area is parsed, so a failed run shows the tool's error text.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    const test::Run run = test::runTool({"synth", "--out", (*dir_ / "out").string(), "--seed", "7", "--now", std::to_string(kNow)});
    ASSERT_EQ(run.status, 0) << run.err;
    area_ = new json(test::readJson(*dir_ / "out/steyr.json"));
  }
  // Deleting a null area_ is harmless, which matters when the setup stopped at its status check.
  static void TearDownTestSuite() {
    delete area_;
    delete dir_;
  }
  static json file(const std::string& name) { return test::readJson(*dir_ / "out" / name); }
  // Collects the distinct values of one key over an array of the area. at() throws when an item
  // lacks the key, so each use also checks that every item carries it.
  template <typename T>
  static std::set<T> valuesOf(const char* array, const char* key) {
    std::set<T> values;
    for (const json& item : area_->at(array)) values.insert(item.at(key).get<T>());
    return values;
  }

  static test::TempDir* dir_;
  static json* area_;
};

test::TempDir* SyntheticArea::dir_ = nullptr;
json* SyntheticArea::area_ = nullptr;

// Compares the whole listing, so an extra file fails the test just as a missing one does.
TEST_F(SyntheticArea, WritesTheTestDataFiles) {
  EXPECT_EQ(dir_->entries("out"), (std::vector<std::string>{"steyr.json", "steyr.lift.states.json",
                                                            "steyr.location.friends.json", "steyr.location.own.json",
                                                            "user.pictures.json"}));
}

TEST_F(SyntheticArea, HasEveryLiftTypeAndSlopeKind) {
  EXPECT_EQ(valuesOf<std::string>("lifts", "liftType"),
            (std::set<std::string>{"GONDOLA", "CHAIR", "HIGHGONDOLA", "TRAIN", "MATERIAL", "DRAG", "HYBRID", "ZIP",
                                   "UNKNOWN"}));
  EXPECT_EQ(valuesOf<int>("slopes", "rating"), (std::set<int>{0, 1, 2, 3, 4}));
  // A set holds a value at most once, so 1 means that at least one lift has capacity -1, however
  // many do.
  EXPECT_EQ(valuesOf<int>("lifts", "capacity").count(-1), 1u);
  // Each flag turns true once some slope shows the trait, so different slopes may supply them.
  bool connector = false, shortName = false, longName = false, surface = false, twoSegments = false;
  for (const json& slope : area_->at("slopes")) {
    connector = connector || slope.at("isConnector").get<bool>();
    // Only slopes that are not connectors count for the two name flags; a connector's empty
    // shortName must not pass as the long-name case.
    const bool plated = !slope.at("isConnector").get<bool>();
    shortName = shortName || (plated && slope.at("shortName") != "");
    longName = longName || (plated && slope.at("shortName") == "");
    surface = surface || !slope.at("polygons").empty();
    twoSegments = twoSegments || slope.at("segments").size() >= 2;
    for (const json& segment : slope.at("segments")) EXPECT_GE(test::decodePoints(segment).size(), 2u);
  }
  EXPECT_TRUE(connector && shortName && longName && surface && twoSegments);
}

TEST_F(SyntheticArea, HasRailwayTunnelBridgeSettlementsAndPeaks) {
  EXPECT_EQ(valuesOf<std::string>("streets", "category").count("Eisenbahn"), 1u);
  std::set<std::string> types;
  // A street without a type key is read as "", so plain streets appear in the set as the empty
  // entry.
  for (const json& street : area_->at("streets")) types.insert(street.value("type", ""));
  EXPECT_EQ(types, (std::set<std::string>{"", "Tunnel", "Bridge", "Galerie"}));
  EXPECT_EQ(valuesOf<std::string>("settlementAreas", "renderStrategy"),
            (std::set<std::string>{"Default", "NameOnly", "SubNameOnly", "NoLabel", ""}));
  EXPECT_GE(area_->at("mountainPeaks").size(), 3u);
  for (const json& peak : area_->at("mountainPeaks")) EXPECT_GT(peak.at("altitude").get<int>(), 2000);
}

TEST_F(SyntheticArea, HasEveryPointOfInterestTypeAndACrowd) {
  // Each listed type must occur, but further types are allowed, unlike the exact set demanded of
  // the lift types.
  const std::set<std::string> types = valuesOf<std::string>("pois", "type");
  for (const char* type : {"toilet", "parking", "hut", "lodge", "busstop", "trainstop", "webcam", "more", "school", "rental",
                           "ticketoffice", "ticketshop", "firstaid"}) {
    EXPECT_EQ(types.count(type), 1u) << type;
  }
  int details = 0, bookable = 0, crowd = 0;
  // The first point of interest is the centre of the crowd. It counts itself at distance 0, so a
  // crowd of 5 means at least four others within 100 metres.
  const json& first = area_->at("pois")[0];
  const LatLon station{first.at("lat"), first.at("lon")};
  for (const json& poi : area_->at("pois")) {
    details += poi.at("hasDetails").get<bool>();
    bookable += poi.at("isBookable").get<bool>();
    crowd += distanceMetres(station, {poi.at("lat"), poi.at("lon")}) < 100;
    if (poi.at("type") == "webcam") {
      EXPECT_TRUE(poi.contains("altitude"));
    }
  }
  EXPECT_GT(details, 0);
  EXPECT_GT(bookable, 0);
  EXPECT_GE(crowd, 5);
}

// Exactly one entry is the main one and it is not at index 0, so a reader that simply takes the
// first entry picks the wrong one. Each entry must also name an existing lift.
TEST_F(SyntheticArea, HasEntryPointsWithOneMainThatIsNotTheFirst) {
  const json& entries = area_->at("entrypoints");
  ASSERT_GE(entries.size(), 3u);
  int mains = 0;
  for (const json& entry : entries) {
    mains += entry.at("main").get<bool>();
    EXPECT_EQ(valuesOf<std::string>("lifts", "id").count(entry.at("liftId")), 1u);
  }
  EXPECT_EQ(mains, 1);
  EXPECT_FALSE(entries[0].at("main"));
}

TEST_F(SyntheticArea, GridCarriesOpenGroundWaterAndEveryForestDensity) {
  const test::DecodedGrid grid = test::decodeGrid(*area_);
  EXPECT_EQ(grid.width, 256);
  std::set<std::int64_t> densities;
  int water = 0, open = 0;
  // The value ranges tell the ground apart: up to 20000 is open, above that up to 100000 is water,
  // and anything higher is forest. Its density is v / 10000 - 10 in whole numbers, so 150000 gives
  // 5 and 200000 gives 10. A value of 210000 would give 11 and fail the exact set below.
  for (std::int64_t v : grid.values) {
    if (v > 100000) densities.insert(v / 10000 - 10);
    water += v > 20000 && v <= 100000;
    open += v <= 20000;
  }
  EXPECT_EQ(densities, (std::set<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_GT(water, 100);
  EXPECT_GT(open, 1000);
}

// The files are tied together by keys: pictures refer to friends by name, and lift states refer to
// the area's lifts by id.
TEST_F(SyntheticArea, PeopleFilesHoldOwnPositionFriendsPicturesAndLiftStates) {
  const json& b = area_->at("boundary");
  const GeoBox box{b.at("bottomLat"), b.at("leftLon"), b.at("topLat"), b.at("rightLon")};
  const json own = file("steyr.location.own.json");
  EXPECT_TRUE(box.contains(LatLon{own.at("lat"), own.at("lon")}));
  EXPECT_GT(own.at("accuracy").get<double>(), 0);
  EXPECT_LE(own.at("timeNanos").get<std::int64_t>(), kNow);

  const json friends = file("steyr.location.friends.json")["locations"];
  ASSERT_EQ(friends.size(), 5u);
  int stale = 0, outside = 0;
  std::set<std::string> names;
  for (const json& f : friends) {
    names.insert(f.at("name"));
    const std::int64_t lastSeen = std::stoll(f.at("lastSeen").get<std::string>());  // a decimal text
    // Stale means last seen 900000 or more before kNow, so 1699999100000 still counts and one
    // later does not.
    stale += lastSeen <= kNow - 15 * 60 * 1000;
    outside += !box.contains(LatLon{f.at("lat"), f.at("lon")});
    const json& trail = f.at("trail");
    ASSERT_GE(trail.size(), 2u);
    // The trail's times are numbers while lastSeen is text, hence the conversion above. The newest
    // trail point must agree with lastSeen.
    EXPECT_EQ(trail[0].at("time"), lastSeen);  // newest first
    // Strictly falling, so two trail points with the same time fail.
    for (std::size_t i = 1; i < trail.size(); ++i) EXPECT_LT(trail[i].at("time"), trail[i - 1].at("time"));
  }
  // Five friends must give five distinct names, since the pictures are matched by name alone.
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(stale, 1);
  EXPECT_EQ(outside, 1);

  const json pictures = file("user.pictures.json");
  // The own picture goes in first, so the six texts expected below are this one and five belonging
  // to friends.
  std::vector<std::string> texts{pictures.at("myPicture")};
  for (const json& p : pictures.at("pictures")) {
    EXPECT_EQ(names.count(p.at("name")), 1u);
    texts.push_back(p.at("picture"));
  }
  ASSERT_EQ(texts.size(), 6u);
  tjhandle decoder = tjInitDecompress();
  // Only the JPEG header is read, which is enough for the size. The checks are EXPECT rather than
  // ASSERT, so a bad picture does not return before the decoder is destroyed.
  for (const std::string& text : texts) {
    std::vector<std::uint8_t> jpeg = engine::base64Decode(text);
    int width = 0, height = 0, subsampling = 0, colours = 0;
    EXPECT_EQ(tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colours), 0);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
  }
  tjDestroy(decoder);

  std::set<std::string> stateIds, states;
  // Kept in a named variable because the loop walks a reference into it; looping directly over a
  // part of the temporary could leave that reference dangling.
  const json liftStates = file("steyr.lift.states.json");
  for (const json& s : liftStates.at("states")) {
    stateIds.insert(s.at("id"));
    states.insert(s.at("state"));
  }
  // Equal sets mean that every lift has a state and no state names an unknown lift.
  EXPECT_EQ(stateIds, valuesOf<std::string>("lifts", "id"));
  EXPECT_EQ(states, (std::set<std::string>{"OPEN", "CLOSED", "PREPARING"}));
}

// The suite's own output serves as the reference for seed 7. The second run writes to another
// folder, so a match also shows that the output path does not leak into the compared files.
TEST_F(SyntheticArea, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers) {
  test::TempDir again;
  const auto synth = [&](const std::string& seed, const std::string& folder) {
    return test::runTool({"synth", "--out", (again / folder).string(), "--seed", seed, "--now", std::to_string(kNow)}).status;
  };
  ASSERT_EQ(synth("7", "same"), 0);
  ASSERT_EQ(synth("8", "other"), 0);
  for (const char* name : {"steyr.json", "steyr.location.friends.json", "user.pictures.json"}) {
    EXPECT_EQ(test::readText(again / "same" / name), test::readText(*dir_ / "out" / name)) << name;
  }
  // For the other seed only the area file has to differ; the people files are not compared.
  EXPECT_NE(test::readText(again / "other/steyr.json"), test::readText(*dir_ / "out/steyr.json"));
}

}  // namespace
}  // namespace skimap::areagen
