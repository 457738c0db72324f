// The whole content build of the bundled area, run by the hub the way the map runs it: the
// takeover of the area, the build in slices over the next frames, and a rebuild for a new
// slope and lift version that must leave exactly one set of content.
#include "bridge/AppCommunication.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "bridge/FakeDataSource.h"
#include "camera/SlopeAndLiftManager.h"
#include "content/UpdateSlopesAndLiftsJob.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"
#include "engine/lines/Line.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/terrain/TerrainData.h"
#include "terrain/CreateTerrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

namespace skimap::testing {
namespace {

// What the bundled area should turn into, counted from its records.
struct Expected {
  std::size_t slopes = 0, segmentLines = 0, lifts = 0, streetLines = 0, settlements = 0, entryPoints = 0;
};

Expected countBundledArea() {
  std::ifstream file(std::string(SKIMAP_SOURCE_DIR) + "/data/Editor/FakeDataSource/steyr.json");
  std::stringstream text;
  text << file.rdbuf();
  const auto area = engine::parseRecord<AreaRo>(text.str());
  Expected e;
  e.slopes = area.slopes.size();
  for (const auto& slope : area.slopes)
    for (const auto& list : slope.segments) e.segmentLines += decompressPointList(list).size() >= 2;
  for (const auto& lift : area.lifts) e.lifts += decompressPointList(lift.points).size() >= 2;
  for (const auto& street : area.streets)
    e.streetLines += street.type != "Tunnel" && decompressPointList(street.points).size() >= 2;
  for (const auto& settlement : area.settlementAreas) e.settlements += !decompressPointList(settlement.polygon.outer).empty();
  e.entryPoints = area.entrypoints.size();
  return e;
}

// What the build had handed over when the hub showed the map (from loadingJobFinished).
class ShownMapProbe : public MapListener {
 public:
  explicit ShownMapProbe(CreateTerrain& hub, engine::Engine& engine) : hub_(hub), engine_(engine) {}
  void MapChangedEnabledState(bool enabled) override {
    if (!enabled) return;
    shown = true;
    loadingWhenShown = hub_.IsLoadingInProgress();
    linesWhenShown = hub_.allLines.size();
    liftsHandedOver = hub_.slopeAndLiftManager ? hub_.slopeAndLiftManager->lifts.size() : 0;
    const engine::SceneObject* patches = engine_.find("EntryPointAreas");
    patchesWhenShown = patches ? patches->childCount() : 0;
  }
  bool shown = false;             ///< the map was shown
  bool loadingWhenShown = true;   ///< the loading flag at that moment
  std::size_t linesWhenShown = 0;   ///< lines registered with the hub then
  std::size_t liftsHandedOver = 0;  ///< lifts the highlighting held then
  int patchesWhenShown = 0;         ///< entry-point patches that existed then

 private:
  CreateTerrain& hub_;
  engine::Engine& engine_;
};

class BundledAreaBuild : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    store_ = std::make_unique<engine::ResourceStore>();
    expected_ = countBundledArea();
  }
  static void TearDownTestSuite() { store_.reset(); }

  BundledAreaBuild() {
    engine::Log::setEchoToStderr(false);
    FakeDataSource::applicationDataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
    AppCommunication::useService(std::make_shared<FakeAppCommunicationServiceImpl>());
    eng.construct([this] {
      engine::SceneObject& camera = eng.createObject("Main Camera");
      camera.setTag("MainCamera");
      camera.addComponent<engine::Camera>();
      AppCommunication& comms = eng.createObject("AppCommunication").addComponent<AppCommunication>();
      engine::SceneObject& hubObject = eng.createObject("CreateTerrain");
      manager = &hubObject.addComponent<SlopeAndLiftManager>();
      hub = &hubObject.addComponent<CreateTerrain>();
      hub->comms = &comms;
      hub->slopeAndLiftManager = manager;
      hub->resources = store_.get();
      hub->lineTexture = &store_->texture("lines/solid");
      hub->dashTexture = &store_->texture("lines/dash");
      hub->liftLineEnd = &store_->texture("lines/station");
      hub->terrainMaterial = nullptr;
    });
  }

  void stepUntilLoaded() {
    for (int frame = 0; frame < 8 && !(hub->firstInitDone && !hub->IsLoadingInProgress()); ++frame) eng.step(1.0 / 60);
    ASSERT_TRUE(hub->firstInitDone);
    ASSERT_FALSE(hub->IsLoadingInProgress());
  }

  std::vector<engine::Line*> liveLines() const { return eng.findObjectsOfType<engine::Line>(true); }

  int rootsNamed(std::string_view name) const {
    return static_cast<int>(std::count_if(eng.roots().begin(), eng.roots().end(),
                                          [&](const auto& root) { return root->name() == name && !root->destroyed(); }));
  }

  void expectOneSetOfContent() {
    const Expected& e = expected_;
    EXPECT_EQ(Slope::all.size(), e.slopes);
    EXPECT_EQ(Lift::all.size(), e.lifts);
    EXPECT_EQ(hub->allLines.size(), e.segmentLines + e.lifts + e.streetLines);
    EXPECT_EQ(hub->allBlobs.size(), 2u);
    EXPECT_EQ(liveLines().size(), e.segmentLines + e.lifts + e.streetLines + 2);
    for (const char* group : {"Slopes", "Lifts", "Streets", "SettlementAreas", "EntryPointAreas"})
      EXPECT_EQ(rootsNamed(group), 1) << group;
    EXPECT_EQ(eng.find("Slopes")->childCount(), static_cast<int>(e.segmentLines));
    EXPECT_EQ(eng.find("SettlementAreas")->childCount(), static_cast<int>(e.settlements));
    EXPECT_EQ(eng.find("EntryPointAreas")->childCount(), static_cast<int>(e.entryPoints));
    EXPECT_EQ(manager->lifts, Lift::all);
  }

  static inline std::unique_ptr<engine::ResourceStore> store_;
  static inline Expected expected_;
  engine::Engine eng{{.screenWidth = 1080, .screenHeight = 1920, .dpi = 460,
                      .clock = std::make_shared<engine::ManualClock>()}};
  CreateTerrain* hub = nullptr;
  SlopeAndLiftManager* manager = nullptr;
};

TEST_F(BundledAreaBuild, TheTakeoverBuildsLinesPaintPolygonsAndPatches) {
  ShownMapProbe probe(*hub, eng);
  hub->AddMapListener(&probe);
  stepUntilLoaded();
  expectOneSetOfContent();

  // The hub is called back last: every line, the lifts and the patches exist by then.
  EXPECT_TRUE(probe.shown);
  EXPECT_FALSE(probe.loadingWhenShown);
  EXPECT_EQ(probe.linesWhenShown, hub->allLines.size());
  EXPECT_EQ(probe.liftsHandedOver, expected_.lifts);
  EXPECT_EQ(probe.patchesWhenShown, static_cast<int>(expected_.entryPoints));
  hub->RemoveMapListener(&probe);

  // Every line was drawn once for the main camera; the station marks redraw themselves.
  for (const auto& line : hub->allLines) EXPECT_GT(line->geometryVersion(), 0u) << line->name();
  EXPECT_TRUE(Lift::starts->drawsAuto());

  // Settlement polygons carry the city material; patches the entry-point one and stay hidden.
  const engine::SceneObject& settlements = *eng.find("SettlementAreas");
  EXPECT_EQ(settlements.child(0).getComponent<engine::MeshRenderer>()->material,
            store_->findMaterial("Material/City"));
  const engine::SceneObject& patches = *eng.find("EntryPointAreas");
  for (int i = 0; i < patches.childCount(); ++i) EXPECT_FALSE(patches.child(i).activeSelf());

  // The terrain got its four layers and weights: slope surfaces are clean snow somewhere, and
  // the settlement layer is empty everywhere.
  const engine::TerrainData& data = *hub->terrainData;
  ASSERT_EQ(data.alphamapLayers(), 4);
  EXPECT_EQ(data.splatLayers()[1].texture, hub->snowTexture);
  EXPECT_EQ(data.splatLayers()[0].tileSize, engine::Vec2(12, 12));
  const auto weights = data.alphamapWeights();
  bool cleanSnow = false, forest = false, water = false;
  for (std::size_t k = 0; k < weights.size(); k += 4) {
    EXPECT_EQ(weights[k + 3], 0);
    cleanSnow = cleanSnow || weights[k + 1] == 0.97f;
    forest = forest || weights[k] > 0.9f;
    water = water || weights[k + 2] == 1;
  }
  EXPECT_TRUE(cleanSnow);
  EXPECT_TRUE(forest);
  EXPECT_TRUE(water);
}

// Behind the loading screen the build goes in slices at the ends of the four frames after the
// takeover: features, painting, the weights, lines and settlement polygons, then everything else
// with the hand-over, so that the map appears with all of its content at once.
TEST_F(BundledAreaBuild, TheFirstBuildIsSpreadOverFourFramesBehindTheLoadingScreen) {
  ShownMapProbe probe(*hub, eng);
  hub->AddMapListener(&probe);
  struct Frame {
    bool loading;
    std::size_t lines;
    bool weights, settlements, shown;
  };
  std::vector<Frame> frames;
  for (int frame = 0; frame < 5; ++frame) {
    eng.step(1.0 / 60);
    frames.push_back({hub->IsLoadingInProgress(), hub->allLines.size(),
                      hub->terrainData && !hub->terrainData->splatLayers().empty(), rootsNamed("SettlementAreas") == 1,
                      probe.shown});
  }
  hub->RemoveMapListener(&probe);
  const std::size_t lines = expected_.segmentLines + expected_.lifts + expected_.streetLines;
  const std::vector<std::tuple<bool, std::size_t, bool, bool, bool>> expected = {
      {true, 0, false, false, false},     // the takeover frame: terrain and loading screen
      {true, 0, false, false, false},     // features
      {true, 0, false, false, false},     // painting
      {true, lines, true, true, false},   // weights, lines and settlement polygons
      {false, lines, true, true, true},   // the rest, and the map is shown
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    EXPECT_EQ(std::make_tuple(f.loading, f.lines, f.weights, f.settlements, f.shown), expected[i]) << "frame " << i + 1;
  }
  expectOneSetOfContent();
}

// A new slope and lift version arriving between two slices starts the build over: one set of
// content in the end.
TEST_F(BundledAreaBuild, ANewVersionDuringTheSlicedBuildLeavesOneSetOfContent) {
  for (int frame = 0; frame < 4; ++frame) eng.step(1.0 / 60);
  ASSERT_TRUE(hub->IsLoadingInProgress());
  ASSERT_FALSE(hub->allLines.empty());
  hub->nextFrameSlopeAndLiftUpdate();
  stepUntilLoaded();
  eng.step(1.0 / 60);  // the destroyed objects of the first slices are gone at the end of a frame
  expectOneSetOfContent();
}

TEST_F(BundledAreaBuild, ARebuildReplacesTheFirstBuildsContent) {
  stepUntilLoaded();
  const std::vector<engine::Line*> first = liveLines();
  hub->nextFrameSlopeAndLiftUpdate();
  eng.step(1.0 / 60);  // the rebuild runs at the end of this frame
  eng.step(1.0 / 60);  // the first build's objects are gone at the end of the one before
  expectOneSetOfContent();
  for (engine::Line* line : liveLines()) EXPECT_EQ(std::find(first.begin(), first.end(), line), first.end());
}

}  // namespace
}  // namespace skimap::testing
