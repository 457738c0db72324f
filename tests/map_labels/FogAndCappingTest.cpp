// Distance fog and capping: the tint rules at their distances, tinting a checker's elements,
// and plates beyond the host's capping distance fading out.
#include "LabelFixture.h"

#include "engine/ui/Image.h"
#include "labels/FakeFogElement.h"
#include "labels/LiftState.h"

namespace skimap::testing {
namespace {

using engine::Color;

// Compares channel by channel with a small tolerance, because the tints come out of float blends
// and needn't match a literal bit for bit.
void expectColour(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// The amount of fog rises linearly from 0 at distance 150 to 1 at 500 and is held there: 325 gives
// (325 - 150) / 350 = 0.5. At full fog "lighten" moves a colour 65% of the way to white, so the
// green of red goes from 0 to 0.65, and to 0.325 at half fog. The darkenWhite, lightenBlack and
// TextBlack2White cases expect greys although the base passed in is red: those rules start from
// white or black and ignore the base.
TEST(FakeFogRulesTest, EachRuleTintsByDistance) {
  const Color red{1, 0, 0, 1};
  struct Case {
    const char* type;
    float distance;
    Color expected;
  };
  const Case cases[] = {
      {"lighten", 100, red},                         // nearer than 150: unchanged
      {"lighten", 325, {1, 0.325f, 0.325f, 1}},      // t = 0.5
      {"lighten", 600, {1, 0.65f, 0.65f, 1}},        // full fog from 500 on
      {"TextLighten", 500, {1, 0.65f, 0.65f, 1}},
      {"darkenWhite", 500, {0.65f, 0.65f, 0.65f, 1}},
      {"darkenWhite", 150, {1, 1, 1, 1}},
      {"lightenBlack", 900, {0.35f, 0.35f, 0.35f, 1}},
      {"TextBlack2White", 325, {0.175f, 0.175f, 0.175f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.distance));
    Color out;
    ASSERT_TRUE(FakeFogElement::TintFor(c.type, red, FakeFogElement::FogAmount(c.distance), out));
    expectColour(out, c.expected);
  }
  // An unknown type is reported by the return value and must leave the output colour as it was, so
  // the caller can keep what it had.
  Color untouched{0.1f, 0.2f, 0.3f, 1};
  EXPECT_FALSE(FakeFogElement::TintFor("glow", red, 1, untouched));
  expectColour(untouched, {0.1f, 0.2f, 0.3f, 1});
}

class FogTest : public LabelTest {};

// Both graphics are at full fog, so each channel of the base goes 65% of the way to white: grey
// 0.5 becomes 0.5 + 0.5 * 0.65 = 0.825.
TEST_F(FogTest, FakeFogTintsEveryElementFromItsBaseAndShows) {
  // A plate whose first graphic is grey (the standard colour) and whose second has its own colour.
  engine::SceneObject& plate = canvas().createChild("Plate");
  plate.addComponent<engine::RectTransform>();
  engine::SceneObject& back = plate.createChild("Back");
  back.addComponent<engine::RectTransform>();
  auto& backImage = back.addComponent<engine::Image>();
  backImage.setColor({0.5f, 0.5f, 0.5f, 1});
  back.addComponent<FakeFogElement>().Type = "lighten";
  engine::SceneObject& dot = plate.createChild("Dot");
  dot.addComponent<engine::RectTransform>();
  auto& dotImage = dot.addComponent<engine::Image>();
  auto& dotFog = dot.addComponent<FakeFogElement>();
  dotFog.Type = "lighten";
  auto& checker = plate.addComponent<VisibilityChecker>();

  // 600 units straight ahead is past the 500 where the fog stops growing, so the small height
  // offset can't change the expected colours.
  checker.SetLocation(camera().transform().position() + camera().transform().forward() * 600.0f - engine::Vec3(0, 0.1f, 0));
  // The red has to be set before the fog is applied, since the tint is worked out from it; the
  // image itself is never given that colour here.
  dotFog.SetOwnColor({1, 0, 0, 1});
  checker.FakeFog(true);
  expectColour(backImage.color(), {0.825f, 0.825f, 0.825f, 1});
  expectColour(dotImage.color(), {1, 0.65f, 0.65f, 1});
  EXPECT_TRUE(checker.useFakeFog);
  EXPECT_TRUE(checker.isVisible);
}

// At about 900 units the fog would be full, so an unchanged colour shows that the missing fog
// elements, and not a short distance, stop the tint. The call then leaves both flags false as
// well.
TEST_F(FogTest, CheckerWithoutElementsIsUnchangedByFakeFog) {
  engine::SceneObject& plate = canvas().createChild("Plate");
  plate.addComponent<engine::RectTransform>();
  engine::SceneObject& back = plate.createChild("Back");
  back.addComponent<engine::RectTransform>();
  auto& image = back.addComponent<engine::Image>();
  image.setColor({0.2f, 0.3f, 0.4f, 1});
  auto& checker = plate.addComponent<VisibilityChecker>();
  checker.SetLocation({0, 0, 900});
  checker.FakeFog(true);
  EXPECT_FALSE(checker.useFakeFog);
  EXPECT_FALSE(checker.isVisible);
  expectColour(image.color(), {0.2f, 0.3f, 0.4f, 1});
}

TEST_F(FogTest, ClosedLiftFarAwayShowsItsStateColourLightened) {
  // Raised above the fixture's 300, as the lift is viewed from 500 units and would otherwise lie
  // beyond the capping distance.
  labels().SetCappingDistance(2000);
  const auto far = lift("L", "CHAIR", {-100, 0, 490}, {100, 0, 520});
  labels().createLiftMarkers({far}, false);
  labels().SetLiftStates(R"({"states":[{"id":"L","state":"CLOSED"}]})");
  VisibilityChecker& checker = *far->marker;
  auto* state = checker.sceneObject().getComponent<LiftState>();
  // The camera stands 500 units from the lift's middle, where the fog reaches its full amount; the
  // closed state's red then shows as (1, 0.65, 0.65).
  lookFrom(far->middle + engine::Vec3(0, 0, -500), far->middle);
  checker.CheckFakeFog();
  expectColour(state->myStateGO->getComponent<engine::Image>()->color(), {1, 0.65f, 0.65f, 1});
}

TEST_F(FogTest, SlopePlatesBeyondTheCappingDistanceFadeOut) {
  host_->distanceForCapping = 300;
  CreateTerrain::Instance->SetCappingDistance();
  ASSERT_EQ(labels().DistanceForCapping, 300);
  // Two long segments straight ahead, their anchors about 299 and 301 units from the camera.
  lookFrom({0, 5, 0}, {0, 0, 300});
  // Each segment is cut into five points and its middle is the third, here x = 0. With the camera
  // 5 units up, the distances are about 299.04 and 301.04, just either side of the limit of 300.
  auto near = slope("N", "1", "Near", {{{-150, 0, 299}, {150, 0, 299}}});
  auto far = slope("F", "2", "Far", {{{-150, 0, 301}, {150, 0, 301}}});
  labels().createPistePlates({near, far});
  ASSERT_EQ(near->markers.size(), 1u);
  VisibilityChecker& nearPlate = *near->markers[0];
  VisibilityChecker& farPlate = *far->markers[0];
  nearPlate.DoVisibilityCheck();
  farPlate.DoVisibilityCheck();
  EXPECT_TRUE(nearPlate.isVisible);
  EXPECT_FALSE(farPlate.isVisible);
  EXPECT_NEAR(nearPlate.distanceToCamera, 299.04, 0.01);
  EXPECT_EQ(farPlate.currentAlpha, 0);  // a fade, not a jump out of view
  // The far plate's graphic stays active, so it is hidden by its alpha of 0 alone.
  EXPECT_TRUE(farPlate.childGraphics.front()->sceneObject().activeInHierarchy());
}

}  // namespace
}  // namespace skimap::testing
