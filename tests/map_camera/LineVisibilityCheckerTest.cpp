// The per-line visibility check on a bare engine: a camera at the origin looking along +z and
// lines before and behind it. The check's first sweep runs at once when the lines are handed
// over; its waits of 0.02 s of scaled time last two frames of 1/60 s.
#include "camera/LineVisibilityChecker.h"
#include "camera/MyCameraController.h"
#include "engine/lines/Line.h"
#include "tests/engine_services/ServicesFixture.h"
#include "tests/map_bridge/MapFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace skimap::testing {
namespace {

using engine::Line;
using engine::Vec3;
using LineRef = LineVisibilityChecker::LineRef;

class LineVisibilityCheckerTest : public engine::testing::EngineFixture {
 public:
  LineVisibilityCheckerTest() {
    checker = &engine().createObject("Checker").addComponent<LineVisibilityChecker>();
    checker->SetLinesNeedingRedraw(&queued);
  }

  LineRef addLine(const std::vector<Vec3>& points) {
    Line& line = Line::create(engine(), "line", int(points.size()));
    line.setPoints(points);
    return line;
  }
  /// n lines in plain view, 20 units in front of the camera.
  std::vector<LineRef> linesInView(int n) {
    std::vector<LineRef> lines;
    for (int i = 0; i < n; ++i) lines.push_back(addLine({{-1, 0, 20}, {1, 0, 20}}));
    return lines;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine().step(1.0 / 60);
  }
  int countOf(const LineRef& line) const { return int(std::count(queued.begin(), queued.end(), line)); }

  LineVisibilityChecker* checker = nullptr;
  std::vector<LineRef> queued;
};

TEST_F(LineVisibilityCheckerTest, AfterAMoveLinesAllOutsideTheViewAreHiddenAndTheOthersQueued) {
  const LineRef behind = addLine({{0, 0, -10}, {5, 0, -20}, {-5, 0, -30}});
  const LineRef aside = addLine({{-500, 0, 10}, {-400, 0, 10}});  // in front, but left of the view
  const LineRef onePointInView = addLine({{0, 0, -10}, {0, 0, 10}, {-500, 0, 10}});
  checker->SetLines({behind, aside, onePointInView});
  EXPECT_FALSE(behind->active());
  EXPECT_FALSE(aside->active());
  EXPECT_TRUE(onePointInView->active());
  EXPECT_EQ(queued, std::vector<LineRef>{onePointInView});
  EXPECT_FALSE(checker->cameraDidMoveSinceLastUpdate);  // consumed by the sweep

  // The camera rests: the next sweep shows the hidden lines again and queues them.
  step(3);
  EXPECT_TRUE(behind->active());
  EXPECT_TRUE(aside->active());
  EXPECT_EQ(countOf(behind), 1);
  EXPECT_EQ(countOf(aside), 1);
  EXPECT_EQ(countOf(onePointInView), 1);  // active lines are not queued while the camera rests
}

TEST_F(LineVisibilityCheckerTest, ViewportTestCoversEveryEdgeAndTheBack) {
  // The camera's vertical field of view decides the edges; the centre line is always inside.
  struct Case {
    Vec3 position;
    bool outside;
  };
  for (const Case c : {Case{{0, 0, 10}, false}, Case{{0, 0, -10}, true}, Case{{-100, 0, 10}, true},
                       Case{{100, 0, 10}, true}, Case{{0, -100, 10}, true}, Case{{0, 100, 10}, true}}) {
    EXPECT_EQ(checker->isBehindCamera(c.position), c.outside)
        << c.position.x << " " << c.position.y << " " << c.position.z;
  }
}

TEST_F(LineVisibilityCheckerTest, TwoHundredLinesQueueInBatchesOf71And71And58WithWaits) {
  checker->SetLines(linesInView(200));
  std::vector<std::size_t> sizes{queued.size()};
  for (int frame = 0; frame < 8; ++frame) {
    step();
    if (queued.size() != sizes.back()) sizes.push_back(queued.size());
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{71, 142, 200}));
}

TEST_F(LineVisibilityCheckerTest, TheQueueIsOnlyFilledAfterAMoveOrForHiddenLines) {
  checker->SetLines(linesInView(5));
  step(10);
  EXPECT_EQ(queued.size(), 5u);  // the first sweep; the sweeps while resting add nothing
  checker->cameraDidMoveSinceLastUpdate = true;
  step(3);
  EXPECT_EQ(queued.size(), 10u);  // a move queues every visible line again
}

TEST_F(LineVisibilityCheckerTest, SetLinesDuringASweepStartsOverWithTheNewList) {
  const std::vector<LineRef> first = linesInView(200);
  checker->SetLines(first);
  ASSERT_EQ(queued.size(), 71u);  // the sweep waits after its first batch
  queued.clear();
  const std::vector<LineRef> second = linesInView(3);
  checker->cameraDidMoveSinceLastUpdate = true;
  checker->SetLines(second);
  step(10);
  EXPECT_EQ(queued.size(), 3u);
  for (const LineRef& line : second) EXPECT_EQ(countOf(line), 1);
  EXPECT_EQ(countOf(first[150]), 0);  // the rest of the old list is never reached
}

TEST_F(LineVisibilityCheckerTest, StoppingAndFocusStopAndRestartTheCheck) {
  const LineRef behind = addLine({{0, 0, -10}, {0, 0, -20}});
  checker->SetLines({behind});
  ASSERT_FALSE(behind->active());
  checker->StopChecking();
  step(5);
  EXPECT_FALSE(behind->active());  // stopped: nothing shows it again
  checker->onApplicationFocus(false);
  EXPECT_FALSE(checker->checking());
  checker->onApplicationFocus(true);
  EXPECT_TRUE(checker->checking());
  step(3);
  EXPECT_TRUE(behind->active());
}

// ---- in the map scene ------------------------------------------------------------------

class LineVisibilityInTheMapTest : public MapTest {};

TEST_F(LineVisibilityInTheMapTest, TheHubHandsItsListsOverAndACameraMoveRaisesTheFlag) {
  loadMap();
  LineVisibilityChecker* checker = hub().lineVisibilityChecker.get();
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(checker->allLinesNeedingRedraw, &hub().allLinesNeedingRedraw);
  EXPECT_FALSE(checker->checking());  // nothing to check before the first build
  takeOver(areaJson());
  step();
  EXPECT_TRUE(checker->checking());
  EXPECT_EQ(checker->allLines.size(), hub().allLines.size());
  step(5);
  checker->cameraDidMoveSinceLastUpdate = false;
  MyCameraController::Instance->UpdateView();
  EXPECT_TRUE(checker->cameraDidMoveSinceLastUpdate);
  hub().LoadingStarted();
  EXPECT_FALSE(checker->checking());
}

}  // namespace
}  // namespace skimap::testing
