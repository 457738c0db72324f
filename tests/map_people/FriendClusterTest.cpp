// Grouping of friends close together on screen: the seed-and-grow rule on screen points with
// depth, the order by last-seen time, the user's joining, and on the map the 0.6 s pass with
// the staircase of a group's plates and the own plate beside it.
#include "PeopleFixture.h"

#include "engine/device/Device.h"
#include "people/ClusterForPlate.h"

namespace skimap::testing {
namespace {

using engine::Vec3;

// The grouping threshold of a 450-dpi screen: a third of the density.
constexpr float kThreshold450 = 150;

// A friend at a screen point.
struct Placed {
  std::string name;
  Vec3 point;
  std::string lastSeen = "1481277293542";
  float lat = 47.39f;
  float lon = 10.86f;
};

FriendGrouping group(const std::vector<Placed>& placed, std::optional<Vec3> user = std::nullopt,
                     float threshold = kThreshold450) {
  std::vector<FriendLocationRo> friends;
  std::vector<Vec3> points;
  for (const Placed& p : placed) {
    friends.push_back({p.name, p.lat, p.lon, p.lastSeen, 5, {}});
    points.push_back(p.point);
  }
  return groupFriends(friends, points, user, threshold);
}

// The names of the group a friend belongs to, empty when it is in none.
std::vector<std::string> groupOf(const FriendGrouping& g, const std::string& name) {
  const auto found = g.clusterHolder.find(name);
  return found == g.clusterHolder.end() ? std::vector<std::string>{} : found->second.names;
}

TEST(FriendGroupingTest, FriendsJoinWithinTheThresholdThatGrowsFivePixelsPerMember) {
  struct Case {
    const char* what;
    std::vector<Placed> friends;
    std::vector<std::string> groupOfA;  // empty: A is in no group
  };
  const std::vector<Case> cases{
      {"100 px apart: 100 < 5 + 150", {{"A", {500, 500, 30}}, {"B", {600, 500, 30}}}, {"A", "B"}},
      {"156 px apart: not below 155", {{"A", {500, 500, 30}}, {"B", {656, 500, 30}}}, {}},
      {"exactly 155 px: not below", {{"A", {500, 500, 30}}, {"B", {655, 500, 30}}}, {}},
      {"chain 0/120/158: the third is below 160 once the second joined",
       {{"A", {500, 500, 30}}, {"B", {620, 500, 30}}, {"C", {658, 500, 30}}},
       {"A", "B", "C"}},
      {"chain 0/120/161: the third stays out",
       {{"A", {500, 500, 30}}, {"B", {620, 500, 30}}, {"C", {661, 500, 30}}},
       {"A", "B"}},
      {"next to the seed on screen but 200 deep behind it", {{"A", {500, 500, 30}}, {"B", {510, 500, 230}}}, {}},
      {"distances count from the seed, not along a chain",
       {{"A", {500, 500, 30}}, {"B", {650, 500, 30}}, {"C", {790, 500, 30}}},
       {"A", "B"}},
  };
  for (const Case& c : cases) {
    const FriendGrouping g = group(c.friends);
    EXPECT_EQ(groupOf(g, "A"), c.groupOfA) << c.what;
    for (const auto& [name, entry] : g.clusterHolder) {
      EXPECT_EQ(entry.memberCount, static_cast<int>(entry.names.size())) << c.what;
      EXPECT_GE(entry.memberCount, 2) << c.what << ": singles get no entry";
    }
  }
}

TEST(FriendGroupingTest, AFriendTakenByAnEarlierGroupSeedsNoOtherGroup) {
  // B joins A's group; C is too far from A but close to B: C stays alone rather than seeding a
  // group with the already grouped B.
  const FriendGrouping g = group({{"A", {500, 500, 30}}, {"B", {640, 500, 30}}, {"C", {700, 500, 30}}});
  EXPECT_EQ(groupOf(g, "B"), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(groupOf(g, "C").empty());
  // D and E, later in the list, form a group of their own.
  const FriendGrouping h =
      group({{"A", {100, 100, 30}}, {"B", {130, 100, 30}}, {"D", {900, 900, 30}}, {"E", {920, 900, 30}}});
  EXPECT_EQ(groupOf(h, "E"), (std::vector<std::string>{"D", "E"}));
  EXPECT_EQ(h.clusterHolder.size(), 4u);
}

TEST(FriendGroupingTest, AGroupIsOrderedByLastSeenAndStandsAtTheMeanPosition) {
  // Listed most recent first: the longest unseen takes position 0 at the anchor.
  const FriendGrouping g = group({{"Recent", {500, 500, 30}, "1481305532000", 47.40f, 10.80f},
                                  {"Earlier", {540, 500, 30}, "1481277293542", 47.38f, 10.90f}});
  const ClusterForPlate& earlier = g.clusterHolder.at("Earlier");
  const ClusterForPlate& recent = g.clusterHolder.at("Recent");
  EXPECT_EQ(earlier.position, 0);
  EXPECT_EQ(recent.position, 1);
  EXPECT_EQ(earlier.names, (std::vector<std::string>{"Earlier", "Recent"}));
  EXPECT_EQ(recent.names, earlier.names) << "one order for the whole group";
  EXPECT_NEAR(earlier.lat, 47.39f, 1e-5f);
  EXPECT_NEAR(earlier.lon, 10.85f, 1e-5f);
  EXPECT_EQ(recent.lat, earlier.lat);
}

TEST(FriendGroupingTest, EqualAndOddLastSeenTextsStillGroupInAStableOrder) {
  const std::vector<Vec3> near{{500, 500, 30}, {510, 500, 30}, {520, 500, 30}};
  // Equal times keep the list order.
  const FriendGrouping same =
      group({{"C", near[0], "1481277293542"}, {"A", near[1], "1481277293542"}, {"B", near[2], "1481277293542"}});
  EXPECT_EQ(groupOf(same, "A"), (std::vector<std::string>{"C", "A", "B"}));
  // Times of different lengths are ordered as times; a text that is no number as text.
  const FriendGrouping lengths = group({{"New", near[0], "1000"}, {"Old", near[1], "999"}});
  EXPECT_EQ(groupOf(lengths, "New"), (std::vector<std::string>{"Old", "New"}));
  const FriendGrouping text = group({{"X", near[0], "b"}, {"Y", near[1], "a"}, {"Z", near[2], ""}});
  EXPECT_EQ(groupOf(text, "X"), (std::vector<std::string>{"Z", "Y", "X"}));
}

TEST(FriendGroupingTest, TheUserJoinsTheFirstGroupOrSingleFriendWithinReach) {
  const std::vector<Placed> friends{{"A", {500, 500, 30}, "1", 47.0f, 10.0f},
                                    {"B", {520, 500, 30}, "2", 47.2f, 10.2f},
                                    {"Solo", {1500, 500, 30}, "3", 47.3f, 10.3f}};
  EXPECT_EQ(group(friends).clusteredUserLoc, Vec3{0}) << "no own location: the user never joins";
  EXPECT_EQ(group(friends, Vec3{300, 500, 30}).clusteredUserLoc, Vec3{0}) << "200 px from the seed";
  // A group of two reaches 160 px from its seed.
  EXPECT_EQ(group(friends, Vec3{659, 500, 30}).clusteredUserLoc, (Vec3{47.1f, 10.1f, 2}));
  // A single friend takes the user too, at the friend's own position.
  EXPECT_EQ(group(friends, Vec3{1600, 500, 30}).clusteredUserLoc, (Vec3{47.3f, 10.3f, 2}));
  // One friend alone: no entries, and the user may still join.
  const FriendGrouping one = group({{"Solo", {1500, 500, 30}, "3", 47.3f, 10.3f}}, Vec3{1500, 560, 30});
  EXPECT_TRUE(one.clusterHolder.empty());
  EXPECT_EQ(one.clusteredUserLoc, (Vec3{47.3f, 10.3f, 2}));
}

// ---- on the map --------------------------------------------------------------------------

class FriendClusterTest : public PeopleTest {
 protected:
  // The test area's friends: Anna and Ben a metre apart, Cleo far away.
  static constexpr float kLat = 47.39f, kLon = 10.86f;

  void SetUp() override {
    engine_.system<engine::Device>()->setScreen(1080, 1920, 450);
    startMap();
  }
  std::string threeFriends() const {
    return friendsJson({{"Anna", kLat, kLon, std::to_string(now() - 5000)},
                        {"Ben", kLat + 0.00001f, kLon, std::to_string(now() - 60000)},
                        {"Cleo", 47.43f, 10.80f}});
  }
  Vec3 screenPoint(float lat, float lon) const { return hub().GetScreenPosFromLatLon(lat, lon, people().plateHeight); }
};

TEST_F(FriendClusterTest, ThresholdsComeFromTheScreenDensity) {
  EXPECT_FLOAT_EQ(people().clusterThreshold, 150);
  EXPECT_FLOAT_EQ(people().clusterHeightDelta, 450 / 6.3f);
}

TEST_F(FriendClusterTest, ThePassEveryFewTenthsGroupsAndStacksThePlatesWithoutACameraMove) {
  people().SetFriendsLocationsWithJSON(threeFriends());
  ASSERT_TRUE(people().runningTasks().clusters);
  stepSeconds(0.7);  // one pass of the focused cluster task
  ASSERT_EQ(people().clusterHolder.size(), 2u);
  EXPECT_EQ(people().clusterHolder.at("Ben").position, 0) << "Ben was seen longer ago";
  EXPECT_EQ(people().clusterHolder.at("Anna").position, 1);
  EXPECT_EQ(people().screenPoints.size(), 3u) << "every listed friend is projected";
  EXPECT_EQ(people().clusteredUserLoc, Vec3{0}) << "no own location yet";

  step(2);  // the plates take the new grouping in the next frames, the camera standing still
  const ClusterForPlate& entry = people().clusterHolder.at("Anna");
  const Vec3 S = screenPoint(entry.lat, entry.lon);
  const float d = people().clusterHeightDelta;
  EXPECT_LT(glm::distance(friendPlateObject("Ben")->transform().position(), S), 1e-2f);
  EXPECT_LT(glm::distance(friendPlateObject("Anna")->transform().position(), S + Vec3{d, d, 0}), 1e-2f);
  EXPECT_GT(friendPlateObject("Ben")->siblingIndex(), friendPlateObject("Anna")->siblingIndex())
      << "the anchor is drawn over the steps behind it";
  EXPECT_LT(glm::distance(friendPlateObject("Cleo")->transform().position(), screenPoint(47.43f, 10.80f)), 1e-2f);
}

TEST_F(FriendClusterTest, TheOwnPlateJoinsAGroupOneStepLeftAndUpOfItsAnchor) {
  people().SetMyLocationWithJSON(ownJson(kLat - 0.00001f, kLon, 20));
  people().SetFriendsLocationsWithJSON(threeFriends());
  stepSeconds(0.7);
  ASSERT_NE(people().clusteredUserLoc, Vec3{0});
  const ClusterForPlate& entry = people().clusterHolder.at("Anna");
  EXPECT_EQ(people().clusteredUserLoc, (Vec3{entry.lat, entry.lon, 2}));
  step(2);
  const Vec3 S = screenPoint(entry.lat, entry.lon);
  const float d = people().clusterHeightDelta;
  EXPECT_LT(glm::distance(ownPlate()->transform().position(), S + Vec3{-d, d, 0}), 1e-2f);
  const float ring = ownPlate()->accuracyRing()->getComponent<engine::RectTransform>()->size().x;
  EXPECT_NEAR(ring, people().CalculateAccuracyRadius(20, S + Vec3{-d, d, 0}, entry.lat, entry.lon), 1e-3f)
      << "the accuracy ring is measured at the group";

  // The user walks away: the next pass lets go of the user.
  people().SetMyLocationWithJSON(ownJson(47.34f, 10.92f, 20));
  stepSeconds(0.7);
  EXPECT_EQ(people().clusteredUserLoc, Vec3{0});
}

TEST_F(FriendClusterTest, TheTaskStopsWithTheFocusAndTheLastGroupingStays) {
  people().SetFriendsLocationsWithJSON(threeFriends());
  stepSeconds(0.7);
  engine_.setFocus(false);
  step();
  EXPECT_FALSE(people().runningTasks().clusters);
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", kLat, kLon}, {"Cleo", 47.43f, 10.80f}}));
  stepSeconds(1.5);
  EXPECT_EQ(people().clusterHolder.size(), 2u) << "no pass while unfocused";
}

TEST_F(FriendClusterTest, AFlightToAGroupedFriendLooksAtTheFriendNotAtItsStep) {
  people().SetMyLocationWithJSON(ownJson(kLat - 0.00001f, kLon, 20));
  people().SetFriendsLocationsWithJSON(threeFriends());
  stepSeconds(0.7);
  ASSERT_EQ(people().clusterHolder.at("Anna").position, 1);
  ASSERT_NE(people().clusteredUserLoc, Vec3{0});
  engine::Transform& camera = engine_.mainCamera()->transform();
  for (const auto& [key, lat] : {std::pair<std::string, float>{"Anna", kLat}, {FriendAndMeUpdater::KEY_USER_PIC, kLat - 0.00001f}}) {
    const Vec3 anchor = hub().GetWorldPosFromLatLon(lat, kLon, people().plateHeight);
    camera.setPosition(anchor + Vec3{0, 40, 150});
    camera.lookAt(anchor);
    step(2);
    people().zoomToFriend(key);
    stepSeconds(2);
    EXPECT_GT(glm::dot(camera.forward(), glm::normalize(anchor - camera.position())), 0.9999f) << key;
  }
}

}  // namespace
}  // namespace skimap::testing
