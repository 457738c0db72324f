// A content rebuild in a running map scene (a new slope and lift version) replaces the name
// labels and markers: the label layer sorts and checks only the new ones, the map keeps
// running without a restart, and each rebuild leaves exactly one set.
#include "bridge/AppCommunication.h"
#include "bridge/ExceptionHandler.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "bridge/FakeDataSource.h"
#include "content/UpdateSlopesAndLiftsJob.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiServices.h"
#include "labels/MarkerManager.h"
#include "labels/VisibilityChecker.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace skimap::testing {
namespace {

class RebuildLabelsTest : public ::testing::Test {
 protected:
  RebuildLabelsTest()
      : engine_({.screenWidth = 1280, .screenHeight = 800, .dpi = 160,
                 .clock = std::make_shared<engine::ManualClock>()}) {
    engine::Log::setEchoToStderr(false);
    engine::installUi(engine_);
    ExceptionHandler::restartCount = 0;
    FakeDataSource::applicationDataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
    AppCommunication::useService(std::make_shared<FakeAppCommunicationServiceImpl>());
    engine_.loadScene(addMapScene(engine_));
    for (int frame = 0; frame < 10 && !shown(); ++frame) engine_.step(1.0 / 60);
  }
  ~RebuildLabelsTest() override {
    AppCommunication::useService(nullptr);
    FakeDataSource::applicationDataPath.clear();
    engine::Log::setEchoToStderr(true);
  }

  static bool shown() {
    const CreateTerrain* hub = CreateTerrain::Instance;
    return hub && hub->firstInitDone && !hub->IsLoadingInProgress();
  }
  static MarkerManager& labels() { return *CreateTerrain::Instance->markerManager; }

  // The live members of a checker set, failing on one whose label is being destroyed.
  static std::size_t liveMembers(const std::vector<MarkerManager::CheckerRef>& set, const char* what) {
    std::size_t live = 0;
    for (const MarkerManager::CheckerRef& checker : set) {
      if (!checker) continue;
      EXPECT_FALSE(checker->sceneObject().destroyed()) << what << ": " << checker->sceneObject().name();
      ++live;
    }
    return live;
  }

  LogRecorder log_;
  engine::Engine engine_;
};

TEST_F(RebuildLabelsTest, EachRebuildReplacesTheLabelsWithoutARestart) {
  ASSERT_TRUE(shown());
  CreateTerrain* hub = CreateTerrain::Instance;
  const std::size_t names = liveMembers(labels().visibilityCheckersDisableOnMouseDown, "names");
  const std::size_t lifts = liveMembers(labels().visibilityCheckersLifts, "lifts");
  const std::size_t pois = labels().visibilityCheckersPOIs.size();
  const std::size_t all = liveMembers(labels().visibilityCheckers, "all");
  ASSERT_GT(names, 0u);
  ASSERT_GT(lifts, 0u);

  // The second build runs at the end of a frame, as for a new slope and lift version; the
  // third between frames, so that the old labels live on through the next frame's delayed sort.
  for (const bool betweenFrames : {false, true}) {
    SCOPED_TRACE(betweenFrames ? "build between frames" : "build at the end of a frame");
    if (betweenFrames) {
      UpdateSlopesAndLiftsJob::runForHub(*hub);
    } else {
      hub->nextFrameSlopeAndLiftUpdate();
      engine_.step(1.0 / 60);
    }
    // Only the new labels are listed, whether or not the old ones are gone yet.
    EXPECT_EQ(liveMembers(labels().visibilityCheckersDisableOnMouseDown, "names"), names);
    EXPECT_EQ(liveMembers(labels().visibilityCheckersLifts, "lifts"), lifts);
    EXPECT_EQ(labels().visibilityCheckersPOIs.size(), pois);
    EXPECT_EQ(liveMembers(labels().visibilityCheckers, "all"), all);
    // A sort before the old labels are gone (a finger lifting in the next frame does one).
    EXPECT_NO_THROW(labels().SortAndCheckLabels());
    for (int frame = 0; frame < 30; ++frame) engine_.step(1.0 / 60);  // past the delayed sort
    EXPECT_EQ(CreateTerrain::Instance, hub) << "the map was not restarted";
    EXPECT_EQ(ExceptionHandler::restartCount, 0);
    EXPECT_EQ(log_.texts(engine::LogType::Exception), std::vector<std::string>{});
    EXPECT_TRUE(shown());
  }
}

}  // namespace
}  // namespace skimap::testing
