// Own and friends' locations: when texts are taken, the filter by area and age, bad texts,
// the pictures, focus, the host's messages and the accuracy ring formulas.
#include "PeopleFixture.h"

#include "engine/math/Rotation.h"

#include <cmath>

namespace skimap::testing {
namespace {

using engine::Platform;

// The tests feed location and picture texts to the people component through its setters, the
// host's polled values or host messages, step the engine, and then read the plates that result. A
// text equal to the last one taken is skipped, so many cases turn on what is remembered and when
// it is forgotten. Plates are compared by pointer to tell a kept plate from a rebuilt one.
// Pictures are compared the same way, through this helper, against the shared silhouette texture.
const engine::Texture* centreOf(const FriendPlate& plate) { return pictureShown(plate); }

// ---- own location ------------------------------------------------------------------------

TEST_F(PeopleTest, OwnTextBeforeTheElevationIsIgnoredAndTheNextPollTakesIt) {
  engine_.system<engine::Device>()->setPlatform(Platform::Android);
  loadMap();
  step(2);
  const std::string own = ownJson(47.39f, 10.86f);
  people().SetMyLocationWithJSON(own);
  // Remembering the text here would make the later poll of the same string look like a repeat, and
  // the plate would not appear.
  EXPECT_FALSE(people().myLastLocation.has_value()) << "not remembered before the elevation is there";
  EXPECT_EQ(ownPlate(), nullptr);

  // The host offers exactly the string that was refused above, so a plate afterwards proves it was
  // not skipped as already seen.
  host_->myLocation = own;
  takeOver(areaJson());  // the map shows and polls at once
  EXPECT_EQ(people().myLastLocation, own);
  ASSERT_NE(ownPlate(), nullptr);
  EXPECT_TRUE(people().showingMyLocation);
  EXPECT_EQ(ownPlate()->friendName->text(), "my self");
}

TEST_F(PeopleTest, TheSameOwnTextTwiceChangesNothing) {
  startMap();
  const std::string own = ownJson(47.39f, 10.86f);
  people().SetMyLocationWithJSON(own);
  const engine::SceneObject* first = people().myLocationPlate.get();
  ASSERT_NE(first, nullptr);
  people().SetMyLocationWithJSON(own);
  EXPECT_EQ(people().myLocationPlate.get(), first);
  EXPECT_FALSE(first->destroyed()) << "the plate is not rebuilt";
}

TEST_F(PeopleTest, OwnLocationOutsideTheAreaShowsNoPlate) {
  startMap();
  // 0.01 degrees north of the area's upper edge. The text itself is valid, so only the area check
  // keeps the plate away.
  people().SetMyLocationWithJSON(ownJson(kTop + 0.01f, 10.86f));
  EXPECT_FALSE(people().showingMyLocation);
  EXPECT_EQ(ownPlate(), nullptr);
  people().SetMyLocationWithJSON(ownJson(47.39f, 10.86f));  // back inside
  EXPECT_NE(ownPlate(), nullptr);
}

TEST_F(PeopleTest, BadOwnTextsChangeNothingAndAreOfferedAgain) {
  startMap();
  const std::string good = ownJson(47.39f, 10.86f);
  people().SetMyLocationWithJSON(good);
  // Covers empty and truncated text, a root that is no object, a word where a number belongs, and
  // a fraction in the whole-number field timeNanos.
  for (const std::string bad : {"", "{", "not json", "[1]", "null", "{\"lat\":\"north\"}", "{\"timeNanos\":1.5}"}) {
    people().SetMyLocationWithJSON(bad);
    // The last good text stays in place, so a bad one is parsed again when it is offered again.
    // Friends' texts differ: there the bad text itself is remembered.
    EXPECT_EQ(people().myLastLocation, good) << bad;
  }
  EXPECT_NE(ownPlate(), nullptr);
}

TEST_F(PeopleTest, OwnTimeInMicrosecondsReadsJustNow) {
  startMap();
  // now() counts milliseconds, so the factor 1000 makes microseconds. Taken for nanoseconds, the
  // time would lie far in the past and the text would not be "Just now".
  people().SetMyLocationWithJSON(ownJson(47.39f, 10.86f, 12, now() * 1000));
  ASSERT_NE(ownPlate(), nullptr);
  EXPECT_EQ(ownPlate()->friendLastSeen->text(), "Just now");
}

TEST_F(PeopleTest, SecondOwnTextFlashesTheRingThenGlidesFromTheOldSpot) {
  startMap();
  people().SetMyLocationWithJSON(ownJson(47.39f, 10.86f));
  step(3);
  const engine::Vec3 oldSpot = ownPlate()->transform().position();

  deliverMessage("UpdateMyLocation", ownJson(47.392f, 10.862f));
  // Fetched again after the message, because taking an own text can replace the plate object.
  FriendPlate* moved = ownPlate();
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(moved->animationOn);
  const engine::Vec3 target = moved->targetPos;
  EXPECT_GT(glm::distance(target, oldSpot), 1.0f);

  // Eleven steps make 0.18 s at 60 steps a second. The plate must still be at its old spot here,
  // as the glide starts after the flashing.
  step(11);  // 0.18 s: the first orange pulse is at its height
  EXPECT_LT(glm::distance(moved->transform().position(), oldSpot), 1e-3f) << "the plate stays while it flashes";
  const engine::Color ring = moved->ringImage->color();
  EXPECT_NEAR(ring.g, moved->HLCol.g, 0.02f);
  EXPECT_NEAR(ring.r, moved->HLCol.r, 0.02f);

  // With the steps above this makes about 2.4 s, enough for flash and glide to end. The ring must
  // then be back in the user's own colour, not left in the highlight colour.
  stepSeconds(0.75 + 1.5);
  EXPECT_FALSE(moved->animationOn);
  EXPECT_LT(glm::distance(moved->transform().position(), target), 1e-3f);
  EXPECT_EQ(moved->ringImage->color(), people().userRingColour);
}

// ---- the friends filter ------------------------------------------------------------------

TEST_F(PeopleTest, AgeLimitDropsAFriendSeenExactlyAtTheLimitAndKeepsOneAMillisecondYounger) {
  // The platform matters: in the editor the age limit does not apply, and both friends would pass.
  startMap(Platform::Android);
  EXPECT_EQ(people().fifteenMinutesMillis, 900000.0f);
  // AtLimit is exactly 900000 ms old and is dropped, Younger is 899999 ms old and stays. This
  // needs the clock to stand still until the checks are done, since one more millisecond would put
  // Younger at the limit too.
  const std::int64_t limit = now() - 900000;
  people().SetFriendsLocationsWithJSON(friendsJson({{"AtLimit", 47.39f, 10.86f, std::to_string(limit)},
                                                    {"Younger", 47.39f, 10.87f, std::to_string(limit + 1)}}));
  ASSERT_TRUE(people().lastFriendLocationsRo.has_value());
  // The stored list holds the friends left after filtering, not everybody named in the text.
  ASSERT_EQ(people().lastFriendLocationsRo->locations.size(), 1u);
  EXPECT_EQ(people().lastFriendLocationsRo->locations[0].name, "Younger");
  EXPECT_TRUE(people().IsTooOld(limit));
  EXPECT_FALSE(people().IsTooOld(limit + 1));
}

TEST_F(PeopleTest, AFriendOnTheAreasEdgePassesAndOneJustOutsideDoesNot) {
  startMap(Platform::Android);
  // The bounds are inclusive: coordinates equal to the top, left or bottom edge count as inside,
  // while 0.001 degrees beyond the top does not.
  people().SetFriendsLocationsWithJSON(
      friendsJson({{"OnCorner", kTop, kLeft}, {"OnEdge", kBottom, 10.86f}, {"Outside", kTop + 0.001f, 10.86f}}));
  EXPECT_NE(friendPlate("OnCorner"), nullptr);
  EXPECT_NE(friendPlate("OnEdge"), nullptr);
  EXPECT_EQ(friendPlate("Outside"), nullptr);
}

TEST_F(PeopleTest, DesktopRunsShowEveryRecordedFriendWhateverItsAge) {
  startMap(Platform::LinuxEditor);
  // In the editor a time of 1 ms passes although it is far beyond any cutoff, while a time of 0
  // still counts as too old.
  people().SetFriendsLocationsWithJSON(friendsJson({{"Recorded", 47.39f, 10.86f, "1"}, {"Never", 47.39f, 10.87f, "0"}}));
  EXPECT_NE(friendPlate("Recorded"), nullptr);
  EXPECT_EQ(friendPlate("Never"), nullptr);
  EXPECT_TRUE(people().IsTooOld(0));
  EXPECT_FALSE(people().IsTooOld(1));
}

TEST_F(PeopleTest, CutoffOfWeeksDoesNotWrapAround) {
  // 43200 minutes are 2592000000 ms, above the 32-bit maximum of 2147483647. Wrapped, the limit
  // would be negative and LastWeek, 7 days old, would be dropped. The value is set before the map
  // starts so that the limit is in place for the first check.
  host_->cutoffMinutes = 60 * 24 * 30;  // 30 days: beyond 32-bit milliseconds
  startMap(Platform::Android);
  EXPECT_EQ(people().fifteenMinutesMillis, 2592000000.0f);
  people().SetFriendsLocationsWithJSON(friendsJson({{"LastWeek", 47.39f, 10.86f, std::to_string(now() - 7 * 86400000LL)}}));
  EXPECT_NE(friendPlate("LastWeek"), nullptr);
}

TEST_F(PeopleTest, BadFriendsTextsAreRejectedWholeAndRemembered) {
  startMap(Platform::Android);
  const std::string good = friendsJson({{"Anna", 47.39f, 10.86f}});
  people().SetFriendsLocationsWithJSON(good);
  engine::SceneObject* anna = friendPlateObject("Anna");
  ASSERT_NE(anna, nullptr);
  const std::string seen = std::to_string(now());
  // Some of these are unreadable as a whole, others are well-formed with one bad entry. A single
  // bad entry rejects the entire text, so even the valid first Ben gets no plate.
  const std::vector<std::string> bad = {
      "",
      "{\"locations\":[",
      "not json",
      "[]",
      "null",
      "{\"locations\":5}",
      "{\"locations\":[{\"name\":\"Ben\",\"lat\":\"north\",\"lon\":10.86,\"lastSeen\":\"" + seen + "\"}]}",
      friendsJson({{"Ben", 47.39f, 10.86f}, {"Ben", 47.40f, 10.87f}}),        // one name twice
      friendsJson({{"Ben", 47.39f, 10.86f, "12a"}}),                           // not a decimal integer
      friendsJson({{"Ben", 47.39f, 10.86f, "1.5e12"}}),
      friendsJson({{"Ben", 47.39f, 10.86f, "99999999999999999999"}}),          // beyond 64 bits
      "{\"locations\":[{\"name\":\"Ben\",\"lat\":47.39,\"lon\":10.86}]}",      // no lastSeen
      friendsJson({{"Ben", 47.39f, 10.86f}, {"Outside", 50, 10.86f, "x"}}),    // bad even outside
  };
  for (const std::string& text : bad) {
    people().SetFriendsLocationsWithJSON(text);
    // A rejected text is still stored as the last one, so the next poll of the same string counts
    // as a repeat. The accepted list and Anna's plate stay as they were, down to the same object.
    EXPECT_EQ(people().myFriendsLastLocations, text) << "remembered: " << text;
    ASSERT_TRUE(people().lastFriendLocationsRo.has_value());
    ASSERT_EQ(people().lastFriendLocationsRo->locations.size(), 1u) << text;
    EXPECT_EQ(people().lastFriendLocationsRo->locations[0].name, "Anna") << text;
    EXPECT_EQ(friendPlateObject("Anna"), anna) << text;
    EXPECT_EQ(friendPlate("Ben"), nullptr) << text;
  }
}

TEST_F(PeopleTest, OneNameTwiceIsFineWhenOnlyOneOfThemIsShown) {
  startMap(Platform::Android);
  // The second Ben lies a whole degree outside and is filtered out before names are compared. A
  // malformed lastSeen, by contrast, rejects the text even when its entry is outside the area.
  people().SetFriendsLocationsWithJSON(friendsJson({{"Ben", 47.39f, 10.86f}, {"Ben", kTop + 1, 10.86f}}));
  EXPECT_NE(friendPlate("Ben"), nullptr);
}

TEST_F(PeopleTest, LastSeenAsANumberReadsLikeItsText) {
  startMap(Platform::Android);
  // 125 s is two full minutes and 5 s, which rounds down to 2m. Below, the number stands in the
  // JSON without quotes, unlike in friendsJson.
  const std::string seen = std::to_string(now() - 125000);
  people().SetFriendsLocationsWithJSON("{\"locations\":[{\"name\":\"Ben\",\"lat\":47.39,\"lon\":10.86,\"lastSeen\":" +
                                       seen + "}]}");
  ASSERT_NE(friendPlate("Ben"), nullptr);
  EXPECT_EQ(friendPlate("Ben")->friendLastSeen->text(), "2m ago");
}

// ---- pictures ----------------------------------------------------------------------------

TEST_F(PeopleTest, PicturesShowDecodedAndRoundOrTheSilhouette) {
  const std::string red = jpegBase64(220, 30, 30);
  // Each entry fails at a different stage: NotBase64 cannot be decoded, NotJpeg decodes to bytes
  // that are no image, and Empty has no data. NoEntry, added below, is missing from the list
  // altogether.
  host_->pictures = "{\"myPicture\":\"\",\"pictures\":[{\"name\":\"Red\",\"picture\":\"" + red +
                    "\"},{\"name\":\"NotBase64\",\"picture\":\"@@@\"},{\"name\":\"NotJpeg\",\"picture\":\"" +
                    engine::base64Encode(std::string_view("plain text, not a picture")) +
                    "\"},{\"name\":\"Empty\",\"picture\":\"\"}]}";
  host_->myLocation = ownJson(47.39f, 10.86f);
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson(
      {{"Red", 47.39f, 10.86f}, {"NotBase64", 47.39f, 10.87f}, {"NotJpeg", 47.38f, 10.86f}, {"Empty", 47.38f, 10.87f},
       {"NoEntry", 47.40f, 10.86f}}));
  const engine::Texture* silhouette = people().silhouette.get();
  ASSERT_NE(ownPlate(), nullptr);
  EXPECT_EQ(centreOf(*ownPlate()), silhouette) << "an empty own picture";
  for (const char* name : {"NotBase64", "NotJpeg", "Empty", "NoEntry"}) EXPECT_EQ(centreOf(*friendPlate(name)), silhouette) << name;

  const engine::Texture* picture = centreOf(*friendPlate("Red"));
  ASSERT_NE(picture, silhouette);
  ASSERT_TRUE(picture->valid());
  const std::uint8_t* centre = picture->pixel(picture->width / 2, picture->height / 2);
  // JPEG is lossy, so the colour may be off by a few levels. Alpha is checked exactly, because the
  // round cut sets it after decoding.
  EXPECT_NEAR(centre[0], 220, 8);
  EXPECT_NEAR(centre[1], 30, 8);
  EXPECT_EQ(centre[3], 255);
  EXPECT_EQ(picture->pixel(0, 0)[3], 0) << "cut round";
}

TEST_F(PeopleTest, PicturesWithANameTwiceKeepTheEntriesBeforeIt) {
  startMap();
  const std::string pic = jpegBase64(10, 10, 200);
  // Reading stops at the second A. The own picture, A and B are already stored by then, which
  // makes three entries, and C is not reached.
  host_->pictures = "{\"myPicture\":\"" + pic + "\",\"pictures\":[{\"name\":\"A\",\"picture\":\"" + pic +
                    "\"},{\"name\":\"B\",\"picture\":\"\"},{\"name\":\"A\",\"picture\":\"\"},{\"name\":\"C\"}]}";
  EXPECT_FALSE(people().updateSprites());
  EXPECT_EQ(people().allUserTextureStrings.size(), 3u);
  EXPECT_TRUE(people().allUserTextureStrings.contains(FriendAndMeUpdater::KEY_USER_PIC));
  EXPECT_EQ(people().allUserTextureStrings.at("A"), pic) << "the first entry stays";
  EXPECT_FALSE(people().allUserTextureStrings.contains("C"));

  host_->pictures = "{\"myPicture\":";
  EXPECT_FALSE(people().updateSprites());
  // Text that cannot be parsed at all empties the map, whereas a repeated name keeps what was read
  // before it.
  EXPECT_TRUE(people().allUserTextureStrings.empty());
  // False has two causes: the call above failed to parse, this one finds the text unchanged.
  EXPECT_FALSE(people().updateSprites()) << "the same text is not taken again";
}

// ---- focus -------------------------------------------------------------------------------

TEST_F(PeopleTest, FocusGainWithNewPicturesRetakesBothTexts) {
  host_->myLocation = ownJson(47.39f, 10.86f);
  host_->pictures = "{\"myPicture\":\"\",\"pictures\":[{\"name\":\"Anna\",\"picture\":\"" + jpegBase64(200, 20, 20) + "\"}]}";
  startMap();
  host_->friendsLocations = friendsJson({{"Anna", 47.39f, 10.87f}});
  stepSeconds(3.2);  // the friends poll
  ASSERT_NE(friendPlate("Anna"), nullptr);
  const engine::SceneObject* ownBefore = people().myLocationPlate.get();
  EXPECT_EQ(centreOf(*ownPlate()), people().silhouette.get());

  // Only the pictures change, the location texts stay the same. Unless the focus gain forgets
  // those texts, they would be skipped as repeats and the plates would keep their old pictures.
  host_->pictures = "{\"myPicture\":\"" + jpegBase64(20, 200, 20) + "\",\"pictures\":[{\"name\":\"Anna\",\"picture\":\"" +
                    jpegBase64(20, 20, 200) + "\"}]}";
  engine_.setFocus(false);
  step();
  EXPECT_FALSE(people().runningTasks().friends);
  engine_.setFocus(true);
  step(2);
  EXPECT_TRUE(people().runningTasks().friends);
  EXPECT_NE(people().myLocationPlate.get(), ownBefore) << "the unchanged own text was taken again";
  const engine::Texture* own = centreOf(*ownPlate());
  // Index 1 is the green channel, set to 200 in the new picture. The bound of 150 leaves room for
  // JPEG loss, as does the blue check on Anna's picture below.
  EXPECT_GT(own->pixel(own->width / 2, own->height / 2)[1], 150);
  const engine::Texture* anna = centreOf(*friendPlate("Anna"));
  EXPECT_GT(anna->pixel(anna->width / 2, anna->height / 2)[2], 150);
}

TEST_F(PeopleTest, PollingStartsWithFocusAndStopsWithoutIt) {
  startMap(Platform::Android);
  const FriendAndMeUpdater::TaskStates running = people().runningTasks();
  EXPECT_TRUE(running.ownLocation && running.friends && running.pictures && running.timings);
  // Starting the map may already have polled, so calls are counted from here. 6.2 s then covers
  // the polls at 3 s and 6 s but not the one at 9 s.
  const int before = host_->calls("GetFriendsLocationJson");
  stepSeconds(6.2);
  EXPECT_EQ(host_->calls("GetFriendsLocationJson") - before, 2) << "every 3 seconds";
  engine_.setFocus(false);
  // Read without a step in between: the tasks must stop within the focus call itself, not on the
  // next frame.
  const FriendAndMeUpdater::TaskStates stopped = people().runningTasks();
  EXPECT_FALSE(stopped.ownLocation || stopped.friends || stopped.pictures || stopped.timings);
}

TEST_F(PeopleTest, AfterAFocusGainAFriendsNextPlacementJumps) {
  startMap();
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}}));
  step();
  engine_.setFocus(false);
  engine_.setFocus(true);
  step(2);
  // A new position normally makes the plate glide from its stored spot. The focus change cleared
  // that spot, so the plate is placed at the target directly.
  deliverMessage("UpdateFriendsLocations", friendsJson({{"Anna", 47.392f, 10.862f}}));
  FriendPlate* anna = friendPlate("Anna");
  EXPECT_FALSE(anna->animationOn) << "the stored spot was forgotten";
  const engine::Vec3 spot = hub().GetScreenPosFromLatLon(47.392f, 10.862f, people().plateHeight);
  EXPECT_LT(glm::distance(anna->transform().position(), spot), 1e-3f);
}

TEST_F(PeopleTest, LastSeenTextsAgeEveryFifteenSeconds) {
  host_->myLocation = ownJson(47.39f, 10.86f);
  startMap();
  // Anna is 5 s old at the start and 21 s after the wait. The text changes only on a refresh, and
  // one falling at an age of 15 s or more gives "15s ago"; the 30 s step is out of reach.
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.87f, std::to_string(now() - 5000)}}));
  EXPECT_EQ(friendPlate("Anna")->friendLastSeen->text(), "Just now");
  stepSeconds(16);  // one refresh at least, 21 s at the most
  EXPECT_EQ(friendPlate("Anna")->friendLastSeen->text(), "15s ago");
  EXPECT_NE(ownPlate()->friendLastSeen->text(), "Just now");
}

// ---- host messages -----------------------------------------------------------------------

TEST_F(PeopleTest, DuringALoadOnlyTheUpdateMessagesTakePositions) {
  startMap();
  // While loading, the two MsgFromApp messages are dropped and the two Update messages are taken.
  // The same positions are sent both ways, so the message name alone makes the difference.
  hub().SetLoading(true);
  deliverMessage("MsgFromApp_Own_Location", ownJson(47.39f, 10.86f));
  deliverMessage("MsgFromApp_Friend_Locations", friendsJson({{"Anna", 47.39f, 10.87f}}));
  EXPECT_EQ(ownPlate(), nullptr);
  EXPECT_EQ(friendPlate("Anna"), nullptr);
  deliverMessage("UpdateMyLocation", ownJson(47.39f, 10.86f));
  deliverMessage("UpdateFriendsLocations", friendsJson({{"Anna", 47.39f, 10.87f}}));
  EXPECT_NE(ownPlate(), nullptr);
  EXPECT_NE(friendPlate("Anna"), nullptr);
  hub().SetLoading(false);
  deliverMessage("MsgFromApp_Friend_Locations", friendsJson({{"Ben", 47.39f, 10.87f}}));
  EXPECT_NE(friendPlate("Ben"), nullptr);
}

TEST_F(PeopleTest, AnAreaChangeRemovesEveryoneAndForgetsTheTexts) {
  startMap();
  people().SetMyLocationWithJSON(ownJson(47.39f, 10.86f));
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.87f}}));
  engine::SceneObject* anna = friendPlateObject("Anna");
  host_->areaId = "area-2";
  // The check compares the host's area with the one shown, returns false on a mismatch and clears
  // the people on the way.
  EXPECT_FALSE(hub().DoAreaCheck());
  EXPECT_TRUE(anna->destroyed());
  EXPECT_EQ(ownPlate(), nullptr);
  EXPECT_TRUE(people().friendNamesToPlates.empty());
  // Cleared to an empty string, so the same text is taken again for the new area instead of being
  // skipped as a repeat.
  EXPECT_EQ(people().myLastLocation, "");
  EXPECT_EQ(people().myFriendsLastLocations, "");
  EXPECT_FALSE(people().lastFriendLocationsRo.has_value());
}

// ---- accuracy ring -----------------------------------------------------------------------

struct TiltCase {
  // Degrees, positive when the camera looks down and negative when it looks up.
  float pitchBelowLevel;
  float factor;
};

class TiltFactorTest : public PeopleTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltFactorTest, FollowsTheCamerasLookDownwards) {
  startMap();
  // The heading of 30 degrees must not affect the result; only the pitch counts.
  engine_.mainCamera()->transform().setRotation(engine::fromEuler(GetParam().pitchBelowLevel, 30, 0));
  EXPECT_NEAR(people().CalculateAccuracyTiltFactor(), GetParam().factor, 1e-5f);
}

// The factor is the pitch's size divided by 90: 45 / 90 = 0.5. It is linear, as a sine would give
// 0.707 at 45 degrees, and looking up counts the same as looking down.
INSTANTIATE_TEST_SUITE_P(Pitches, TiltFactorTest,
                         ::testing::Values(TiltCase{90, 1}, TiltCase{0, 0}, TiltCase{45, 0.5f}, TiltCase{-45, 0.5f}));

TEST_F(PeopleTest, RingRadiusIsHalfTheAccuracyOnScreen) {
  startMap();
  const float lat = 47.39f, lon = 10.86f, accuracy = 30, height = 40;
  const engine::Vec3 W = hub().GetWorldPosFromLatLon(lat, lon, people().plateHeight);
  engine::Camera& camera = *engine_.mainCamera();
  // Placing the camera straight above W makes its distance to W equal to height, which the pixel
  // formula below relies on.
  camera.transform().setPosition(W + engine::Vec3{0, height, 0});
  camera.transform().setRotation(engine::fromEuler(90, 0, 0));  // straight down
  const engine::Vec3 S = camera.worldToScreenPoint(W);
  // Pixels per world unit at that depth, from the vertical field of view.
  const float pixelsPerUnit = camera.pixelHeight() / 2.0f / (height * std::tan(glm::radians(camera.fieldOfView / 2)));
  // 30 m times the world units per metre times the pixels per unit gives the accuracy in pixels,
  // and half of that is the radius.
  const float expected = 0.5f * accuracy * hub().GetOneHeightMeter() * pixelsPerUnit;
  EXPECT_NEAR(people().CalculateAccuracyRadius(accuracy, S, lat, lon), expected, expected * 1e-3f);
}

TEST_F(PeopleTest, OwnPlatesAccuracyRingIsSizedAndFlattened) {
  startMap();
  people().SetMyLocationWithJSON(ownJson(47.39f, 10.86f, 25));
  step();
  FriendPlate* plate = ownPlate();
  engine::SceneObject* ring = plate->accuracyRing();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());
  const float r = people().CalculateAccuracyRadius(25, plate->storedPos, 47.39f, 10.86f);
  EXPECT_GT(r, 0);
  // The ring's width is set to r itself, not twice r. The tilt goes into the vertical scale alone,
  // so a lower camera flattens the ring without narrowing it.
  EXPECT_NEAR(ring->getComponent<engine::RectTransform>()->size().x, r, 1e-3f);
  EXPECT_NEAR(ring->transform().localScale().y, people().CalculateAccuracyTiltFactor(), 1e-6f);
}

}  // namespace
}  // namespace skimap::testing
