// Damaged area texts and host commands through the map scene: each one explains itself in the
// log with its own line, and none crashes the map, restarts it or leaves it without a word.
#include "MapFixture.h"

#include "content/ContentBuildReport.h"

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <gmock/gmock.h>

#include <functional>

namespace skimap::testing {
namespace {

using ::testing::HasSubstr;

/// A point list as the host sends it.
std::string pointList(const std::string& text) { return engine::base64Encode(engine::gzipCompress(text)); }

/// The test area (see areaJson) changed by `edit`.
std::string editedArea(const std::function<void(AreaRo&)>& edit) {
  // Going through the record and back yields well-formed text with a wrong value in it. Damage to
  // the text itself, such as NaN or broken UTF-8, cannot be made this way and uses replacedInArea.
  AreaRo area = engine::parseRecord<AreaRo>(areaJson());
  edit(area);
  return engine::recordToJson(area);
}

/// A lift of the test area between two points.
LiftRo liftBetween(const std::string& id, const std::string& points) {
  LiftRo lift;
  lift.id = id;
  lift.liftType = "CHAIRLIFT";
  // The points are latitude and longitude in turn, separated by commas: four numbers make a line
  // of two points.
  lift.points = pointList(points);
  return lift;
}

/// The test area with one lift, as text.
std::string areaWithLift() {
  // The lift is there so that the text contains a lift record with its default values, such as
  // "capacity":0, for replacedInArea to find.
  return editedArea([](AreaRo& a) { a.lifts.push_back(liftBetween("l1", "47.40,10.85,47.41,10.86")); });
}

/// The text of the test area with one lift, the first occurrence of `from` replaced by `to`.
std::string replacedInArea(const std::string& from, const std::string& to) {
  std::string json = areaWithLift();
  const std::size_t at = json.find(from);
  // A pattern that is not found must stop the run. Returned unchanged, the text would be a sound
  // area and the case would no longer test any damage.
  if (at == std::string::npos) throw std::logic_error("the test area has no " + from);
  return json.replace(at, from.size(), to);
}

/// Every log line of the kinds that explain a problem, one text.
std::string problems(const LogRecorder& log) {
  // Exceptions are left out here, because the tests check for them separately and expect none.
  std::string all;
  for (const engine::LogEntry& entry : log.entries())
    if (entry.type == engine::LogType::Warning || entry.type == engine::LogType::Error) all += entry.text + "\n";
  return all;
}

// One damaged text and what must come of it. With shown false the whole area is refused and the
// loading screen stays; with shown true only the damaged feature is dropped. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores.
struct DamagedArea {
  const char* name;
  std::string json;
  std::string logLine;  // a part of the line that explains it
  bool shown;           // the map still appears (the damage was skipped, not fatal)
};

class DamagedAreaTest : public MapTest, public ::testing::WithParamInterface<DamagedArea> {};

// The map is loaded first and then finds the damaged text at the host, as it would in the app.
// Every case must leave the first initialisation done, one line of explanation in the log, no
// exception and no crash report.
TEST_P(DamagedAreaTest, ExplainsItselfInTheLogAndNeverCrashes) {
  const DamagedArea& c = GetParam();
  LogRecorder log;
  loadMap();
  host_->areaJson = c.json;
  step(30);
  EXPECT_TRUE(hub().firstInitDone);
  EXPECT_THAT(problems(log), HasSubstr(c.logLine));
  // The loading screen disappears only once an area has been taken over, so its absence stands for
  // a map that is shown.
  EXPECT_EQ(!loadingScreenShown(), c.shown);
  EXPECT_TRUE(log.texts(engine::LogType::Exception).empty()) << problems(log);
  EXPECT_TRUE(host_->reportsOf("mapCrashed").empty());
  // Still the first load: the map must not try to recover from a bad text by loading its scene
  // again.
  EXPECT_EQ(engine_.sceneLoadCount(), 1);
}

// Puts nested brackets in place of the empty extras text; a depth of 3 gives [[[]]]. The brackets
// balance, so the result is well-formed JSON that is merely very deep.
std::string nested(int depth) {
  return replacedInArea("\"extras\":\"\"", "\"extras\":" + std::string(std::size_t(depth), '[') +
                                               std::string(std::size_t(depth), ']'));
}

// The first eight cases damage the text, the next three the boundary, and the rest single features
// or the elevation. 1e400 is beyond the range of a double. The byte C3 opens a two-byte UTF-8
// character, but 28 cannot continue it. The escape d800 is the first half of a surrogate pair
// without its second half. The latitude -1e39 fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Areas, DamagedAreaTest,
    ::testing::Values(
        DamagedArea{"Truncated", areaJson().substr(0, 120), "area JSON not taken over: ", false},
        DamagedArea{"CapacityNotAnInteger", replacedInArea("\"capacity\":0", "\"capacity\":\"six\""), "lifts[0].capacity", false},
        DamagedArea{"NaN", replacedInArea("\"cameraBearing\":0.0", "\"cameraBearing\":NaN"), "area JSON not taken over: ", false},
        DamagedArea{"Infinity", replacedInArea("\"cameraBearing\":0.0", "\"cameraBearing\":Infinity"), "area JSON not taken over: ", false},
        DamagedArea{"HugeNumber", replacedInArea("\"cameraBearing\":0.0", "\"cameraBearing\":1e400"), "area JSON not taken over: ", false},
        DamagedArea{"DeepNesting", nested(300), "area JSON not taken over: ", false},
        DamagedArea{"InvalidUtf8", replacedInArea("Testalp", "Test\xC3\x28lp"), "area JSON not taken over: ", false},
        DamagedArea{"LoneSurrogate", replacedInArea("Testalp", "Test\\ud800alp"), "area JSON not taken over: ", false},
        DamagedArea{"FlatBoundary", editedArea([](AreaRo& a) { a.boundary.bottomLat = a.boundary.topLat; }),
                    "the top edge must lie north of the bottom edge", false},
        DamagedArea{"HugeBoundaryEdge", editedArea([](AreaRo& a) { a.boundary.bottomLat = -1e39; }),
                    "a latitude is not a number from -90 to 90", false},
        DamagedArea{"MirroredBoundary", editedArea([](AreaRo& a) { std::swap(a.boundary.leftLon, a.boundary.rightLon); }),
                    "the right edge must lie east of the left edge", false},
        DamagedArea{"FarCoordinate", editedArea([](AreaRo& a) { a.lifts.push_back(liftBetween("far", "47.4,10.85,2000,10.85")); }),
                    "content build: 1 lines with points far outside the boundary skipped (far)", true},
        DamagedArea{"UndecodablePointList", editedArea([](AreaRo& a) {
                      // The lift is made properly first and its points are overwritten afterwards,
                      // since liftBetween encodes whatever it is given and so cannot produce an
                      // undecodable list.
                      a.lifts.push_back(liftBetween("l1", "47.40,10.85,47.41,10.86"));
                      a.lifts.back().points = "not a point list";
                    }),
                    "1 lines left out (point list did not decode or holds fewer than two points) (l1)", true},
        DamagedArea{"DuplicateLiftIds", editedArea([](AreaRo& a) {
                      // Two lifts share the id, but the report counts one: the first holds the id
                      // and only the second is a duplicate.
                      for (int i = 0; i < 2; ++i) a.lifts.push_back(liftBetween("twin", "47.40,10.85,47.41,10.86"));
                    }),
                    "1 duplicate lift ids (twin)", true},
        DamagedArea{"EntryPointWithoutLift", editedArea([](AreaRo& a) {
                      a.entrypoints.push_back(EntryPointRo{});
                      a.entrypoints.back().id = "gate";
                      // The entry point is complete apart from this reference, so the unknown lift
                      // is the only thing to report.
                      a.entrypoints.back().liftId = "no-such-lift";
                    }),
                    "1 entry points naming a lift the area does not have (gate)", true},
        DamagedArea{"UnknownRating", editedArea([](AreaRo& a) {
                      a.slopes.push_back(SlopeRo{});
                      a.slopes.back().id = "s1";
                      // One rating outside 0 to 4, with a segment that decodes well, so the slope
                      // is reported for its rating and not for its points.
                      a.slopes.back().rating = 7;
                      a.slopes.back().segments = {pointList("47.40,10.85,47.41,10.86")};
                    }),
                    "1 slopes with a rating outside 0 to 4 (s1)", true},
        DamagedArea{"TooManyEntryPoints", editedArea([](AreaRo& a) {
                      // The entry points need a lift that exists, otherwise they would be reported
                      // for naming an unknown one and not for their number.
                      a.lifts.push_back(liftBetween("l1", "47.40,10.85,47.41,10.86"));
                      // Runs two past the limit: with 2000 allowed, the ids go from e0 to e2001.
                      // The first 2000 are kept, and e2000 and e2001 are named in the log.
                      for (std::size_t i = 0; i < kMaxEntryPoints + 2; ++i) {
                        a.entrypoints.push_back(EntryPointRo{});
                        a.entrypoints.back().id = "e" + std::to_string(i);
                        a.entrypoints.back().liftId = "l1";
                      }
                    }),
                    "2 features beyond the limits (20000 lines of a kind, 2000 entry points, 500000 line positions) left "
                    "out (e2000, e2001)", true},
        DamagedArea{"EmptyElevation", editedArea([](AreaRo& a) { a.elevation.clear(); }),
                    "no base64 string provided for ElevationData", false},
        DamagedArea{"WhiteSpaceElevation", editedArea([](AreaRo& a) { a.elevation = " \n\t "; }),
                    "no base64 string provided for ElevationData", false}),
    [](const ::testing::TestParamInfo<DamagedArea>& info) { return std::string(info.param.name); });

TEST_F(MapTest, TheReproducedCrashOfAFlatBoundaryIsRejectedWithoutATerrain) {
  // A flat boundary, a 2 x 2 grid and one two-point lift once made NaN positions and a wild
  // terrain read.
  AreaRo area;
  area.boundary = {42.55, 42.55, 1.5, 1.7};
  // The grid is sound, with four heights for 2 x 2 points, so nothing but the boundary can be the
  // reason for the refusal.
  area.elevation = engine::base64Encode(engine::gzipCompress(R"({"width":2,"height":2,"metres":[1,2,3,4]})"));
  // Both points lie on the latitude that is top and bottom edge at once, where a position relative
  // to the height of the area would mean dividing by zero.
  area.lifts.push_back(liftBetween("l1", "42.55,1.55,42.55,1.65"));
  LogRecorder log;
  loadMap();
  host_->areaJson = engine::recordToJson(area);
  step(30);
  // The list must hold this one error and no other, so nothing after the rejected boundary goes on
  // to fail and complain as well.
  EXPECT_THAT(log.texts(engine::LogType::Error),
              ::testing::ElementsAre("area boundary (top 42.55, bottom 42.55, left 1.5, right 1.7) rejected: the top "
                                     "edge must lie north of the bottom edge"));
  // Neither the terrain nor the area may be left behind half made, and the loading screen stays
  // up.
  EXPECT_EQ(hub().terrainData, nullptr);
  EXPECT_EQ(hub().area, nullptr);
  EXPECT_TRUE(loadingScreenShown());
}

// Three loads with two different broken texts must give two errors. The memory of what has been
// explained therefore has to outlive the scene, which is loaded anew whenever the host's hash
// changes.
TEST_F(MapTest, AParseErrorIsLoggedOncePerTextNotAtEveryReloadOrPoll) {
  LogRecorder log;
  loadMap();
  host_->areaJson = replacedInArea("\"capacity\":0", "\"capacity\":1.5");
  // The same text stays at the host for three seconds, during which it may be looked at many times
  // but explained only once.
  stepSeconds(3);
  // The host changes its hash but sends the same text: the reloaded map says nothing new.
  host_->areaHash = "hash-2";
  stepSeconds(3);
  EXPECT_EQ(engine_.sceneLoadCount(), 2);
  // A different broken text explains itself.
  host_->areaJson = areaJson().substr(0, 50);
  // The new hash is what makes the map load again. The text is changed before it, so the reload
  // meets the new text.
  host_->areaHash = "hash-3";
  stepSeconds(3);
  EXPECT_EQ(engine_.sceneLoadCount(), 3);
  const std::vector<std::string> errors = log.texts(engine::LogType::Error);
  // The size is asserted, not just expected, because the next lines read both entries by index.
  ASSERT_EQ(errors.size(), 2u) << problems(log);
  EXPECT_THAT(errors[0], HasSubstr("lifts[0].capacity"));
  EXPECT_THAT(errors[1], HasSubstr("area JSON not taken over: "));
}

struct DamagedCommand {
  const char* name;
  // Handed to the host's queue as it stands. All the cases below hold a text: the one named Null
  // is the JSON word null, and the one named Empty is a text without characters.
  std::optional<std::string> json;
  std::string logLine;  // empty: the command is taken without a word
};

class DamagedCommandTest : public MapTest, public ::testing::WithParamInterface<DamagedCommand> {};

TEST_P(DamagedCommandTest, IsLoggedWhenItIsIgnored) {
  const DamagedCommand& c = GetParam();
  loadMap();
  // The commands are meant for a running map, so a sound area is taken over and given 60 steps
  // before one is sent.
  takeOver(areaJson());
  step(60);
  // Recording starts only now, so that warnings from loading the area cannot mix with those about
  // the command.
  LogRecorder log;
  host_->commands.push_back(c.json);
  stepSeconds(2);
  // The queue must be empty, otherwise a silent log could simply mean that the command was never
  // fetched.
  EXPECT_EQ(host_->commands.size(), 0u);
  if (c.logLine.empty()) {
    EXPECT_EQ(problems(log), "");
  } else {
    // The whole line is compared and must be the only warning, which is stricter than the area
    // tests, where a part of the text is enough.
    EXPECT_THAT(log.texts(engine::LogType::Warning), ::testing::ElementsAre(c.logLine));
  }
  EXPECT_TRUE(log.texts(engine::LogType::Exception).empty());
}

// The warning repeats the command's name as it was sent, so a missing name appears as a pair of
// empty quotes. A known command and an empty text both pass without a word.
INSTANTIATE_TEST_SUITE_P(
    Commands, DamagedCommandTest,
    ::testing::Values(DamagedCommand{"Null", std::string("null"), "command ignored: the command text is null"},
                      DamagedCommand{"Typo", std::string(R"({"command":"jumpTolift","data1":"l1"})"),
                                     "unknown command \"jumpTolift\" ignored"},
                      DamagedCommand{"NoName", std::string("{}"), "unknown command \"\" ignored"},
                      DamagedCommand{"Known", std::string(R"({"command":"resume"})"), ""},
                      DamagedCommand{"Empty", std::string(), ""}),
    [](const ::testing::TestParamInfo<DamagedCommand>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skimap::testing
