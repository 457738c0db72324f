// The hub's lifecycle over frames: the wait for the first area, the start view, the polling
// task with its area check and command fetch, the reload after a changed area, focus, the
// back key and the bad area texts that must not break the map.
#include "MapFixture.h"

#include "camera/MyCameraController.h"
#include "engine/input/Input.h"
#include "engine/lines/Line.h"
#include "engine/math/Rotation.h"

#include <gmock/gmock.h>

namespace skimap::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(MapTest, WaitsAskingEveryTwelfthFrameUntilTheHostHasAnArea) {
  loadMap();
  step(36);
  EXPECT_THAT(host_->callFrames["GetAreaJson"], ElementsAre(1, 13, 25));
  EXPECT_FALSE(hub().firstInitDone);
  EXPECT_TRUE(loadingScreenShown());

  host_->areaJson = areaJson();
  step(1);  // frame 37 asks again, and the focus-gained handling asks once more to take it over
  EXPECT_THAT(host_->callFrames["GetAreaJson"], ElementsAre(1, 13, 25, 37, 37));
  EXPECT_TRUE(hub().firstInitDone);
  EXPECT_EQ(hub().areaName, "Testalp");
  EXPECT_EQ(hub().lastAreaId, "area-1");
  EXPECT_EQ(hub().lastAreaHash, "hash-1");

  step(24);  // no more waiting polls once the area is there
  EXPECT_EQ(host_->calls("GetAreaJson"), 5);
  EXPECT_FALSE(hub().IsLoadingInProgress());
  EXPECT_FALSE(loadingScreenShown());
  EXPECT_EQ(textOf("LoadingCanvas/LoadingTextBG/AreaNameText"), "");
}

TEST_F(MapTest, TheLoadingScreenExplainsWhileTheContentIsBuiltAndGoesWhenItIsDone) {
  loadMap();
  struct SeenByTheBuild {
    bool loading = false;
    bool screenShown = false;
    std::string text, areaName;
  } seen;
  hub().contentBuild = [&](CreateTerrain& building) -> engine::Task {
    seen = {building.IsLoadingInProgress(), loadingScreenShown(), textOf("LoadingCanvas/LoadingTextBG/LoadingText"),
            textOf("LoadingCanvas/LoadingTextBG/AreaNameText")};
    building.SetLoading(false);
    building.loadingJobFinished();
    co_return;
  };
  host_->areaJson = areaJson({}, "Grandvalira");
  step(1);  // takeover; the build runs at the end of this frame
  EXPECT_TRUE(seen.loading);
  EXPECT_TRUE(seen.screenShown);
  EXPECT_EQ(seen.text, "Loading area...");
  EXPECT_EQ(seen.areaName, "Grandvalira");
  EXPECT_FALSE(hub().IsLoadingInProgress());
  EXPECT_FALSE(loadingScreenShown());
  EXPECT_EQ(textOf("LoadingCanvas/LoadingTextBG/AreaNameText"), "");
}

struct StartViewCase {
  const char* name;
  std::vector<TestEntryPoint> entries;
  LatLonRo start;
  float expectedLat;
  float expectedLon;
  float expectedBearing;
};

class StartViewTest : public MapTest, public ::testing::WithParamInterface<StartViewCase> {};

TEST_P(StartViewTest, PicksTheStartEntryPointOrTheAreaStartOrTheCentre) {
  const StartViewCase& c = GetParam();
  loadMap();
  takeOver(areaJson(c.entries, "Testalp", c.start, 45));
  const CreateTerrain::StartViewChoice view = hub().StartView();
  EXPECT_FLOAT_EQ(view.lat, c.expectedLat);
  EXPECT_FLOAT_EQ(view.lon, c.expectedLon);
  EXPECT_FLOAT_EQ(view.bearing, c.expectedBearing);
}

INSTANTIATE_TEST_SUITE_P(
    EntryPointLists, StartViewTest,
    ::testing::Values(
        StartViewCase{"AMainBCMainStartsAtC",
                      {{"A", true, 47.41f, 10.81f, 10}, {"B", false, 47.42f, 10.82f, 20}, {"C", true, 47.43f, 10.83f, 30}},
                      {47.35f, 10.90f}, 47.43f, 10.83f, 30},
        StartViewCase{"AMainBStartsAtA",
                      {{"A", true, 47.41f, 10.81f, 10}, {"B", false, 47.42f, 10.82f, 20}}, {}, 47.41f, 10.81f, 10},
        StartViewCase{"ABStartsAtA", {{"A", false, 47.41f, 10.81f, 10}, {"B", false, 47.42f, 10.82f, 20}}, {},
                      47.41f, 10.81f, 10},
        StartViewCase{"NoEntryPointsUsesTheAreaStart", {}, {47.35f, 10.90f}, 47.35f, 10.90f, 45},
        StartViewCase{"NoStartAtAllUsesTheBoundaryCentre", {}, {}, (47.45352f + 47.32528f) / 2,
                      (10.79417f + 10.93877f) / 2, 45}),
    [](const ::testing::TestParamInfo<StartViewCase>& info) { return std::string(info.param.name); });

TEST_F(MapTest, TheCameraStartsAtTheStartViewLookingThirtyDegreesDown) {
  loadMap();
  takeOver(areaJson({{"A", true, 47.40f, 10.85f, 180}}));
  const engine::Transform& camera = engine_.findWithTag("MainCamera")->transform();
  const engine::Vec3 expected = hub().GetMapVectorFromLatLon(47.40f, 10.85f, hub().startingCameraHeight);
  EXPECT_NEAR(glm::distance(camera.position(), expected), 0, 1e-3);
  // A bearing of 180 looks north (-x), 30 degrees below the horizon; the lift it would turn
  // to does not exist in this area, so the tilt correction leaves the view alone.
  const engine::Vec3 forward = camera.forward();
  EXPECT_NEAR(forward.x, -std::cos(glm::radians(30.0f)), 1e-4);
  EXPECT_NEAR(forward.y, -std::sin(glm::radians(30.0f)), 1e-4);
  EXPECT_NEAR(forward.z, 0, 1e-4);
}

TEST_F(MapTest, AChangedHashShowsTheLoadingScreenAndReloadsWithoutFetchingTheCommand) {
  loadMap();
  takeOver(areaJson());
  stepSeconds(1.5);  // one unchanged check has fetched (an empty) command
  const int fetchesBefore = host_->calls("GetAndClearCommandJson");
  EXPECT_GE(fetchesBefore, 1);
  const int loadsBefore = engine_.sceneLoadCount();

  host_->areaHash = "hash-2";
  host_->commands.push_back(R"({"command":"pause","data1":"","data2":"","data3":""})");
  const double changedAt = engine_.time().time;
  while (!loadingScreenShown() && engine_.time().time < changedAt + 2) step();
  ASSERT_TRUE(loadingScreenShown());
  EXPECT_LE(engine_.time().time - changedAt, 1.25);  // within the next check
  EXPECT_EQ(engine_.sceneLoadCount(), loadsBefore);  // the reload waits 0.01 s
  const double noticedAt = engine_.time().time;

  while (engine_.sceneLoadCount() == loadsBefore && engine_.time().time < noticedAt + 1) step();
  EXPECT_EQ(engine_.sceneLoadCount(), loadsBefore + 1);
  EXPECT_NEAR(engine_.time().time - noticedAt, 0.01, 1.0 / 60 + 1e-6);
  EXPECT_EQ(host_->calls("GetAndClearCommandJson"), fetchesBefore);
  EXPECT_EQ(host_->commands.size(), 1u);

  // The new scene waits again and takes the area over as its first.
  EXPECT_FALSE(hub().firstInitDone);
  step(1);
  EXPECT_TRUE(hub().firstInitDone);
  EXPECT_EQ(hub().lastAreaHash, "hash-2");
}

TEST_F(MapTest, AnUnchangedAreaIsCheckedAboutOnceASecondAndEachCheckFetchesOneCommand) {
  loadMap();
  takeOver(areaJson());
  const int idsBefore = host_->calls("GetAreaId");
  host_->commands.push_back(R"({"command":"pause"})");
  host_->commands.push_back(R"({"command":"resume"})");
  stepSeconds(1.25);
  EXPECT_EQ(host_->calls("GetAreaId") - idsBefore, 1);
  EXPECT_FALSE(engine_.findWithTag("MainCamera"));  // paused: the camera object is inactive
  stepSeconds(1.0);
  EXPECT_EQ(host_->calls("GetAreaId") - idsBefore, 2);
  EXPECT_TRUE(engine_.findWithTag("MainCamera"));
  EXPECT_TRUE(host_->commands.empty());
}

TEST_F(MapTest, LosingFocusFreezesTimeAndStopsPollingAndGainingItRestarts) {
  loadMap();
  takeOver(areaJson());
  stepSeconds(1.5);
  ASSERT_TRUE(hub().areaChangeCoroutine.running());

  engine_.setFocus(false);
  EXPECT_EQ(engine_.time().timeScale, 0);
  EXPECT_FALSE(hub().areaChangeCoroutine.running());
  const int idsWhileAway = host_->calls("GetAreaId");
  stepSeconds(5);
  EXPECT_EQ(host_->calls("GetAreaId"), idsWhileAway);

  engine_.setFocus(true);
  EXPECT_EQ(engine_.time().timeScale, 1);
  EXPECT_TRUE(hub().areaChangeCoroutine.running());
  EXPECT_EQ(host_->calls("GetAreaId"), idsWhileAway + 1);  // the area check on regaining focus
  EXPECT_EQ(host_->calls("inDebug") >= 1, true);
}

TEST_F(MapTest, TheBackKeyIsReportedEveryFrameItGoesDownAlsoWhileWaiting) {
  loadMap();
  auto* input = engine_.system<engine::Input>();
  input->key(engine::Key::Escape, true);
  step();
  input->key(engine::Key::Escape, false);
  step();
  EXPECT_EQ(host_->reportsOf("BackTouchedOnMap").size(), 1u);
}

// Lines the hub holds, each with two points in front of the camera.
std::vector<engine::Line*> addLines(engine::Engine& engine, CreateTerrain& hub, int count) {
  std::vector<engine::Line*> lines;
  for (int i = 0; i < count; ++i) {
    engine::Line& line = engine::Line::create(engine, "line " + std::to_string(i), 2);
    const engine::Vec3 points[] = {{10, 5, 10.0f + i}, {20, 5, 10.0f + i}};
    line.setPoints(points);
    hub.allLines.push_back(line);
    lines.push_back(&line);
  }
  return lines;
}

int redrawnSince(const std::vector<engine::Line*>& lines, const std::vector<std::uint64_t>& versions) {
  int redrawn = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) redrawn += lines[i]->drawCount() != versions[i];
  return redrawn;
}

std::vector<std::uint64_t> versionsOf(const std::vector<engine::Line*>& lines) {
  std::vector<std::uint64_t> versions;
  for (const engine::Line* line : lines) versions.push_back(line->drawCount());
  return versions;
}

class LineRedrawTest : public MapTest, public ::testing::WithParamInterface<int> {};

// The renderer keeps every line at its pixel width for the moving camera (the render tests
// show it), so however many lines there are, none is drawn again, not even listed ones.
TEST_P(LineRedrawTest, WhileTheCameraMovesNoLineIsRedrawn) {
  const int count = GetParam();
  loadMap();
  takeOver(areaJson());
  const std::vector<engine::Line*> lines = addLines(engine_, hub(), count);
  hub().allLinesNeedingRedraw = {lines[0]};
  engine_.find("AppCommunication")->sendMessage("UpdateUI", std::string("0.5"));  // the camera counts as moved
  const auto before = versionsOf(lines);
  step(1);
  EXPECT_EQ(redrawnSince(lines, before), 0);
  EXPECT_EQ(hub().allLinesNeedingRedraw.size(), 1u);  // kept for the first still frame
}

INSTANTIATE_TEST_SUITE_P(Counts, LineRedrawTest, ::testing::Values(200, 300));

TEST_F(MapTest, AStillCameraRedrawsOnlyTheLinesListedForRedrawAndEmptiesTheList) {
  loadMap();
  takeOver(areaJson());
  step(2);
  const std::vector<engine::Line*> lines = addLines(engine_, hub(), 5);
  hub().allLinesNeedingRedraw = {lines[1], lines[3]};
  const auto before = versionsOf(lines);
  step(1);
  EXPECT_EQ(redrawnSince(lines, before), 2);
  EXPECT_NE(lines[1]->drawCount(), before[1]);
  EXPECT_TRUE(hub().allLinesNeedingRedraw.empty());
}

TEST_F(MapTest, MoveLinesDownLowersEachLineGroupToHalfAMetreAboveTheGroundAndBack) {
  loadMap();
  takeOver(areaJson());
  const std::pair<const char*, float> groups[] = {{"Lifts", CreateTerrain::LineToFloor_Lifts},
                                                  {"Slopes", CreateTerrain::LineToFloor_Slopes}};
  for (const auto& [name, lineToFloor] : groups)
    if (!engine_.find(name)) engine_.createObject(name);  // no "Streets": it is skipped
  hub().MoveLinesDown(true);
  for (const auto& [name, lineToFloor] : groups)
    EXPECT_FLOAT_EQ(engine_.find(name)->transform().position().y, hub().OneHeightMeter * 0.5f - lineToFloor) << name;
  hub().MoveLinesDown(false);
  for (const auto& [name, lineToFloor] : groups) EXPECT_EQ(engine_.find(name)->transform().position(), engine::Vec3(0));
}

struct BadAreaCase {
  const char* name;
  std::optional<std::string> json;
  bool takenOver;  // the takeover ran (and marked the area as seen)
};

class BadAreaTest : public MapTest, public ::testing::WithParamInterface<BadAreaCase> {};

TEST_P(BadAreaTest, IsIgnoredWithoutCrashWhileTheLoadingScreenExplains) {
  const BadAreaCase& c = GetParam();
  LogRecorder log;
  loadMap();
  host_->areaJson = c.json;
  step(30);
  EXPECT_EQ(hub().firstInitDone.load(), c.takenOver);
  EXPECT_EQ(hub().area, nullptr);
  EXPECT_TRUE(loadingScreenShown());
  if (c.takenOver) {
    EXPECT_EQ(textOf("LoadingCanvas/LoadingTextBG/LoadingText"), "Loading area...");
  }
  EXPECT_TRUE(log.texts(engine::LogType::Exception).empty());
  EXPECT_TRUE(host_->reportsOf("mapCrashed").empty());
  EXPECT_EQ(engine_.sceneLoadCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadAreaTest,
    ::testing::Values(BadAreaCase{"Null", std::nullopt, false}, BadAreaCase{"Empty", std::string(), true},
                      BadAreaCase{"Truncated", std::string(R"({"name":"Testalp","boundary":{"topLat":4)"), true},
                      BadAreaCase{"Malformed", std::string("<html>502 Bad Gateway</html>"), true},
                      BadAreaCase{"WrongTypes", std::string(R"({"name":"X","entrypoints":"none"})"), true}),
    [](const ::testing::TestParamInfo<BadAreaCase>& info) { return std::string(info.param.name); });

TEST_F(MapTest, AnAreaIgnoredAtTakeoverIsReplacedWhenTheHostChangesItsHash) {
  loadMap();
  host_->areaJson = "{truncated";
  step(2);
  ASSERT_TRUE(hub().firstInitDone);
  host_->areaJson = areaJson();
  host_->areaHash = "hash-2";
  stepSeconds(1.5);
  step(2);
  EXPECT_EQ(engine_.sceneLoadCount(), 2);
  EXPECT_EQ(hub().areaName, "Testalp");
}

TEST_F(MapTest, AnElevationThatLooksLikeBase64ButDoesNotDecodeRestartsTheMapOnceAndQuitsWhenItFailsAgain) {
  loadMap();
  AreaRo area = engine::parseRecord<AreaRo>(areaJson());
  area.elevation = "QUJD";  // Base64 of "ABC", no gzip member: the decoder raises
  host_->areaJson = engine::recordToJson(area);
  step(1);
  ASSERT_EQ(host_->reportsOf("mapCrashed").size(), 1u);
  EXPECT_EQ(engine_.sceneLoadCount(), 2);
  EXPECT_FALSE(engine_.quitRequested());
  step(1);  // the restarted map takes the same area over and fails again
  EXPECT_EQ(host_->reportsOf("mapCrashed").size(), 2u);
  EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
}  // namespace skimap::testing
