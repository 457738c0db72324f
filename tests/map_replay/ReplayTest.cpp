// The trail replay on the map: which trail points it keeps, the camera's pull-back, the intro
// and the walk on the wall clock, the ends by the stop control, by the end of the trail and by
// a focus change, and what the map does while a replay runs.
#include "tests/map_people/PeopleFixture.h"

#include "camera/Compass.h"
#include "camera/MyCameraController.h"
#include "engine/lines/Line.h"
#include "replay/Replay.h"
#include "replay/ReplayBar.h"

#include <cmath>

namespace skimap::testing {
namespace {

// Plays back one person's recent trail and checks the outcome after simulated time has passed. The
// fixture feeds the trail in as a friends JSON text, selects the person's plate and presses its
// replay control; tests then step the clock and read the shared replay, its bar, the plate and the
// camera. Trails are listed newest first, so playback runs from the highest index down to 0. The
// camera has to be placed before the replay starts, because the pull-back distance is already
// fixed when the start returns.
class ReplayTest : public PeopleTest {
 protected:
  void SetUp() override { startMap(); }

  /// A friends text of Anna at the newest of her trail points.
  std::string annaWithTrail(const std::vector<TrailLocationRo>& trail) const {
    FriendLocationsRo record;
    // One branch makes a new value, so the conditional copies front() too; the const reference
    // keeps that temporary alive until the function returns. An empty trail still gives Anna a
    // position.
    const TrailLocationRo& newest = trail.empty() ? TrailLocationRo{47.39f, 10.86f, 10, now()} : trail.front();
    record.locations.push_back({"Anna", newest.lat, newest.lon, std::to_string(now()), 10, trail});
    return engine::recordToJson(record);
  }
  /// Points along a short line near the area's middle, newest first, one second apart.
  std::vector<TrailLocationRo> walk(int points, float step = 0.0004f) const {
    std::vector<TrailLocationRo> trail;
    // The accuracy grows with the index, 5 for the newest point and 11 for the seventh, so a ring
    // width can be told apart from that of a neighbouring point.
    for (int i = 0; i < points; ++i)
      trail.push_back({47.39f + step * static_cast<float>(i), 10.86f + step * static_cast<float>(i), 5.0f + i,
                       now() - i * 1000});
    return trail;
  }
  /// Shows Anna with a trail, selects her and presses the replay button.
  void startReplay(const std::vector<TrailLocationRo>& trail) {
    people().SetFriendsLocationsWithJSON(annaWithTrail(trail));
    step();
    people().SelectFriendByPlate(friendPlateObject("Anna"));
    stepSeconds(0.2);
    // Nothing is asserted about the outcome here, because some tests pass trails that must not
    // start a replay.
    friendPlate("Anna")->ReplayClick();
  }
  Replay& replay() const { return *Replay::Instance; }
  ReplayBar& bar() const { return *replay().replayBar; }
  engine::Transform& camera() const { return engine_.mainCamera()->transform(); }
  engine::Vec3 platePosition() const { return friendPlateObject("Anna")->transform().position(); }
  float ringWidth() const {
    return friendPlate("Anna")->accuracyRing()->getComponent<engine::RectTransform>()->size().x;
  }
  float lastSeenScaleY() const { return friendPlate("Anna")->friendLastSeen->transform().localScale().y; }
  engine::Vec3 barPosition() const { return bar().sceneObject().getComponent<engine::RectTransform>()->anchoredPosition3D(); }
  /// Puts the camera close above the trail's middle, looking down steeply.
  void closeUpCamera() {
    // This is the fourth point of walk(7) at the default step: 47.39 + 3 x 0.0004 = 47.3912, and
    // likewise 10.8612.
    const engine::Vec3 middle = hub().GetWorldPosFromLatLon(47.3912f, 10.8612f, 0);
    camera().setPosition(middle + engine::Vec3{-2, 4, 0});
    // The view direction is worked out from the current position, so the camera must be moved
    // before it is turned.
    camera().lookAt(middle);
    step();
  }
};

TEST_F(ReplayTest, SevenKeptPointsOverSixSecondsWalkSixOneSecondSegments) {
  closeUpCamera();
  startReplay(walk(7));
  ASSERT_TRUE(replay().Replay_OnOff);
  EXPECT_FLOAT_EQ(replay().AnimDuration, 6000) << "the host's six seconds";
  // Seven points have six gaps, and 6000 ms over six gaps gives each segment one second.
  EXPECT_EQ(replay().movementsCnt, 6);
  EXPECT_EQ(bar().stripeGOs.size(), 6u);
  EXPECT_EQ(replay().ScreenPositions.size(), 7u);
  EXPECT_TRUE(replay().IsGOanimating(friendPlateObject("Anna")));

  // The intro lasts one second; the extra 0.02 s carries the replay just into the walk, which the
  // tolerances below allow for.
  stepSeconds(1.02);  // the intro
  EXPECT_EQ(replay().AnimStep, 1);
  const engine::Vec2 oldest = replay().ScreenPositions[6];
  EXPECT_NEAR(platePosition().x, oldest.x, 1.5f) << "the plate went back to the oldest point";
  EXPECT_NEAR(platePosition().y, oldest.y, 1.5f);
  EXPECT_NEAR(ringWidth(), replay().AccuracyRadius[6], 0.5f);

  // 2.5 s into the walk: half-way through the third segment, from point 4 to point 3.
  engine::SceneObject& pointer = *bar().PlayPointer;
  stepSeconds(2.5);
  // Segments 6 to 5 and 5 to 4 are finished after two seconds, so the remaining half second is
  // half of 4 to 3. The tolerance of 5% of the segment plus one covers the 0.02 s overshoot.
  const engine::Vec2 expected = (replay().ScreenPositions[4] + replay().ScreenPositions[3]) * 0.5f;
  EXPECT_NEAR(platePosition().x, expected.x, 0.05f * std::abs(replay().ScreenPositions[4].x - replay().ScreenPositions[3].x) + 1);
  EXPECT_NEAR(platePosition().y, expected.y, 0.05f * std::abs(replay().ScreenPositions[4].y - replay().ScreenPositions[3].y) + 1);
  const float pointerX = pointer.getComponent<engine::RectTransform>()->anchoredPosition3D().x - bar().origPointerPos.x;
  // Two and a half stripes have been passed, and with them the two gaps that follow the finished
  // stripes.
  EXPECT_NEAR(pointerX, 2.5f * bar().oneW + 2 * bar().distance, 0.05f * bar().oneW);

  // In total 1.02 + 2.5 + 3.6 = 7.12 s, just beyond the one second of intro and six of walk.
  stepSeconds(3.6);
  EXPECT_FALSE(replay().Replay_OnOff) << "the end of the trail ends the replay";
  EXPECT_NEAR(platePosition().x, replay().ScreenPositions[0].x, 1);
  EXPECT_NEAR(platePosition().y, replay().ScreenPositions[0].y, 1);
}

TEST_F(ReplayTest, OnlyKeptPointsCountAndTwoGiveOneSegmentOverTheWholeWalk) {
  closeUpCamera();
  std::vector<TrailLocationRo> trail = walk(2);
  trail.insert(trail.begin() + 1, {46.0f, 9.0f, 5, now() - 500});              // outside the area
  trail.push_back({47.392f, 10.862f, 5, now() - static_cast<std::int64_t>(3.6e6)});  // an hour old
  trail.push_back({47.392f, 10.862f, -3, now() - 1500});                        // negative accuracy, kept
  trail.push_back(trail.front());                                               // a duplicate, kept
  startReplay(trail);
  ASSERT_TRUE(replay().Replay_OnOff);
  // Six points went in: two from walk, one outside the area, one too old, one with negative
  // accuracy and one duplicate. Dropping the second pair leaves four, hence three segments.
  EXPECT_EQ(replay().usedTrailData.size(), 4u);
  EXPECT_EQ(replay().movementsCnt, 3);
  for (float r : replay().AccuracyRadius) EXPECT_GE(r, 0) << "no turned-out ring";
  // Ends the first replay so that the next one starts from rest with its own stripes.
  replay().FastStopReplay();

  startReplay(walk(2));
  ASSERT_TRUE(replay().Replay_OnOff);
  EXPECT_EQ(replay().movementsCnt, 1);
  EXPECT_EQ(bar().stripeGOs.size(), 1u);
  // Past the intro, three of the six seconds are half of the only segment, so the fade should
  // stand at half its final strength.
  stepSeconds(1.02 + 3);
  ASSERT_NE(replay().grayedFriendGO.get(), nullptr);
  const float halfWay = replay().grayedFriendGO->child(0).getComponent<engine::Image>()->color().a;
  EXPECT_NEAR(halfWay, 0.5f * replay().grayTransparency, 0.03f) << "the grey copy fades over the one segment";
}

TEST_F(ReplayTest, ATrailWithoutTwoUsablePointsStartsNothing) {
  const std::int64_t old = now() - static_cast<std::int64_t>(3.6e6);
  // The three trails leave zero, one and one usable points, each short of the two that a segment
  // needs.
  for (const std::vector<TrailLocationRo>& trail : std::vector<std::vector<TrailLocationRo>>{
           {{47.39f, 10.86f, 5, old}, {47.391f, 10.861f, 5, old - 1000}},   // all too old
           {{47.39f, 10.86f, 5, now()}, {46.0f, 9.0f, 5, now() - 1000}},    // one outside the area
           {{47.39f, 10.86f, 5, now()}}}) {                                  // a single point
    startReplay(trail);
    EXPECT_FALSE(replay().Replay_OnOff);
    EXPECT_EQ(replay().grayedFriendGO.get(), nullptr);
    EXPECT_FALSE(replay().disableAllGO->activeSelf());
    EXPECT_TRUE(bar().stripeGOs.empty());
  }
}

TEST_F(ReplayTest, AllPointsOnScreenLeaveTheCameraStill) {
  closeUpCamera();
  // Backing away along the view direction keeps the trail in the middle of the picture while more
  // of its surroundings come into view.
  camera().setPosition(camera().position() - 40.0f * camera().forward());  // well back
  step();
  const engine::Vec3 before = camera().position();
  startReplay(walk(4));
  ASSERT_TRUE(replay().Replay_OnOff);
  EXPECT_EQ(replay().MovedCameraDistance, 0);
  EXPECT_FALSE(replay().doCameraMovement);
  stepSeconds(1.5);
  // Exact equality is intended: a camera that nobody moves keeps its position bit for bit.
  EXPECT_EQ(camera().position(), before);
}

TEST_F(ReplayTest, AReplayStartedDuringAFlightStopsTheFlight) {
  for (const bool friendFlight : {true, false}) {
    SCOPED_TRACE(friendFlight ? "flight to a person" : "camera flight");
    closeUpCamera();
    people().SetFriendsLocationsWithJSON(annaWithTrail(walk(4)));
    step();
    people().SelectFriendByPlate(friendPlateObject("Anna"));
    stepSeconds(0.2);
    if (friendFlight) {
      people().zoomToFriend("Anna");
    } else {
      MyCameraController::Instance->FlyToCameraPoint(hub().GetMapCenterPoint(40), camera().rotation(), 3);
    }
    stepSeconds(0.3);
    friendPlate("Anna")->ReplayClick();
    ASSERT_TRUE(replay().Replay_OnOff);
    // Taken after the click, so a flight that went on turning the camera would show up as a
    // difference below.
    const engine::Quat rotation = camera().rotation();
    stepSeconds(1.2);  // past the intro, in which only the replay moves the camera
    EXPECT_LT(glm::distance(camera().position(), replay().CameraTargetP), 1e-3f);
    EXPECT_EQ(camera().rotation(), rotation);
    replay().FastStopReplay();
    step();
  }
}

TEST_F(ReplayTest, OffScreenPointsPullTheCameraBackAlongItsViewAndTheSearchEndsNear500) {
  closeUpCamera();
  const engine::Vec3 start = camera().position();
  const engine::Vec3 forward = camera().forward();
  // Twenty times the default step: the trail now spans 0.048 degrees each way instead of 0.0024.
  startReplay(walk(7, 0.008f));  // longer than the close view shows
  ASSERT_TRUE(replay().Replay_OnOff);
  EXPECT_GT(replay().MovedCameraDistance, 0);
  EXPECT_LT(replay().MovedCameraDistance, 500);
  EXPECT_EQ(camera().position(), start) << "the camera backs away during the intro";
  stepSeconds(1.05);
  const engine::Vec3 target = start - static_cast<float>(replay().MovedCameraDistance) * forward;
  EXPECT_LT(glm::distance(camera().position(), target), 1e-3f);
  // For unit vectors the cross product's length is the sine of the angle between them, so near
  // zero means the same line of sight.
  EXPECT_LT(glm::length(glm::cross(camera().forward(), forward)), 1e-5f) << "its direction never changes";
  replay().FastStopReplay();

  // Seen from far beyond the terrain, looking away from it, the trail lies behind the camera
  // even 500 units back: the search runs up to near 500.
  const engine::Vec3 middle = hub().GetWorldPosFromLatLon(47.3912f, 10.8612f, 0);
  camera().setPosition(middle + engine::Vec3{0, 600, 600});
  // The view points up and away at 45 degrees. Backing off 500 units takes about 354 from both
  // height and z, leaving the camera still some 246 above and beyond the trail's middle.
  camera().lookAt(middle + engine::Vec3{0, 1200, 1200});
  step();
  startReplay(walk(3));
  // A search that never brings the points into view still lets the replay start.
  ASSERT_TRUE(replay().Replay_OnOff);
  EXPECT_GE(replay().MovedCameraDistance, 490);
  EXPECT_LE(replay().MovedCameraDistance, 500);
}

TEST_F(ReplayTest, WhileRunningTheMapStepsAside) {
  closeUpCamera();
  startReplay(walk(5, 0.004f));
  ASSERT_TRUE(replay().Replay_OnOff);
  EXPECT_TRUE(replay().disableAllGO->activeSelf());
  EXPECT_EQ(Compass::Instance->transform().localScale(), engine::Vec3{0});
  EXPECT_FALSE(MyCameraController::Instance->GetEnabled());
  ASSERT_NE(replay().trailLine.get(), nullptr);
  EXPECT_GT(replay().trailLine->pointCount(), 5) << "the drawn trail follows the ground between the points";
  EXPECT_EQ(replay().trailLine->color(), friendPlate("Anna")->ringColor);

  const int polls = host_->calls("GetFriendsLocationJson");
  // Four seconds cover the intro and three seconds of the walk, so the replay is still running
  // when the calls are counted.
  stepSeconds(4);
  EXPECT_EQ(host_->calls("GetFriendsLocationJson"), polls) << "the friends poll skips";

  // A camera move would re-anchor the plates; the replayed one is left alone.
  const engine::Vec3 plate = platePosition();
  people().UpdateFriendPointersPositions();
  EXPECT_EQ(platePosition(), plate);
}

TEST_F(ReplayTest, TheStopControlEndsWithTheBarLeavingAndThePlateGrowingBack) {
  closeUpCamera();
  startReplay(walk(5));
  stepSeconds(2);
  const int polls = host_->calls("GetFriendsLocationJson");
  ASSERT_TRUE(replay().disableAllGO->findChild("StopButton")->sendMessage("StopButtonWasClicked") >= 0);
  replay().StopButtonWasClicked();
  EXPECT_FALSE(replay().Replay_OnOff);
  EXPECT_EQ(host_->calls("GetFriendsLocationJson"), polls + 1) << "the locations are polled at once";
  EXPECT_FALSE(replay().disableAllGO->activeSelf());
  EXPECT_EQ(Compass::Instance->transform().localScale(), engine::Vec3{1});
  EXPECT_TRUE(MyCameraController::Instance->GetEnabled());
  // The grey copy and the drawn line are checked only after a frame has passed, unlike the states
  // above, which hold as soon as the stop returns.
  step();
  EXPECT_EQ(replay().grayedFriendGO.get(), nullptr);
  EXPECT_EQ(replay().trailLine.get(), nullptr) << "the drawn trail is gone";

  // Half a second falls inside both the 0.8 s slide and the one-second growth; the further 0.6 s
  // below passes the end of both.
  stepSeconds(0.5);
  EXPECT_TRUE(bar().sliding()) << "the bar leaves over 0.8 s";
  EXPECT_GT(lastSeenScaleY(), 0.05f);
  EXPECT_LT(lastSeenScaleY(), 0.95f) << "the plate grows back over one second";
  stepSeconds(0.6);
  EXPECT_EQ(barPosition(), bar().postitionOut2);
  EXPECT_FLOAT_EQ(lastSeenScaleY(), 1);
}

TEST_F(ReplayTest, AFocusChangeResetsEverythingAtOnce) {
  // The first round checks the loss of focus alone, the second a loss followed by a return, which
  // must not bring the replay back.
  for (bool focus : {false, true}) {
    closeUpCamera();
    startReplay(walk(5));
    stepSeconds(1.5);
    ASSERT_TRUE(replay().Replay_OnOff);
    if (!focus) {
      engine_.setFocus(false);
    } else {
      engine_.setFocus(false);
      engine_.setFocus(true);
    }
    // No frame is stepped between the focus change and these checks, so the reset has to be
    // complete within the call itself.
    EXPECT_FALSE(replay().Replay_OnOff);
    EXPECT_EQ(barPosition(), bar().postitionOut) << "no slide";
    EXPECT_TRUE(bar().stripeGOs.empty());
    EXPECT_FLOAT_EQ(lastSeenScaleY(), 1) << "full size at once";
    EXPECT_FALSE(replay().disableAllGO->activeSelf());
    EXPECT_EQ(replay().grayedFriendGO.get(), nullptr);
    // After the first round the engine is still without focus; it gets it back here before the
    // next replay is started.
    engine_.setFocus(true);
    step();
  }
}

}  // namespace
}  // namespace skimap::testing
