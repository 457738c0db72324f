// The host's commands and messages in the map scene: the jumps to lifts and entry points with
// their flights and highlights, the entry-point highlight of the lift popup, what every command
// ends first, the lift states messages around a load, and flights that interrupt each other.
#include "camera/MyCameraController.h"
#include "engine/core/Camera.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/Material.h"
#include "labels/LiftState.h"
#include "tests/map_camera/MapWithLiftsFixture.h"

#include <string>

namespace skimap::testing {
namespace {

using engine::Vec3;

// The two lifts get different states, so a test that reads both markers also notices states
// landing on the wrong lift.
constexpr const char* kOpen = R"({"states":[{"id":"lift-e","state":"OPEN"},{"id":"lift-free","state":"CLOSED"}]})";

class CommandsTest : public MapWithLiftsTest {
 protected:
  engine::Transform& camera() const { return engine_.mainCamera()->transform(); }
  const EntryPointRo& entryPoint() const { return hub().area->entrypoints.at(0); }
  /// The entry point's view: its start position at the start height, looking at its lift's middle.
  Vec3 entryPointViewPosition() const {
    const LatLonRo at = entryPoint().cameraStartPosition;
    // The map vector is taken at the starting camera height, so the expected view does not depend
    // on the ground below the entry point.
    return hub().GetMapVectorFromLatLon(at.lat, at.lon, hub().startingCameraHeight);
  }
  // The dot product of two unit vectors is the cosine of the angle between them, so 0.9999 allows
  // about 0.8 degrees of error. The point must not coincide with the camera, as no direction could
  // then be normalised.
  bool looksAt(const Vec3& point) const {
    return glm::dot(camera().forward(), glm::normalize(point - camera().position())) > 0.9999f;
  }
  // Null when the hub has no marker for the lift, so tests assert on the result before reading its
  // fields.
  LiftState* liftState(const std::string& liftId) const {
    engine::SceneObject* marker = hub().GetLiftLabelGoByID(liftId);
    return marker ? marker->getComponent<LiftState>() : nullptr;
  }
  // Returns at once when no flight is running. It therefore does not prove that one started; the
  // pose checks after it do.
  void flyToTheEnd() {
    while (MyCameraController::zoomCoroutine.running()) step();
  }
};

TEST_F(CommandsTest, JumpToLiftWithAnEntryPointFliesToItsViewLookingAtTheLiftAndBlinksElevenPhases) {
  // The pose is later compared without a tolerance, which holds because a flight begins with its
  // exact start pose.
  const Vec3 before = camera().position();
  const engine::Quat turnedBefore = camera().rotation();
  jumpTo("jumpToLift", kLift);
  // Reading the pose that looks at the lift leaves the camera where it was.
  EXPECT_EQ(camera().position(), before);
  EXPECT_EQ(camera().rotation(), turnedBefore);
  EXPECT_EQ(highlighting().lastHL, kLift);
  // Four phases more than a lift without an entry point gets; the next test expects the plain
  // count.
  EXPECT_FLOAT_EQ(highlighting().currHighlightFlashCount, highlighting().highlightFlashCount + 4);
  EXPECT_FLOAT_EQ(MyCameraController::Instance->flyDuration, MyCameraController::flyDurationEntryP);
  flyToTheEnd();
  EXPECT_LT(glm::distance(camera().position(), entryPointViewPosition()), 1e-3f);
  EXPECT_TRUE(looksAt(highlighting().getLiftCenter(kLift)));
  // Eleven phases of half a second last 5.5 s, so 6 s are enough even when counted from the end of
  // the flight.
  stepSeconds(6);
  EXPECT_EQ(highlighting().lastHL, "") << "eleven half-second phases, then the highlight ends";
}

TEST_F(CommandsTest, JumpToLiftWithoutAnEntryPointZoomsToTheLiftItself) {
  jumpTo("jumpToLift", kFreeLift);
  EXPECT_EQ(highlighting().lastHL, kFreeLift);
  EXPECT_FLOAT_EQ(highlighting().currHighlightFlashCount, highlighting().highlightFlashCount);
  EXPECT_FLOAT_EQ(MyCameraController::Instance->flyDuration, MyCameraController::flyDurationNormal);
  flyToTheEnd();
  EXPECT_TRUE(looksAt(highlighting().getLiftCenter(kFreeLift)));
  // Rules out that the flight fell back to the view of the area's first entry point, which serves
  // the other lift.
  EXPECT_GT(glm::distance(camera().position(), entryPointViewPosition()), 1.0f);
}

TEST_F(CommandsTest, JumpToEntryPointWithALiftWithoutALineKeepsTheEntryPointsBearing) {
  // Edits the loaded area in place: the entry point is still found by its id, but its lift leads
  // nowhere.
  hub().area->entrypoints.at(0).liftId = "no-such-lift";
  jumpTo("jumpToEntryPoint", "e");
  EXPECT_EQ(highlighting().lastHL, "") << "an unknown lift does not blink";
  flyToTheEnd();
  EXPECT_LT(glm::distance(camera().position(), entryPointViewPosition()), 1e-3f);
  const engine::Quat expected = CreateTerrain::StartViewRotation(entryPoint().cameraBearing);
  // A quaternion and its negative describe the same rotation, hence the absolute value. The dot
  // product is the cosine of half the angle between them, so 0.99999 allows about half a degree.
  EXPECT_GT(std::abs(glm::dot(camera().rotation(), expected)), 0.99999f);
}

TEST_F(CommandsTest, UnknownIdsAndMissingDataMoveNothingAndLightNothing) {
  const Vec3 before = camera().position();
  for (const char* command : {"jumpToLift", "jumpToEntryPoint", "jumpToSlope", "jumpToFriend", "jumpToPoi"}) {
    jumpTo(command, "nothing-of-that-id");
    // The same command once more, now with no id field at all, for example
    // {"command":"jumpToLift"}.
    message("MsgFromApp_JumpTo", std::string(R"({"command":")") + command + "\"}");
  }
  hub().HiliteEntryPointForLift("nothing-of-that-id");
  // A flight shows its start pose first, so a wrongly started one would only be visible in the
  // position after some frames.
  stepSeconds(0.5);
  EXPECT_EQ(camera().position(), before);
  EXPECT_EQ(highlighting().lastHL, "");
  EXPECT_FALSE(MyCameraController::zoomCoroutine.running());
}

TEST_F(CommandsTest, EveryCommandEndsTheCurrentHighlightEvenTheEmptyOneAndPause) {
  // The order matters: "resume" has to follow "pause" for the camera to be found after the loop.
  // Each pass lights the slope anew, so every text has a highlight of its own to end.
  for (const char* text : {"{}", R"({"command":"pause"})", R"({"command":"resume"})", R"({"command":"jumpToMoon"})"}) {
    jumpTo("jumpToSlope", kSlope);
    ASSERT_EQ(highlighting().lastHL, kSlope);
    message("MsgFromApp_JumpTo", text);
    EXPECT_EQ(highlighting().lastHL, "") << text;
  }
  EXPECT_TRUE(engine_.findWithTag("MainCamera")) << "resumed";
}

TEST_F(CommandsTest, TheLiftPopupsEntryPointHighlightShowsThePatchOfTheLiftsEntryPoint) {
  engine::SceneObject* patch = object("EntryPointAreas/e");
  ASSERT_NE(patch, nullptr);
  // The unserved lift comes first, while the patch is still hidden; after the other call a visible
  // patch would prove nothing.
  hub().HiliteEntryPointForLift(kFreeLift);
  EXPECT_FALSE(patch->activeSelf()) << "a lift no entry point serves has no patch";
  hub().HiliteEntryPointForLift(kLift);
  EXPECT_TRUE(patch->activeSelf());
  EXPECT_FLOAT_EQ(patch->getComponent<engine::MeshRenderer>()->material->color().a, 1);
  // Any command ends the highlight, and this one starts no flight or new highlight that could blur
  // the result.
  jumpTo("resume", "");
  EXPECT_FALSE(patch->activeSelf());
}

TEST_F(CommandsTest, TheEntryPointRadiusIsTheHostsMetresInWorldUnits) {
  host_->entryPointRadius = 45;
  EXPECT_FLOAT_EQ(hub().GetEntryPointHLRadius(), 45 * hub().GetOneHeightMeter());
}

TEST_F(CommandsTest, ANewFlightStopsTheRunningOneAndStartsFromWhereTheCameraIs) {
  jumpTo("jumpToLift", kLift);
  // Long enough to leave the start, short enough that the flight to the lift is still under way
  // when the next command arrives.
  stepSeconds(0.5);
  const Vec3 between = camera().position();
  jumpTo("jumpToSlope", kSlope);
  EXPECT_EQ(MyCameraController::flyingFromPoint, between);
  EXPECT_EQ(highlighting().lastHL, kSlope);
  flyToTheEnd();
  // Had the first flight gone on, the camera would have ended at the entry point's view.
  EXPECT_GT(glm::distance(camera().position(), entryPointViewPosition()), 1.0f);
}

// ---- lift states messages ------------------------------------------------------------------

TEST_F(CommandsTest, LiftStatesPushedDuringALoadAppearWhenItEnds) {
  // The load has to begin before the message, so that the states can only be stored and not shown
  // yet.
  hub().LoadingStarted();
  message("MsgFromApp_Lift_States", kOpen);
  EXPECT_EQ(AppCommunication::Get_StoredLiftStatesMsg(), kOpen);
  EXPECT_TRUE(labels().LiftWithStates.empty()) << "not shown during the load";
  hub().nextFrameSlopeAndLiftUpdate();
  // The argument counts frames here, unlike the seconds that the camera fixture's step takes.
  step(5);  // behind the loading screen the build ends in the fifth frame
  ASSERT_FALSE(hub().IsLoadingInProgress());
  ASSERT_NE(liftState(kLift), nullptr);
  EXPECT_TRUE(liftState(kLift)->StateOn);
  EXPECT_EQ(liftState(kLift)->currState, "OPEN");
  EXPECT_EQ(liftState(kFreeLift)->currState, "CLOSED");
}

TEST_F(CommandsTest, AnEmptyObjectClearsTheStoredStatesButAnEmptyListSwitchesTheShownOnesOff) {
  message("MsgFromApp_Lift_States", kOpen);
  ASSERT_NE(liftState(kLift), nullptr);
  ASSERT_TRUE(liftState(kLift)->StateOn);
  // Without a states list only the stored text is emptied; the markers are not touched.
  message("MsgFromApp_Lift_States", "{}");
  EXPECT_EQ(AppCommunication::Get_StoredLiftStatesMsg(), "");
  EXPECT_TRUE(liftState(kLift)->StateOn) << "the shown states stay";
  // A list that is present but empty is applied, and lifts missing from it are switched off.
  message("MsgFromApp_Lift_States", R"({"states":[]})");
  EXPECT_FALSE(liftState(kLift)->StateOn);
  EXPECT_FALSE(liftState(kFreeLift)->StateOn);
}

}  // namespace
}  // namespace skimap::testing
