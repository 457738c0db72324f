// Slope and lift highlighting, stepped on a manual clock: which point the camera flies to, the
// blink phases and their looks, what a repeated, another or an unknown request does, the
// steady highlight, and the lines' own look (fully opaque) once a highlight ends. A second
// fixture runs the map scene and reaches the highlighting through the host's command and the
// named message of the authoring aid.
#include "CameraFixture.h"

#include "camera/SlopeAndLiftManager.h"
#include "engine/lines/Line.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/Material.h"
#include "engine/resources/ResourceStore.h"
#include "labels/MarkerManager.h"
#include "tests/map_camera/MapWithLiftsFixture.h"

#include <string>
#include <vector>

namespace skimap::testing {
namespace {

using engine::Color;
using engine::Vec3;

// The lines' own look: semi-transparent blue, 3 pixels wide.
const Color kOwnColor = Color::fromBytes(0, 0, 255, 128);
constexpr float kOwnWidth = 3;
const Color kHighlight = Color::fromBytes(255, 157, 51, 255);

class HighlightTest : public CameraTest {
 public:
  HighlightTest() {
    addTerrain();
    placeCamera({60, 250, 60}, 30, 45);
    eng.construct([&] { manager = &eng.createObject("Map").addComponent<SlopeAndLiftManager>(); });
    manager->setLiftsAndSlopes({makeLift("lift-a", {{300, 100, 100}, {350, 150, 150}}),
                                makeLift("lift-b", {{100, 100, 300}, {150, 160, 350}})},
                               {makeSlope("five", 5), makeSlope("two", 2)});
    step();
  }

  std::shared_ptr<Slope> makeSlope(const std::string& id, int segments) {
    auto slope = std::make_shared<Slope>();
    slope->id = id;
    for (int k = 0; k < segments; ++k) {
      Segment segment;
      segment.id = id + "-" + std::to_string(k);
      const Vec3 a{200.0f + 20 * k, 110, 200}, b{210.0f + 20 * k, 105, 210};
      segment.points = {a, b};
      segment.middle = (a + b) * 0.5f;
      slope->segments.push_back(segment);
      slope->lines.push_back(&makeLine(segment.id, segment.points));
    }
    return slope;
  }
  std::shared_ptr<Lift> makeLift(const std::string& id, std::vector<Vec3> points) {
    auto lift = std::make_shared<Lift>();
    lift->id = id;
    lift->points = points;
    lift->middle = (points.front() + points.back()) * 0.5f;
    lift->line = &makeLine(id, points);
    return lift;
  }
  engine::Line& makeLine(const std::string& name, const std::vector<Vec3>& points) {
    engine::Line& line = engine::Line::create(eng, name, 0);
    line.setPoints(points);
    line.setWidth(kOwnWidth);
    line.setColor(kOwnColor);
    return line;
  }

  /// The lines of a slope or the line of a lift.
  std::vector<engine::Line*> linesOf(const std::string& id) const {
    std::vector<engine::Line*> out;
    for (const auto& slope : manager->slopes)
      if (slope->id == id)
        for (const auto& line : slope->lines) out.push_back(line.get());
    for (const auto& lift : manager->lifts)
      if (lift->id == id) out.push_back(lift->line.get());
    return out;
  }
  /// True when every line of the feature shows the highlight look.
  bool highlighted(const std::string& id) const {
    for (const engine::Line* line : linesOf(id))
      if (line->color() != kHighlight || line->width() != manager->highlightWidth) return false;
    return true;
  }
  /// True when every line of the feature shows its own look, fully opaque.
  bool ownLookOpaque(const std::string& id) const {
    for (const engine::Line* line : linesOf(id))
      if (line->color() != kOwnColor.withAlpha(1) || line->width() != kOwnWidth) return false;
    return true;
  }
  /// Steps frames for the given seconds.
  void stepSeconds(double seconds) {
    for (int k = static_cast<int>(seconds * 60 + 0.5); k > 0; --k) step();
  }
  /// The highlight look seen at the middle of each half-second phase from now on, until the
  /// highlight ends (or `limit` phases).
  std::vector<bool> phaseLooks(const std::string& id, int limit = 20) {
    std::vector<bool> looks;
    stepSeconds(0.25);
    while (manager->lastHL == id && static_cast<int>(looks.size()) < limit) {
      looks.push_back(highlighted(id));
      stepSeconds(0.5);
    }
    return looks;
  }

  SlopeAndLiftManager* manager = nullptr;
};

const std::vector<bool> kNinePhases{true, false, true, false, true, false, true, false, true};
const std::vector<bool> kElevenPhases{true, false, true, false, true, false, true, false, true, false, true};

TEST_F(HighlightTest, ASlopeOfFiveSegmentsIsFlownToAtItsMiddleSegmentAndBlinksNinePhases) {
  EXPECT_NEAR(manager->highlightWidth, 160.0f / 23, 1e-5f);
  manager->zoomToSlope("five");
  EXPECT_EQ(manager->lastHL, "five");
  ASSERT_TRUE(MyCameraController::zoomCoroutine.running());
  const Vec3 middle = manager->slopes[0]->segments[2].middle;
  const Vec3 end = MyCameraController::flyingToPoint;
  EXPECT_NEAR(glm::distance(end, middle + Vec3(0, 30, 0)), 100, 1e-3f);
  const Vec3 looking = MyCameraController::flyingToRotation * Vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(looking, glm::normalize(middle - end)), 1, 1e-5f);

  EXPECT_EQ(phaseLooks("five"), kNinePhases);  // 4.5 s
  EXPECT_EQ(manager->lastHL, "");
  EXPECT_TRUE(ownLookOpaque("five"));
  EXPECT_TRUE(manager->HL_lines.empty());
}

TEST_F(HighlightTest, TheSameSlopeAgainWhileItBlinksChangesNothing) {
  manager->zoomToSlope("five");
  stepSeconds(0.75);  // in the second phase, own look
  const Vec3 target = MyCameraController::flyingToPoint;
  manager->zoomToSlope("five");
  EXPECT_EQ(MyCameraController::flyingToPoint, target);
  EXPECT_TRUE(ownLookOpaque("five"));
  // The sequence goes on from where it was: it ends 4.5 s after the first request.
  stepSeconds(3.7);
  EXPECT_EQ(manager->lastHL, "five");
  stepSeconds(0.1);
  EXPECT_EQ(manager->lastHL, "");
}

TEST_F(HighlightTest, AnotherRequestEndsTheCurrentHighlightFirst) {
  manager->zoomToSlope("five");
  stepSeconds(0.2);
  manager->zoomToLift("lift-a");
  EXPECT_TRUE(ownLookOpaque("five"));
  EXPECT_EQ(manager->lastHL, "lift-a");
  EXPECT_EQ(phaseLooks("lift-a"), kNinePhases);
  EXPECT_TRUE(ownLookOpaque("lift-a"));
}

TEST_F(HighlightTest, AnUnknownIdChangesNothingNotEvenTheRunningHighlight) {
  manager->zoomToSlope("two");
  stepSeconds(0.1);
  const Vec3 target = MyCameraController::flyingToPoint;
  manager->zoomToLift("no-such-lift");
  manager->hiliteLift("no-such-lift");
  manager->blinkHiliteLift("no-such-lift", "entry");
  EXPECT_EQ(manager->lastHL, "two");
  EXPECT_TRUE(highlighted("two"));
  EXPECT_EQ(MyCameraController::flyingToPoint, target);
  EXPECT_EQ(phaseLooks("two").size(), 9u);
}

TEST_F(HighlightTest, FromAnEntryPointALiftBlinksElevenPhasesWithoutAFlight) {
  stepSeconds(0.1);
  const Vec3 position = cam().position();
  manager->blinkHiliteLift("lift-b", "entry-b");
  EXPECT_FALSE(MyCameraController::zoomCoroutine.running());
  EXPECT_EQ(manager->currHighlightFlashCount, 22);
  EXPECT_EQ(phaseLooks("lift-b"), kElevenPhases);  // 5.5 s
  EXPECT_EQ(cam().position(), position);
  EXPECT_TRUE(ownLookOpaque("lift-b"));
}

TEST_F(HighlightTest, ASteadyHighlightLastsUntilItIsEnded) {
  manager->hiliteLift("lift-a");
  EXPECT_FALSE(MyCameraController::zoomCoroutine.running());
  stepSeconds(10);
  EXPECT_TRUE(highlighted("lift-a"));
  EXPECT_EQ(manager->lastHL, "lift-a");
  manager->StopLastHL();
  EXPECT_TRUE(ownLookOpaque("lift-a"));
  EXPECT_EQ(manager->lastHL, "");
  manager->StopLastHL();  // nothing left to end
  EXPECT_TRUE(ownLookOpaque("lift-a"));
}

TEST_F(HighlightTest, AnEntryPointPatchShowsOpaqueUntilTheHighlightEnds) {
  engine::Material material;
  material.name = "patch";
  material.setColor(engine::Material::kColor, Color{1, 1, 1, 0.2f});
  engine::SceneObject& group = eng.createObject("EntryPointAreas");
  engine::SceneObject& patch = group.createChild("entry/a");  // ids are names, not paths
  patch.addComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(), &material);
  patch.setActive(false);

  manager->hiliteEntryPoint("entry/b");
  EXPECT_FALSE(patch.activeSelf());
  manager->hiliteLift("lift-a");
  manager->hiliteEntryPoint("entry/a");
  EXPECT_TRUE(patch.activeSelf());
  EXPECT_EQ(material.color(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(manager->lastHL, "lift-a");
  manager->finishHighlightAnimation();
  EXPECT_FALSE(patch.activeSelf());
}

TEST(HighlightWidth, IsTwiceASlopeLineAndKeepsAWidthOnAScreenWithoutDensity) {
  for (const float dpi : {480.0f, 0.0f}) {
    engine::Engine eng({.dpi = dpi, .clock = std::make_shared<engine::ManualClock>()});
    SlopeAndLiftManager* manager = nullptr;
    eng.construct([&] { manager = &eng.createObject("Map").addComponent<SlopeAndLiftManager>(); });
    EXPECT_FLOAT_EQ(manager->highlightWidth, (dpi > 0 ? dpi : 160) / 23) << dpi;
  }
}

// ---- through the map scene -------------------------------------------------------------------

TEST_F(MapWithLiftsTest, TheHostsJumpToSlopeAndTheNamedMessageReachTheHighlighting) {
  ASSERT_EQ(highlighting().slopes.size(), 1u);
  jumpTo("jumpToSlope", kSlope);
  EXPECT_EQ(highlighting().lastHL, kSlope);
  EXPECT_TRUE(MyCameraController::zoomCoroutine.running());

  // Every command ends the highlight, also one the map does not know.
  jumpTo("noSuchCommand", "");
  EXPECT_EQ(highlighting().lastHL, "");

  engine_.find("Map")->sendMessage("zoomToSlope", std::string(kSlope));
  EXPECT_EQ(highlighting().lastHL, kSlope);
  const engine::Line* line = highlighting().HL_lines.at(0).get();
  EXPECT_EQ(line->color(), kHighlight);
  stepSeconds(4.6);
  EXPECT_EQ(highlighting().lastHL, "");
  EXPECT_EQ(line->color().a, 1);
}

TEST_F(MapWithLiftsTest, FromAnEntryPointTheLiftsNameShowsInTheHighlightPhasesAndItsPatchPulses) {
  engine::SceneObject* marker = hub().GetLiftLabelGoByID(kLift);
  ASSERT_NE(marker, nullptr);
  engine::SceneObject* name = MarkerManager::liftNameLabelOf(*marker);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getComponentInChildren<engine::Text>(true)->text(), "Sessellift Eck");
  EXPECT_FALSE(name->activeSelf());
  engine::SceneObject* patch = object("EntryPointAreas/e");
  ASSERT_NE(patch, nullptr);
  const engine::Material* material = patch->getComponent<engine::MeshRenderer>()->material;
  ASSERT_NE(material, nullptr);
  const engine::Vec3 cameraAt = engine_.mainCamera()->transform().position();

  highlighting().blinkHiliteLift(kLift, "e");
  EXPECT_TRUE(patch->activeSelf());
  // At the middle of each phase the patch is at its fullest in highlight phases and gone in
  // the others, and the name shows only in the highlight phases.
  for (int phase = 0; phase < 11; ++phase) {
    step(15);
    const bool highlight = phase % 2 == 0;
    EXPECT_EQ(name->activeSelf(), highlight) << "phase " << phase;
    EXPECT_NEAR(material->color().a, highlight ? 1 : 0, 1e-3f) << "phase " << phase;
    step(15);
  }
  EXPECT_EQ(highlighting().lastHL, "");
  EXPECT_FALSE(name->activeSelf());
  EXPECT_FALSE(patch->activeSelf());
  EXPECT_EQ(engine_.mainCamera()->transform().position(), cameraAt);
}

TEST_F(MapWithLiftsTest, TheLabelsSettleWhenAFlightEndsOrIsStopped) {
  step(5);
  ASSERT_EQ(labels().settleCam, 0);
  highlighting().zoomToLift(kLift);
  while (MyCameraController::zoomCoroutine.running()) step();
  EXPECT_EQ(labels().settleCam, MarkerManager::kSettleFrames);  // raised, then one frame of settling
  step(5);
  ASSERT_EQ(labels().settleCam, 0);
  MyCameraController::FlyToPoint({10, 10, 10}, 100);
  MyCameraController::stopZoomToPoint();
  EXPECT_GT(labels().settleCam, 0);
}

}  // namespace
}  // namespace skimap::testing
