// Friend plates on the map: created, moved and removed with the friends list, re-anchored when
// the camera moves, one person selected at a time, the flight to a person and the hiding of
// everyone while an area loads.
#include "PeopleFixture.h"

#include "engine/math/Rotation.h"
#include "engine/ui/Button.h"
#include "camera/MyCameraController.h"
#include "labels/VisibilityChecker.h"
#include "records/CommandRo.h"

namespace skimap::testing {
namespace {

// Two lists are sent, and the second drops Ben and moves Anna. The raw object pointers taken after
// the first list serve as identities: Anna's must still be the same object afterwards, which a
// plate that was destroyed and rebuilt would fail.
TEST_F(PeopleTest, PlatesFollowTheFriendsList) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}, {"Ben", 47.40f, 10.87f}}));
  engine::SceneObject* anna = friendPlateObject("Anna");
  engine::SceneObject* ben = friendPlateObject("Ben");
  ASSERT_TRUE(anna && ben);
  EXPECT_FALSE(friendPlate("Anna")->animationOn) << "a new plate is placed at once";
  EXPECT_EQ(anna->parent(), people().itemCanvas.get());
  EXPECT_EQ(friendPlate("Anna")->friendName->text(), "Anna");
  EXPECT_EQ(friendPlate("Anna")->ringColor, friendPlate("Anna")->ringImage->color()) << "the template's colour";

  step();
  // The last value gives Anna a trail, which the first list left at its default, so the trail
  // check below depends on this update reaching the existing plate. No frame is stepped between
  // the update and the checks, so all of them describe work done inside the call itself.
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.392f, 10.862f, {}, 5}}));
  EXPECT_TRUE(ben->destroyed()) << "a friend who left the list loses the plate at once";
  EXPECT_EQ(people().friendsPlatesToDelete, std::vector<std::string>{"Ben"});
  EXPECT_EQ(friendPlateObject("Anna"), anna) << "a known friend keeps the plate";
  EXPECT_TRUE(friendPlate("Anna")->animationOn) << "and glides to the new spot";
  EXPECT_TRUE(friendPlate("Anna")->trail);
}

// The second list starts a glide, then the camera shifts. One frame must both end the glide and
// put the plate at its final spot, since a glide towards a screen point computed for the old
// camera pose would end in the wrong place.
TEST_F(PeopleTest, ACameraMoveReanchorsThePlatesAndEndsAGlide) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}}));
  step();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.392f, 10.862f}}));
  FriendPlate* anna = friendPlate("Anna");
  // Guards the test's premise: without a running glide, the later check that it has ended would
  // pass for nothing.
  ASSERT_TRUE(anna->animationOn);
  engine::Transform& camera = engine_.mainCamera()->transform();
  camera.setPosition(camera.position() + engine::Vec3{5, 0, 5});
  step();
  EXPECT_FALSE(anna->animationOn);
  // Projected only after the step, so that the expectation uses the same camera pose as the
  // plate's new position.
  const engine::Vec3 expected = hub().GetScreenPosFromLatLon(47.392f, 10.862f, people().plateHeight);
  EXPECT_LT(glm::distance(anna->transform().position(), expected), 1e-3f);
}

// The grouping is written into clusterHolder by hand instead of waiting for the timed cluster
// pass, so this covers only how plates read an entry.
TEST_F(PeopleTest, GroupedFriendsSitOnTheirGroupsStaircase) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}, {"Ben", 47.3901f, 10.8601f}}));
  // The entry holds latitude, longitude, position, member count and names. The group stands at the
  // mean of its two friends: 47.39 and 47.3901 give 47.39005, and 10.86 and 10.8601 give 10.86005.
  // Both entries must carry the same point, because each plate looks up only its own name.
  people().clusterHolder["Anna"] = {47.39005f, 10.86005f, 0, 2, {"Anna", "Ben"}};
  people().clusterHolder["Ben"] = {47.39005f, 10.86005f, 1, 2, {"Anna", "Ben"}};
  engine::Transform& camera = engine_.mainCamera()->transform();
  // The small move makes the plates re-anchor in the next frame, which is when they pick up the
  // entries.
  camera.setPosition(camera.position() + engine::Vec3{1, 0, 0});
  step();
  const engine::Vec3 S = hub().GetScreenPosFromLatLon(47.39005f, 10.86005f, people().plateHeight);
  const float d = people().clusterHeightDelta;
  EXPECT_LT(glm::distance(friendPlateObject("Anna")->transform().position(), S), 1e-3f);
  // Position 1 stands one step to the right and up from the anchor, so the offset is d on both
  // axes, while position 0 stays on S itself.
  EXPECT_LT(glm::distance(friendPlateObject("Ben")->transform().position(), S + engine::Vec3{d, d, 0}), 1e-3f);
}

// A selection is kept as a plate, a name and a location record. A second click on the same plate
// clears the plate and closes the drawer but leaves the name, so code asking whether someone is
// selected must look at the plate and not at the name.
TEST_F(PeopleTest, ClickingAPlateSelectsItAndClickingItAgainClears) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f, {}, 3}, {"Ben", 47.40f, 10.87f}}));
  step();
  FriendPlate* anna = friendPlate("Anna");
  FriendPlate* ben = friendPlate("Ben");
  anna->plateButton->click();
  EXPECT_EQ(people().selectedFriendPlate.get(), &anna->sceneObject());
  EXPECT_EQ(people().selectedFriendName, "Anna");
  ASSERT_TRUE(people().selectedFriendLocationRo.has_value());
  EXPECT_FALSE(anna->drawerIn);
  EXPECT_TRUE(anna->accuracyRing()->activeSelf()) << "a selected friend shows the accuracy ring";
  // The drawer state flips within the click, but its width is animated, so the size is compared
  // only after the slide has had time to finish.
  stepSeconds(0.2);
  EXPECT_NEAR(anna->drawerImage->rectTransform().size().x, anna->DrawerTargetX, 1e-3f);
  EXPECT_TRUE(anna->replayButton->interactable()) << "Anna has a trail";

  ben->plateButton->click();  // one person at a time
  EXPECT_TRUE(anna->drawerIn);
  EXPECT_FALSE(anna->accuracyRing()->activeSelf());
  EXPECT_EQ(people().selectedFriendName, "Ben");
  stepSeconds(0.2);
  EXPECT_FALSE(ben->replayButton->interactable()) << "Ben has no trail";

  ben->plateButton->click();
  EXPECT_EQ(people().selectedFriendPlate.get(), nullptr);
  EXPECT_EQ(people().selectedFriendName, "Ben") << "the name stays after deselection";
  EXPECT_TRUE(ben->drawerIn);
}

// The selected plate is destroyed by a list update and not by a deselection, so the plate
// reference empties while the location record still describes Anna. The next selection has to
// overwrite that record.
TEST_F(PeopleTest, TheSelectedFriendLeavingTheListEmptiesTheSelection) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}, {"Ben", 47.40f, 10.87f}}));
  people().SelectFriendByPlate(friendPlateObject("Anna"));
  people().SetFriendsLocationsWithJSON(friendsJson({{"Ben", 47.40f, 10.87f}}));
  EXPECT_EQ(livePlate(people().selectedFriendPlate), nullptr);
  ASSERT_TRUE(people().selectedFriendLocationRo.has_value()) << "kept until the next selection";
  EXPECT_EQ(people().selectedFriendLocationRo->name, "Anna");
  people().DeselectFriend();  // nothing selected: nothing to do
  people().SelectFriendByPlate(friendPlateObject("Ben"));
  EXPECT_EQ(people().selectedFriendLocationRo->name, "Ben");
}

TEST_F(PeopleTest, EveryoneHidesWhileAnAreaLoadsAndReturnsWhenItIsShown) {
  // Set before the map starts, so that the own plate already exists when loading begins.
  host_->myLocation = ownJson(47.39f, 10.86f);
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.87f}}));
  hub().LoadingStarted();
  EXPECT_FALSE(friendPlateObject("Anna")->activeSelf());
  EXPECT_FALSE(people().myLocationPlate->activeSelf());
  // Counted after loading has started and just before it finishes, so the one extra call can only
  // come from loadingJobFinished.
  const int polls = host_->calls("GetFriendsLocationJson");
  hub().loadingJobFinished();
  EXPECT_TRUE(friendPlateObject("Anna")->activeSelf());
  EXPECT_TRUE(people().myLocationPlate->activeSelf());
  EXPECT_EQ(host_->calls("GetFriendsLocationJson"), polls + 1) << "the locations are polled at once";
}

// Both anchors are lifted by 0.1 over their base point. The friend's base is the terrain itself,
// the user's is 1.5 height metres above it, so the two plates are tested against the terrain from
// different heights.
TEST_F(PeopleTest, PlatesAreAnchoredForTheirVisibilityAndRetestedWhenTheViewChanges) {
  host_->myLocation = ownJson(47.39f, 10.86f);
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.391f, 10.861f}}));
  auto* own = people().myLocationPlate->getComponent<VisibilityChecker>();
  auto* anna = friendPlateObject("Anna")->getComponent<VisibilityChecker>();
  ASSERT_TRUE(own && anna);
  const engine::Vec3 ground = hub().GetWorldPosFromLatLon(47.391f, 10.861f, 0);
  EXPECT_LT(glm::distance(anna->location(), ground + engine::Vec3{0, 0.1f, 0}), 1e-4f) << "the friend's ground point";
  const engine::Vec3 standing = hub().GetWorldPosFromLatLon(47.39f, 10.86f, 1.5f * hub().GetOneHeightMeter());
  EXPECT_LT(glm::distance(own->location(), standing + engine::Vec3{0, 0.1f, 0}), 1e-4f) << "1.5 m above the user";

  // Both flags are cleared by hand and no frame runs before they are read again, so only
  // UpdateView can have set them.
  own->shouldCheck = false;
  anna->shouldCheck = false;
  MyCameraController::Instance->UpdateView();
  EXPECT_TRUE(own->shouldCheck);
  EXPECT_TRUE(anna->shouldCheck);
}

TEST_F(PeopleTest, AccuracyRingsHideAndShowWithTheirPlates) {
  host_->myLocation = ownJson(47.39f, 10.86f);
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.391f, 10.861f}, {"Ben", 47.392f, 10.862f}}));
  people().SelectFriendByPlate(friendPlateObject("Anna"));
  engine::Transform& camera = engine_.mainCamera()->transform();
  const engine::Vec3 anchor = hub().GetWorldPosFromLatLon(47.391f, 10.861f, 0);
  // The camera stands at the same point in each phase and only its target changes, so the rings
  // react to the viewing direction and not to distance.
  const auto lookAt = [&](const engine::Vec3& target) {
    camera.setPosition(anchor + engine::Vec3{-30, 30, -30});
    camera.lookAt(target);
    stepSeconds(1);  // past the plates' next visibility tests
  };
  // The state in the hierarchy is read because it also turns false when a parent is switched off,
  // so the check holds whichever object does the hiding.
  const auto ringShown = [](FriendPlate* plate) { return plate->accuracyRing()->activeInHierarchy(); };

  lookAt(anchor);
  ASSERT_TRUE(friendPlateObject("Anna")->getComponent<VisibilityChecker>()->isVisible);
  EXPECT_TRUE(ringShown(friendPlate("Anna")));
  EXPECT_TRUE(ringShown(ownPlate()));
  EXPECT_FALSE(ringShown(friendPlate("Ben"))) << "not selected";

  // From the camera, Anna lies at (30, -30, 30) and the view runs along (-30, 0, -30). Their dot
  // product is -1800, which is negative, so she is behind.
  lookAt(anchor + engine::Vec3{-60, 30, -60});  // everyone behind the camera
  ASSERT_FALSE(friendPlateObject("Anna")->getComponent<VisibilityChecker>()->isVisible);
  EXPECT_FALSE(ringShown(friendPlate("Anna")));
  EXPECT_FALSE(ringShown(ownPlate()));

  // Coming back into view must restore only the rings that were due before: Ben's plate returns
  // too, but his ring stays off because he is not selected.
  lookAt(anchor);
  EXPECT_TRUE(ringShown(friendPlate("Anna")));
  EXPECT_TRUE(ringShown(ownPlate()));
  EXPECT_FALSE(ringShown(friendPlate("Ben")));
}

// ---- the flight to a person --------------------------------------------------------------

class FlightTest : public PeopleTest {
 protected:
  /// Puts the camera at a distance from the raised target of a flight to Anna, and flies.
  engine::Vec3 flyFrom(float distance, const engine::Vec3& direction) {
    people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}}));
    step();
    const engine::Vec3 anchor = hub().GetWorldPosFromLatLon(47.39f, 10.86f, people().plateHeight);
    // The flight's distances are measured from this point, downhill of Anna and 20 higher, and not
    // from her plate. It is returned so that callers can measure against it.
    const engine::Vec3 raised = hub().downHillPointFrom(anchor, 50) + engine::Vec3{0, 20, 0};
    engine::Transform& camera = engine_.mainCamera()->transform();
    // The direction is normalised, so callers may pass a vector of any length except zero and
    // still start exactly at the given distance.
    camera.setPosition(raised + glm::normalize(direction) * distance);
    camera.lookAt(anchor);
    step();  // the plates follow the camera
    // The flight is requested through the host's command queue, so the path from a JSON record
    // through DoCommandCheck to the flight is covered as well.
    host_->commands.push_back(engine::recordToJson(CommandRo{"jumpToFriend", "Anna", "", ""}));
    hub().DoCommandCheck();
    // Slightly longer than the 1.5 s flight, so the camera is at rest when the callers measure.
    stepSeconds(1.6);
    return raised;
  }
  /// True when the camera looks at the point (within a small angle).
  bool looksAt(const engine::Vec3& point) const {
    const engine::Transform& camera = engine_.mainCamera()->transform();
    // The dot product of two unit vectors is the cosine of the angle between them, and 0.9999
    // allows about 0.8 degrees.
    return glm::dot(camera.forward(), glm::normalize(point - camera.position())) > 0.9999f;
  }
};

TEST_F(FlightTest, FromFarAwayTheCameraEndsSixtyUnitsFromTheRaisedTarget) {
  startMap();
  const engine::Vec3 raised = flyFrom(200, {1, 0.3f, 0.5f});
  EXPECT_NEAR(glm::distance(engine_.mainCamera()->transform().position(), raised), 60, 0.05f);
  EXPECT_TRUE(looksAt(hub().GetWorldPosFromLatLon(47.39f, 10.86f, people().plateHeight)));
  EXPECT_EQ(people().selectedFriendName, "Anna");
  EXPECT_FALSE(friendPlate("Anna")->drawerIn);
}

// The start at 40 is nearer than either end distance, so the camera has to move away from the
// target, from 40 to 100, where the far start above closes in from 200 to 60.
TEST_F(FlightTest, FromNearbyTheCameraBacksOffToAHundredUnits) {
  startMap();
  const engine::Vec3 raised = flyFrom(40, {0.2f, 1, 0.4f});
  EXPECT_NEAR(glm::distance(engine_.mainCamera()->transform().position(), raised), 100, 0.05f);
}

// Two separate flights can drive the same camera. Whichever starts last must stop the other, or
// both would write the pose in the same frames; each order is tried once.
TEST_F(FlightTest, TheFlightToAFriendAndTheCameraControllersFlightsStopEachOther) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}}));
  step();
  const engine::Transform& camera = engine_.mainCamera()->transform();
  const engine::Vec3 elsewhere = hub().GetMapVectorFromLatLon(47.36f, 10.90f, 30);
  const engine::Quat north{1, 0, 0, 0};

  // A short camera flight during the flight to Anna ends where it was sent and stays there.
  people().zoomToFriend("Anna");
  step(10);
  MyCameraController::Instance->FlyToCameraPoint(elsewhere, north, 0.2f);
  // Outlasts both the 0.2 s camera flight and the 1.5 s flight to Anna, so a flight to her that
  // was still running would have pulled the camera off the point by now.
  stepSeconds(2);
  EXPECT_LT(glm::distance(camera.position(), elsewhere), 1e-3f);

  // A flight to Anna during a long camera flight takes over the camera and keeps it.
  MyCameraController::Instance->FlyToCameraPoint(hub().GetMapCenterPoint(40), north, 5);
  step(10);
  people().zoomToFriend("Anna");
  // Read before any frame runs, so the controller's flight must be stopped by zoomToFriend itself.
  EXPECT_FALSE(MyCameraController::zoomCoroutine.running());
  // The interrupted flight was to last 5 s, so waiting this long shows that it does not take the
  // camera back.
  stepSeconds(5);
  EXPECT_TRUE(looksAt(hub().GetWorldPosFromLatLon(47.39f, 10.86f, people().plateHeight)));
}

TEST_F(FlightTest, AFriendBehindTheCameraIsFlownToAsWell) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}}));
  step();
  const engine::Vec3 anchor = hub().GetWorldPosFromLatLon(47.39f, 10.86f, people().plateHeight);
  engine::Transform& camera = engine_.mainCamera()->transform();
  camera.setPosition(anchor + engine::Vec3{0, 40, 150});
  // The view runs along +z while Anna lies at (0, -40, -150) from the camera, so the flight has to
  // turn the camera round as well as move it.
  camera.lookAt(anchor + engine::Vec3{0, 40, 300});  // Anna is behind
  step();
  people().zoomToFriend("Anna");
  stepSeconds(2);
  EXPECT_TRUE(looksAt(anchor));
}

TEST_F(FlightTest, AFlightEndsExactlyAtItsEndPoseAfterSlowFrames) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}}));
  step();
  people().zoomToFriend("Anna");
  // Frames of 0.4 s: the last step of the 1.5 s flight is at 1.2 s, short of its end.
  for (int i = 0; i < 6; ++i) engine_.step(0.4);
  const engine::Transform& camera = engine_.mainCamera()->transform();
  // The step at 1.2 s covers only four fifths of the time, and the next frame comes at 1.6 s,
  // after the end. The flight therefore has to set its end pose explicitly; stopping at the last
  // step inside the 1.5 s would miss this tolerance.
  EXPECT_LT(glm::distance(camera.position(), people().flyingToPoint), 1e-4f);
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_GT(std::abs(glm::dot(camera.rotation(), people().flyingToRotation)), 1 - 1e-6f);
}

TEST_F(FlightTest, AFlightToAFriendWhosePlateStillGlidesGoesToTheNewSpot) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}}));
  step();
  // Anna moved: her plate flashes at the old spot before it glides to the new one.
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.40f, 10.88f}}));
  // The plate must still be gliding here, otherwise the old and new spots could not be told apart.
  // The target has to come from Anna's listed location and not from where her plate is drawn.
  ASSERT_TRUE(friendPlate("Anna")->animationOn);
  people().zoomToFriend("Anna");
  stepSeconds(1.6);
  EXPECT_TRUE(looksAt(hub().GetWorldPosFromLatLon(47.40f, 10.88f, people().plateHeight)));
}

TEST_F(PeopleTest, JumpingToTheUserSelectsTheOwnPlate) {
  host_->myLocation = ownJson(47.39f, 10.86f);
  startMap();
  ASSERT_NE(ownPlate(), nullptr);
  // The user is addressed with a reserved key in place of a friend's name, through the same
  // command.
  host_->commands.push_back(engine::recordToJson(CommandRo{"jumpToFriend", FriendAndMeUpdater::KEY_USER_PIC, "", ""}));
  hub().DoCommandCheck();
  EXPECT_EQ(people().selectedFriendPlate.get(), people().myLocationPlate.get());
  EXPECT_FALSE(ownPlate()->drawerIn);
  const engine::Vec3 before = engine_.mainCamera()->transform().position();
  stepSeconds(1.6);
  // Shows only that a flight took place; where it ends is covered by the flights to Anna.
  EXPECT_GT(glm::distance(engine_.mainCamera()->transform().position(), before), 1.0f);
}

TEST_F(PeopleTest, JumpingToSomeoneWithoutAPlateDoesNothing) {
  startMap();
  const engine::Vec3 before = engine_.mainCamera()->transform().position();
  people().zoomToFriend("Nobody");
  people().zoomToFriend(FriendAndMeUpdater::KEY_USER_PIC);  // no own plate either
  stepSeconds(0.5);
  // Exact equality is intended: a flight that had started would have moved the camera within the
  // half second.
  EXPECT_EQ(engine_.mainCamera()->transform().position(), before);
  EXPECT_EQ(people().selectedFriendPlate.get(), nullptr);
}

}  // namespace
}  // namespace skimap::testing
