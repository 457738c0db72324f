// The visibility decision and its timing: labels that leave the view go at once, labels behind
// the terrain fade over 0.3 s of real time, the visibility task tests only after view changes
// and spreads its first tests, and the overlap rules of one and two rectangles.
#include "LabelFixture.h"

#include "engine/ui/Graphic.h"
#include "labels/CityLabel.h"
#include "labels/PisteLabel.h"

namespace skimap::testing {
namespace {

class VisibilityTest : public LabelTest {
 protected:
  // A slope plate straight ahead at a distance, its segment wide enough to show.
  VisibilityChecker& plateAhead(float distance) {
    auto s = slope("S" + std::to_string(plates_.size()), "7", "Seven", {{{-80, 0, distance}, {80, 0, distance}}});
    plates_.push_back(s);
    labels().createPistePlates(plates_);
    return *s->markers.front();
  }
  static engine::Graphic& firstGraphic(const VisibilityChecker& checker) { return *checker.childGraphics.front(); }

  std::vector<std::shared_ptr<Slope>> plates_;
};

TEST_F(VisibilityTest, PlateInViewShowsAndBehindTheCameraGoesAtOnce) {
  VisibilityChecker& plate = plateAhead(200);
  plate.DoVisibilityCheck();
  ASSERT_TRUE(plate.isVisible);
  EXPECT_TRUE(firstGraphic(plate).sceneObject().activeInHierarchy());

  lookFrom({0, 60, 0}, {0, 0, -300});  // turned round: the plate is behind
  plate.DoVisibilityCheck();
  EXPECT_FALSE(plate.isVisible);
  EXPECT_FALSE(firstGraphic(plate).sceneObject().activeInHierarchy());
  EXPECT_TRUE(plate.sceneObject().activeInHierarchy()) << "the root keeps its task";
}

TEST_F(VisibilityTest, PlateBehindARidgeFadesOverRealTimeAndStaysActive) {
  VisibilityChecker& plate = plateAhead(200);
  plate.DoVisibilityCheck();
  ASSERT_TRUE(plate.isVisible);
  addRidge({0, 20, 100}, {400, 40, 10});
  engine_.setTimeScale(0);  // the fade runs on real time
  plate.DoVisibilityCheck();
  EXPECT_FALSE(plate.isVisible);
  engine::Graphic& badge = firstGraphic(plate);
  EXPECT_TRUE(badge.sceneObject().activeInHierarchy());
  stepSeconds(0.15);
  EXPECT_GT(badge.fadeAlpha(), 0.3f);
  EXPECT_LT(badge.fadeAlpha(), 0.7f);
  stepSeconds(0.2);
  EXPECT_FLOAT_EQ(badge.fadeAlpha(), 0);
  EXPECT_TRUE(badge.sceneObject().activeInHierarchy());
}

TEST_F(VisibilityTest, TaskTestsOnlyAfterViewChangesAtMostEveryCheckInterval) {
  VisibilityChecker& plate = plateAhead(200);
  // The first test comes within the random start delay.
  stepSeconds(VisibilityChecker::kMaxStartDelay + 0.05);
  EXPECT_TRUE(plate.isVisible);
  EXPECT_FALSE(plate.shouldCheck);

  // Without a view change nothing is tested, even when the plate is now behind the camera.
  camera().transform().setPosition({0, 60, 400});
  labels().settleCam = 0;
  MyCameraController::Instance->setEnabled(false);  // no moved test: the view mark is explicit
  stepSeconds(1);
  EXPECT_TRUE(plate.isVisible);

  labels().UpdateAllVisibilityCheckers();
  stepSeconds(0.45);
  EXPECT_FALSE(plate.isVisible);
  EXPECT_FALSE(plate.shouldCheck);
}

TEST_F(VisibilityTest, ForcedHiddenPlateFadesAndStaysHiddenUntilReleased) {
  VisibilityChecker& plate = plateAhead(200);
  stepSeconds(0.4);
  ASSERT_TRUE(plate.isVisible);
  plate.ForceHidden(true);
  labels().UpdateAllVisibilityCheckers();
  stepSeconds(1);
  EXPECT_FALSE(plate.isVisible);
  EXPECT_EQ(plate.currentAlpha, 0);
  plate.ForceHidden(false);
  labels().UpdateAllVisibilityCheckers();
  stepSeconds(0.5);
  EXPECT_TRUE(plate.isVisible);
}

TEST_F(VisibilityTest, HiddenMapTakesUpItsTasksWhenShownAgain) {
  VisibilityChecker& plate = plateAhead(200);
  stepSeconds(0.4);
  labels().MapChangedEnabledState(false);
  EXPECT_FALSE(plate.sceneObject().activeInHierarchy());
  labels().MapChangedEnabledState(true);
  lookFrom({0, 60, 0}, {0, 0, -300});
  labels().UpdateAllVisibilityCheckers();
  stepSeconds(0.8);
  EXPECT_FALSE(plate.isVisible) << "a task tested the plate after the map was shown again";
}

TEST_F(VisibilityTest, InvisibleTapAreasKeepTheirAlpha) {
  const auto l = lift("L", "CHAIR", {-100, 0, 200}, {100, 0, 220});
  labels().SetCappingDistance(1000);
  labels().createLiftMarkers({l}, false);
  VisibilityChecker& marker = *l->marker;
  marker.Hide();
  for (const auto& graphic : marker.childGraphics) {
    SCOPED_TRACE(graphic->sceneObject().name());
    const bool tapArea = graphic->sceneObject().name() == VisibilityChecker::kInvisibleButtonName;
    EXPECT_EQ(graphic->fading(), !tapArea);
  }
}

// Overlap of labels with one or two rectangles, by numberOfLabels.
class RectLabel : public VisibilityChecker {
 public:
  RectLabel(engine::Rect main, engine::Rect extra, int count) : main_(main), extra_(extra) { numberOfLabels = count; }
  engine::Rect GetCanvasRect() const override { return main_; }
  engine::Rect GetAdditionalCanvasRect() const override { return extra_; }

 private:
  engine::Rect main_, extra_;
};

TEST(OverlapRulesTest, SecondRectanglesCountByTheirLabelCount) {
  const engine::Rect a{0, 0, 10, 10};
  const engine::Rect apart{50, 50, 10, 10};
  const engine::Rect onA{5, 5, 10, 10};
  const engine::Rect touching{10, 0, 10, 10};  // shares an edge only
  struct Case {
    const char* what;
    RectLabel first, second;
    bool overlaps;
  };
  const Case cases[] = {
      {"main rectangles", {a, {}, 1}, {onA, {}, 1}, true},
      {"touching edges", {a, {}, 1}, {touching, {}, 1}, false},
      {"other's second rectangle", {a, {}, 1}, {apart, onA, 2}, true},
      {"own second rectangle on the other's main", {apart, onA, 2}, {a, {}, 1}, true},
      {"own second rectangle of a single label", {apart, onA, 1}, {a, {}, 1}, false},
      {"both second rectangles", {apart, {100, 100, 5, 5}, 2}, {{-50, -50, 5, 5}, {101, 101, 5, 5}, 2}, true},
      {"nothing shared", {a, {20, 20, 5, 5}, 2}, {apart, {70, 70, 5, 5}, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.first.Overlaps(c.second), c.overlaps);
  }
}

}  // namespace
}  // namespace skimap::testing
