// Slope plates and lift markers: which plate each slope gets and where, the screen-length
// thresholds in pixels at 160 and 460 dpi, the long-name plate turned along its slope, lift
// type icons, lift states and the hybrid lift's alternating icon.
#include "LabelFixture.h"

#include "engine/io/JsonRecord.h"
#include "engine/math/Rotation.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "labels/HybridLift.h"
#include "labels/LiftState.h"
#include "labels/ShouldShowDecider.h"

#include <cmath>

namespace skimap::testing {
namespace {

using engine::Vec3;

// Dereferences the search result unchecked, so call it just on plates that hold a Text somewhere
// in their hierarchy.
const engine::Text& firstText(const engine::SceneObject& plate) { return *plate.getComponentInChildren<engine::Text>(); }

class PlatesTest : public LabelTest {};

TEST_F(PlatesTest, ShortNamesLongNamesAndConnectorsGetTheirPlates) {
  lookFrom({0, 20, 40}, {0, 0, 140});  // every plate within 150 units: colours untinted
  // Three segments, so three plates are expected further down. The trailing 2 is what gives this
  // slope the red colour; the next one leaves it out and is checked for blue.
  auto numbered = slope("A", "12", "Panorama", {{{0, 0, 100}, {20, 0, 120}}, {{30, 0, 130}, {50, 0, 170}}, {{60, 0, 60}, {90, 0, 60}}}, 2);
  auto named = slope("B", "", "Rossinyol", {{{-50, 0, 100}, {-70, 0, 160}}});
  auto connector = slope("C", "9", "Link", {{{0, 0, 10}, {0, 0, 20}}});
  // Has to be set before createPistePlates, where the slope is passed over. It does have a number,
  // so the missing plate can be put down to the flag.
  connector->isConnector = true;
  labels().createPistePlates({numbered, named, connector});

  ASSERT_EQ(numbered->markers.size(), 3u);
  // A numbered slope gets one plate per segment, in segment order, so markers[i] belongs to
  // segments[i].
  for (std::size_t i = 0; i < 3; ++i) {
    const VisibilityChecker& plate = *numbered->markers[i];
    EXPECT_EQ(plate.sceneObject().name(), "PisteMarker");
    EXPECT_EQ(firstText(plate.sceneObject()).text(), "12");
    // The anchor is the segment's middle raised by 0.1, and the comparison is exact, without a
    // tolerance.
    EXPECT_EQ(plate.location(), numbered->segments[i].middle + Vec3(0, 0.1f, 0));
    // The map is keyed by the segment's id, not the slope's, since one slope can own several
    // plates.
    EXPECT_EQ(labels().pisteEntityMap.at(numbered->segments[i].id).get(), &plate.sceneObject());
    EXPECT_EQ(plate.sceneObject().getComponentInChildren<engine::Image>()->color(), CreateTerrain::Instance->redPisteColor);
  }
  ASSERT_EQ(named->markers.size(), 1u);
  const engine::SceneObject& longPlate = named->markers[0]->sceneObject();
  EXPECT_EQ(longPlate.name(), "SlopeName");
  EXPECT_EQ(firstText(longPlate).text(), "Rossinyol");
  EXPECT_EQ(firstText(longPlate).color(), CreateTerrain::Instance->bluePisteColor);
  const engine::Vec2 size = engine::RectTransform::of(longPlate)->size();
  // The plate grows with its text: 5 % more than the preferred width plus 10, so a text 100 wide
  // gets a plate 115 wide. The height is fixed at 20 whatever the text.
  EXPECT_FLOAT_EQ(size.x, firstText(longPlate).preferredWidth() * 1.05f + 10);
  EXPECT_FLOAT_EQ(size.y, 20);
  EXPECT_TRUE(connector->markers.empty());
  // Three plates for the numbered slope, one for the named one, none for the connector.
  EXPECT_EQ(labels().visibilityCheckers.size(), 4u);
  // Short-name plates go below everything added later; the long-name plate stays last.
  EXPECT_EQ(longPlate.siblingIndex(), canvas().childCount() - 1);
}

TEST_F(PlatesTest, ShortNamePlateShowsOnlyOnASegmentLongerThanTheThreshold) {
  const float threshold = 160 / 4.7f;  // 34.04 px at 160 dpi
  // A segment across the view at a distance; its screen length follows its width.
  const auto lengthOnScreen = [&](const Slope& s) {
    // Measures straight from the first point to the last, which for these two-point segments is
    // the whole length. It projects with the camera as it stands at the call.
    return glm::distance(screenOf(s.segments[0].points.front()), screenOf(s.segments[0].points.back()));
  };
  // 6 units wide against 60 at the same depth: the width alone puts them on different sides of the
  // threshold.
  auto shortOne = slope("S", "1", "", {{{-3, 0, 200}, {3, 0, 200}}});
  auto longOne = slope("L", "2", "", {{{-30, 0, 200}, {30, 0, 200}}});
  labels().createPistePlates({shortOne, longOne});
  // Guards the premise: should another default camera put both segments on one side of the
  // threshold, the test stops here instead of failing on the deciders with a misleading message.
  ASSERT_LT(lengthOnScreen(*shortOne), threshold);
  ASSERT_GT(lengthOnScreen(*longOne), threshold);
  EXPECT_FALSE(shortOne->markers[0]->shouldShowDecider->ShouldShow());
  EXPECT_TRUE(longOne->markers[0]->shouldShowDecider->ShouldShow());
}

TEST_F(PlatesTest, LiftMarkerNeedsMoreThan64PixelsAndTheCappingDistance) {
  // Lifts across the view 200 units ahead; find the half width that gives a screen length.
  lookFrom({0, 0.5f, 0}, {0, 0.5f, 200});
  const auto liftOfLength = [&](const std::string& id, float pixels) {
    // Pixels per world unit, taken from a span 2 units wide at the lifts' own depth and height. At
    // one depth the projection is linear across the view, so the figure holds for other widths: at
    // 4 px per unit, 64 px need a half width of 8, that is a lift from -8 to 8.
    const float perUnit = glm::distance(screenOf({-1, 0.5f, 200}), screenOf({1, 0.5f, 200})) / 2;
    const float half = pixels / perUnit / 2;
    return lift(id, "CHAIR", {-half, 0.5f, 200}, {half, 0.5f, 200});
  };
  // Exactly 64 px is still too short; the comparison is strict, and one pixel more is enough.
  auto exact = liftOfLength("64", 64);
  auto longer = liftOfLength("65", 65);
  labels().createLiftMarkers({exact, longer}, false);
  EXPECT_FALSE(exact->marker->shouldShowDecider->ShouldShow());
  EXPECT_TRUE(longer->marker->shouldShowDecider->ShouldShow());
  // distanceForCapping and LabelOnOff are reached through the concrete type. The assertion after
  // the cast stops the test before a null pointer is used.
  auto* decider = dynamic_cast<LiftShouldShowDecider*>(longer->marker->shouldShowDecider.get());
  ASSERT_NE(decider, nullptr);
  EXPECT_EQ(decider->distanceForCapping, 300);
  lookFrom({0, 0.5f, -150}, {0, 0.5f, 200});  // 350 units away
  // 350 units exceed the capping distance of 300, so the answer is no whatever the length.
  EXPECT_FALSE(decider->ShouldShow());
  // From 350 units the lift measures about 65 * 200 / 350 = 37 px, which would fail the length
  // test too. That LabelOnOff is still true shows that the distance is tested first and the length
  // is then not measured again.
  EXPECT_TRUE(decider->LabelOnOff) << "the distance limit leaves the last length result";
}

TEST_F(PlatesTest, DisabledLiftPlatesExistButNeverShow) {
  // Set before the markers are made. The lift is 200 units long, so that its length is not what
  // keeps the plate hidden.
  host_->disableLiftPlates = true;
  auto l = lift("L", "DRAG", {-100, 0, 150}, {100, 0, 150});
  labels().createLiftMarkers({l}, false);
  // The marker exists and can be looked up by the lift's id although its plate is disabled; an
  // unknown id gives null.
  ASSERT_NE(CreateTerrain::Instance->GetLiftLabelGoByID("L"), nullptr);
  EXPECT_EQ(CreateTerrain::Instance->GetLiftLabelGoByID("L"), &l->marker->sceneObject());
  EXPECT_EQ(CreateTerrain::Instance->GetLiftLabelGoByID("nope"), nullptr);
  // Runs the check directly, so that the false below is its result and not just the state of a
  // marker that no check has reached yet.
  l->marker->DoVisibilityCheck();
  EXPECT_FALSE(l->marker->isVisible);
}

TEST_F(PlatesTest, LongNamePlateTurnsAlongItsSlopeAndNeverStandsUpsideDown) {
  // Segments whose middle neighbours project 100 px apart on both axes, one each way.
  const auto through = [&](engine::Vec2 from, engine::Vec2 to, const std::string& id) {
    // Where the ray through a pixel meets the plane y = 0: from a height of 20 with a direction y
    // of -0.5 that is 20 / 0.5 = 40 along the ray. The pixel must lie below the horizon, or the
    // ray has no such point ahead of the camera.
    const auto ground = [&](engine::Vec2 p) {
      const engine::Ray ray = camera().screenPointToRay(p);
      return ray.getPoint(-ray.origin.y / ray.direction.y);
    };
    auto s = std::make_shared<Slope>();
    // No number is given, just a name, which is what earns the slope the long-name plate that
    // turns.
    s->id = id;
    s->name = "Long " + id;
    Segment segment = segmentThrough(id + "-0", {ground(from), ground((from + to) * 0.5f), ground(to)});
    s->segments.push_back(segment);
    return s;
  };
  // The same line on screen, run in opposite directions. Taken as it comes, (100, 100) has an
  // angle of 45 degrees and (-100, -100) one of -135; the second has to be turned by half a
  // circle, so both plates end at 45.
  auto up = through({500, 300}, {600, 400}, "up");
  auto down = through({600, 400}, {500, 300}, "down");
  labels().createPistePlates({up, down});
  // The settling step places the plates, so their rotation is read only after it.
  labels().settleCam = 1;
  step();
  for (const auto& s : {up, down}) {
    SCOPED_TRACE(s->id);
    const engine::SceneObject& plate = s->markers[0]->sceneObject();
    const Vec3 euler = engine::toEuler(plate.transform().rotation());
    EXPECT_NEAR(euler.z, 45, 0.5);
    // The plate's own x axis in screen terms: at 45 degrees its x is about 0.71, at -135 it would
    // be -0.71. This also catches a plate turned over about another axis, which the z angle alone
    // could miss.
    const Vec3 along = plate.transform().rotation() * Vec3(1, 0, 0);
    EXPECT_GT(along.x, 0) << "the text reads left to right";
  }
}

TEST_F(PlatesTest, LiftTypesPickTheirIconsAndHybridsTheirTemplate) {
  // The manager is given plain pointers to these locals, so they must outlive its use of them, and
  // they are set before any marker is made.
  engine::Sprite drag, chair, gondola, zip, train, high, material;
  MarkerManager& m = labels();
  m.dragLiftIcon = &drag, m.chairLiftIcon = &chair, m.gondolaIcon = &gondola, m.zipIcon = &zip;
  m.trainIcon = &train, m.highGondolaIcon = &high, m.materialIcon = &material;
  // Types are matched by their exact text: "chair" in lower case and the empty type fall back to
  // the gondola just as "UNKNOWN" does. "HYBRID" gets the gondola here too; what sets it apart is
  // the template its marker is made from.
  const std::pair<const char*, const engine::Sprite*> table[] = {
      {"DRAG", &drag}, {"CHAIR", &chair}, {"ZIP", &zip}, {"TRAIN", &train}, {"HIGHGONDOLA", &high},
      {"MATERIAL", &material}, {"GONDOLA", &gondola}, {"HYBRID", &gondola}, {"UNKNOWN", &gondola},
      {"chair", &gondola}, {"", &gondola}};
  for (const auto& [type, sprite] : table) EXPECT_EQ(m.GetSpriteForLift(type), sprite) << type;

  auto hybrid = lift("H", "HYBRID", {-50, 0, 150}, {50, 0, 150});
  auto plain = lift("G", "GONDOLA", {-50, 0, 180}, {50, 0, 180});
  m.createLiftMarkers({hybrid, plain}, false);
  EXPECT_EQ(hybrid->marker->sceneObject().name(), "LiftHybridMarker");
  EXPECT_EQ(plain->marker->sceneObject().name(), "LiftMarker");
  EXPECT_NE(hybrid->marker->sceneObject().getComponent<HybridLift>(), nullptr);
  const auto images = plain->marker->sceneObject().getComponentsInChildren<engine::Image>();
  // The type icon is the third image in the marker's hierarchy, so a template with its images in
  // another order breaks this index.
  ASSERT_GE(images.size(), 3u);
  EXPECT_EQ(images[2]->sprite()->texture, gondola.texture);
  EXPECT_EQ(m.visibilityCheckersLifts.size(), 2u);
  // The set goes from two to one, not to three: createLiftMarkers starts the set afresh instead of
  // adding to it.
  m.createLiftMarkers({plain}, false);
  EXPECT_EQ(m.visibilityCheckersLifts.size(), 1u) << "a new build replaces the lift set";
}

TEST_F(PlatesTest, HybridLiftAlternatesEvery087SecondsStartingWithItsFirstIcon) {
  auto hybrid = lift("H", "HYBRID", {-100, 0, 150}, {100, 0, 150});
  labels().createLiftMarkers({hybrid}, false);
  auto* alternate = hybrid->marker->sceneObject().getComponent<HybridLift>();
  engine::Sprite first, second;
  first.name = "one", second.name = "two";
  alternate->icon1 = &first;
  alternate->icon2 = &second;
  // Stop, reset, start: the restart picks up the icons set above, and OnOff at false makes icon1
  // the first one shown.
  alternate->StopHybridIconAnim();
  alternate->OnOff = false;
  alternate->StartHybridIconAnim();
  const auto shownName = [&] { return alternate->iconGO->getComponent<engine::Image>()->sprite()->name; };
  // Read with no step in between: the start itself puts up the first icon instead of waiting for a
  // frame.
  EXPECT_EQ(shownName(), "one");
  stepSeconds(0.8);
  // Visibility checks switch the graphics off and on; the alternation goes on.
  hybrid->marker->DoVisibilityCheck();
  EXPECT_EQ(shownName(), "one");
  // 0.9 s since the start, past the first change at 0.87. The next wait ends at 1.77 s, past the
  // second change at 1.74 and short of the third at 2.61.
  stepSeconds(0.1);
  EXPECT_EQ(shownName(), "two");
  stepSeconds(0.87);
  EXPECT_EQ(shownName(), "one");
  alternate->StopHybridIconAnim();
  stepSeconds(2);
  EXPECT_EQ(shownName(), "one");
}

class LiftStatesTest : public LabelTest {
 protected:
  // The lifts a and b are initialised where they are declared, after the LabelTest base and before
  // this body runs, so they exist by now.
  LiftStatesTest() {
    labels().createLiftMarkers({a, b}, false);
  }
  LiftState& stateOf(const Lift& l) const { return *l.marker->sceneObject().getComponent<LiftState>(); }
  // Reads the colour of the image that is drawn, so it also proves that a state has reached the
  // scene and not just the component's fields.
  engine::Color dotColour(const Lift& l) const {
    return stateOf(l).myStateGO->getComponent<engine::Image>()->color();
  }

  std::shared_ptr<Lift> a = lift("A", "CHAIR", {-100, 0, 150}, {100, 0, 150});
  std::shared_ptr<Lift> b = lift("B", "DRAG", {-100, 0, 200}, {100, 0, 200});
};

TEST_F(LiftStatesTest, EachMessageIsTheWholePicture) {
  // "X" matches no marker: it is passed over without an error and is not listed in LiftWithStates.
  labels().SetLiftStates(R"({"states":[{"id":"A","state":"OPEN"},{"id":"B","state":"CLOSED"},{"id":"X","state":"OPEN"}]})");
  EXPECT_EQ(dotColour(*a), (engine::Color{0, 0.5f, 0, 1}));
  EXPECT_EQ(dotColour(*b), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(labels().LiftWithStates, (std::vector<std::string>{"A", "B"}));

  // B is missing from this message and so loses its state: a message replaces the earlier ones, it
  // is not merged into them.
  labels().SetLiftStates(R"({"states":[{"id":"A","state":"PREPARING"}]})");
  EXPECT_EQ(dotColour(*a), (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(stateOf(*a).GetLiftStateColor(), (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_FALSE(stateOf(*b).StateOn);
  EXPECT_EQ(labels().LiftWithStates, (std::vector<std::string>{"A"}));

  // State names are case-sensitive. "open" is unknown, so A, orange until now, has its state
  // switched off and emptied, and its colour goes back to white.
  labels().SetLiftStates(R"({"states":[{"id":"A","state":"open"}]})");
  EXPECT_FALSE(stateOf(*a).StateOn);
  EXPECT_EQ(stateOf(*a).currState, "");
  EXPECT_EQ(stateOf(*a).GetLiftStateColor(), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(labels().LiftWithStates, (std::vector<std::string>{"A"})) << "an unknown state keeps the id listed";

  // An empty list is a valid message and clears everything, unlike the empty text in the next
  // test, which changes nothing.
  labels().SetLiftStates(R"({"states":[]})");
  EXPECT_TRUE(labels().LiftWithStates.empty());
}

TEST_F(LiftStatesTest, TextThatIsNotJsonThrowsOtherTextsChangeNothing) {
  // Sets the state that the three bad texts below must leave as it is.
  labels().SetLiftStates(R"({"states":[{"id":"A","state":"OPEN"}]})");
  EXPECT_THROW(labels().SetLiftStates("states: A open"), engine::JsonError);
  // An empty text is ignored without a throw, and so is valid JSON whose "states" is not a list.
  labels().SetLiftStates("");
  labels().SetLiftStates(R"({"states":"all open"})");
  // Checked once after all three, so this also covers the call that threw: it had changed nothing
  // before it failed.
  EXPECT_TRUE(stateOf(*a).StateOn);
  EXPECT_EQ(labels().LiftWithStates, (std::vector<std::string>{"A"}));
}

TEST_F(LiftStatesTest, HubDropsStatesWhileLoadingAndDiscardsAStoredTextThatIsNotJson) {
  CreateTerrain& hub = *CreateTerrain::Instance;
  hub.SetLoading(true);
  // Valid text for a known lift, so loading is the one reason why the marker does not take it.
  hub.SetLiftStates(R"({"states":[{"id":"A","state":"OPEN"}]})");
  EXPECT_FALSE(stateOf(*a).StateOn);
  hub.SetLoading(false);

  // A static member: the text belongs to no single hub and stays there until something overwrites
  // or clears it.
  AppCommunication::Lift_States_Msg = R"({"states":[{"id":"B","state":"CLOSED"}]})";
  hub.SetStoredLiftStates();
  EXPECT_TRUE(stateOf(*b).StateOn);

  AppCommunication::Lift_States_Msg = "<html>";
  // The text is cleared even though the call ends in an exception; otherwise each later load would
  // throw again. The second call then finds an empty text and passes.
  EXPECT_THROW(hub.SetStoredLiftStates(), engine::JsonError);
  EXPECT_EQ(AppCommunication::Lift_States_Msg, "") << "the next load does not meet the same text";
  EXPECT_NO_THROW(hub.SetStoredLiftStates());
}

// The canvas scale rule: label widths are canvas units, screen lengths pixels.
class DenseScreenTest : public LabelTest {
 protected:
  // The argument is the screen's dpi, which sets the canvas scale: 460 / 160 = 2.875 pixels per
  // canvas unit.
  DenseScreenTest() : LabelTest(460) {}
};

TEST_F(DenseScreenTest, ThresholdsCompareInPixelsAt460Dpi) {
  EXPECT_FLOAT_EQ(canvasScale(), 460.0f / 160);
  lookFrom({0, 0.5f, 0}, {0, 0.5f, 200});
  // Measured once for all the lengths below, so the camera must not move again in this test.
  const float perUnit = glm::distance(screenOf({-1, 0.5f, 200}), screenOf({1, 0.5f, 200})) / 2;
  const auto across = [&](const std::string& id, float pixels) {
    const float half = pixels / perUnit / 2;
    return lift(id, "CHAIR", {-half, 0.5f, 200}, {half, 0.5f, 200});
  };
  // A 64-unit marker is 184 px wide here.
  auto narrow = across("narrow", 64 * canvasScale() - 1);
  // 183 and 185 px around the limit of 184. A limit left in canvas units would be 64 px and let
  // both through.
  auto wide = across("wide", 64 * canvasScale() + 1);
  labels().createLiftMarkers({narrow, wide}, false);
  EXPECT_FALSE(narrow->marker->shouldShowDecider->ShouldShow());
  EXPECT_TRUE(wide->marker->shouldShowDecider->ShouldShow());

  // The short-name threshold is dpi / 4.7 pixels: 97.9 at 460 dpi.
  auto below = slope("below", "1", "", {{{-0.5f * 96 / perUnit, 0.5f, 200}, {0.5f * 96 / perUnit, 0.5f, 200}}});
  // 96 and 100 px lie on either side of 460 / 4.7 = 97.9. With the 34 px of a 160 dpi screen both
  // would show.
  auto above = slope("above", "2", "", {{{-0.5f * 100 / perUnit, 0.5f, 200}, {0.5f * 100 / perUnit, 0.5f, 200}}});
  labels().createPistePlates({below, above});
  EXPECT_FALSE(below->markers[0]->shouldShowDecider->ShouldShow());
  EXPECT_TRUE(above->markers[0]->shouldShowDecider->ShouldShow());

  // A long name fits when 70 % of its segment is longer than its width in pixels.
  auto named = slope("named", "", "Pic", {{{-1, 0.5f, 200}, {1, 0.5f, 200}}});
  // The segment's first length does not matter: the label's width is known only once the plate is
  // made, and the lengths to test are worked out from it.
  labels().createPistePlates({named});
  auto* decider = dynamic_cast<SlopeNameShouldShowDecider*>(named->markers[0]->shouldShowDecider.get());
  ASSERT_NE(decider, nullptr);
  // The rule solved for the segment's length: a label 40 units wide takes 115 px here and needs
  // 115 / 0.7 = 164.3 px. Two pixels less give 113.6 px of room, two more give 116.4.
  const float needed = decider->labelWidth * canvasScale() / 0.7f;
  for (const auto& [pixels, fits] : {std::pair{needed - 2, false}, std::pair{needed + 2, true}}) {
    const float half = pixels / perUnit / 2;
    // Changes the segment under the finished plate. This works because the decider measures the
    // slope's current points at each call and keeps no length from when it was made.
    named->segments[0].points = straight({-half, 0.5f, 200}, {half, 0.5f, 200});
    EXPECT_EQ(decider->ShouldShow(), fits) << pixels << " px";
  }
}

}  // namespace
}  // namespace skimap::testing
