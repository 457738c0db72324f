// The person plate: stored position and animation rules, drawer widths by the name and the
// host's replay button setting, the small version of a replay and a plate made selected.
#include "PeopleFixture.h"

#include <string>

namespace skimap::testing {
namespace {

// True when two colours agree to within a rounding.
bool near(const engine::Color& a, const engine::Color& b) {
  // The distance covers alpha as well as red, green and blue. The bound lies far below one 8-bit
  // colour step (1/255, about 0.004), so only float error from blending passes.
  return glm::distance(a.toVec4(), b.toVec4()) < 1e-5f;
}

class PersonPlateTest : public PeopleTest {
 protected:
  /// A friend plate on the map, first placed.
  FriendPlate& plateOfAnna() {
    // The map has to be loaded first: friendsJson stamps Anna with the people component's clock
    // because her last-seen text is empty.
    startMap();
    people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.39f, 10.86f}}));
    step();
    return *friendPlate("Anna");
  }
};

TEST_F(PersonPlateTest, SmallMovesAndMovesWithoutAnimationPutThePlateThereAtOnce) {
  FriendPlate& plate = plateOfAnna();
  // A copy, so the offsets below all count from the first placement although each call may move
  // the stored point.
  const engine::Vec3 at = plate.storedPos;
  plate.SetNewLocation(at + engine::Vec3{0.04f, 0, 0}, true);
  EXPECT_FALSE(plate.animationOn) << "less than 0.05 from the stored point";
  plate.SetNewLocation(at + engine::Vec3{40, 0, 0}, true);
  EXPECT_TRUE(plate.animationOn);
  EXPECT_TRUE(plate.positionTaskRunning());
  // The glide to 40 is still running here, as no step came between. The checks below therefore
  // show that this call itself stops the task, places the plate and restores the ring colour.
  plate.SetNewLocation(at + engine::Vec3{80, 0, 0}, false);
  EXPECT_FALSE(plate.animationOn) << "a move without animation ends the glide";
  EXPECT_FALSE(plate.positionTaskRunning());
  EXPECT_LT(glm::distance(plate.transform().position(), at + engine::Vec3{80, 0, 0}), 1e-3f);
  EXPECT_EQ(plate.ringImage->color(), plate.ringColor);

  plate.ResetCurrLocation();
  // The target is 80 units away and animation is asked for, which would start a glide if
  // ResetCurrLocation had not dropped the stored point.
  plate.SetNewLocation(at, true);
  EXPECT_FALSE(plate.animationOn) << "the first placement after forgetting never animates";
}

TEST_F(PersonPlateTest, TheGlideEasesInAndOut) {
  FriendPlate& plate = plateOfAnna();
  const engine::Vec3 from = plate.transform().position();
  plate.SetNewLocation(from + engine::Vec3{100, 0, 0}, true);
  // The plate waits 0.75 s before it moves; 0.375 s is then a quarter of a 1.5 s glide.
  stepSeconds(0.75 + 0.375);  // a quarter of the glide
  // Quartic easing gives 8 * 0.25^4 = 0.031 at a quarter, so about 3 of the 100 units. A linear
  // glide would be at 25 and fail both checks.
  EXPECT_NEAR(plate.transform().position().x - from.x, 100 * quarticInOut(0.25f), 2.5f);
  EXPECT_LT(plate.transform().position().x - from.x, 10) << "slow at the start";
}

TEST_F(PersonPlateTest, TheDrawerGrowsWithTheNameUpToTwoHundredUnits) {
  FriendPlate& plate = plateOfAnna();
  EXPECT_EQ(plate.DrawerTargetX, 100) << "a short name keeps the least width";
  plate.SetupPlateName(std::string(80, 'W'));
  EXPECT_EQ(plate.DrawerTargetX, 200 + 55);
  EXPECT_EQ(plate.DrawerMinWidth, 200 + 24);
  // The long name has to come first: "Al" alone would give the least width of 100, so 255 can only
  // be left over from it.
  plate.SetupPlateName("Al");
  EXPECT_EQ(plate.DrawerTargetX, 255) << "never shrinks";
}

TEST_F(PersonPlateTest, WithoutTheReplayButtonTheDrawerIsNarrowerAndTheButtonGone) {
  // Set before the plate exists, so that its whole setup runs under this setting.
  host_->showReplayButton = false;
  FriendPlate& plate = plateOfAnna();
  plate.SetupPlateName(std::string(30, 'M'));
  const float w = std::min(200.0f, plate.friendName->preferredWidth());
  // The margin is 24 instead of 55, so the widest drawer is 224 rather than 255. The text width is
  // read from the label to keep the test independent of the font's measures.
  EXPECT_EQ(plate.DrawerTargetX, std::max(100.0f, w + 24));
  EXPECT_EQ(plate.buttonImage->transform().localScale(), engine::Vec3{0});
  EXPECT_EQ(plate.lineImage->transform().localScale(), engine::Vec3{0});
}

TEST_F(PersonPlateTest, TheSmallVersionHidesLastSeenLineAndButton) {
  FriendPlate& plate = plateOfAnna();
  plate.TransformToSmallVersion(1);
  EXPECT_EQ(plate.friendLastSeen->transform().localScale().y, 0);
  EXPECT_EQ(plate.lineImage->transform().localScale().y, 0);
  // Only x and y collapse here, unlike the all-zero scale of a button switched off by the host.
  EXPECT_EQ(plate.buttonImage->transform().localScale(), (engine::Vec3{0, 0, 1}));
  EXPECT_EQ(plate.drawerImage->rectTransform().size(), (engine::Vec2{plate.DrawerMinWidth, plate.DrawerMinHeight}));
  EXPECT_NEAR(plate.drawerImage->color().a, 0.8f, 1e-6f) << "a white name box, 80 % opaque";
  EXPECT_TRUE(near(plate.friendName->color(), plate.ringColor));

  plate.TransformBackToBig(0.5f);
  // Just past the 0.5 s transition, so the exact end values can be compared.
  stepSeconds(0.6);
  EXPECT_EQ(plate.friendLastSeen->transform().localScale().y, 1);
  EXPECT_EQ(plate.drawerImage->rectTransform().size(), (engine::Vec2{plate.DrawerTargetX, plate.DrawerTargetY}));
  EXPECT_TRUE(near(plate.drawerImage->color(), plate.ringColor));
}

TEST_F(PersonPlateTest, AnOwnPlateRebuiltWhileSelectedOpensAtOnce) {
  startMap();
  people().SetMyLocationWithJSON(ownJson(47.39f, 10.86f));
  people().SelectFriendByPlate(people().myLocationPlate.get());
  step();
  people().SetMyLocationWithJSON(ownJson(47.3905f, 10.8605f));
  // Fetched again after the second text, since the plate from before may be gone. The selection
  // must already point to the new object before any step runs.
  FriendPlate* rebuilt = ownPlate();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(people().selectedFriendPlate.get(), &rebuilt->sceneObject());
  step();
  EXPECT_NEAR(rebuilt->drawerImage->rectTransform().size().x, rebuilt->DrawerTargetX, 1e-3f) << "no slide";
  EXPECT_EQ(rebuilt->friendName->color(), rebuilt->filled);
  EXPECT_EQ(rebuilt->drawerImage->fillAmount(), 1);
}

TEST_F(PersonPlateTest, AClosedPlateHidesItsDrawerContents) {
  FriendPlate& plate = plateOfAnna();
  EXPECT_EQ(plate.drawerImage->rectTransform().size().x, 0);
  EXPECT_EQ(plate.friendName->color().a, 0);
  EXPECT_EQ(plate.friendLastSeen->color().a, 0);
  // The label's own alpha is 0 while closed, so the colour to return to has to be held apart from
  // it.
  EXPECT_GT(plate.lastSeenColor.a, 0) << "the designed colour is kept for opening";
  EXPECT_EQ(plate.biggerRing->transform().localScale(), engine::Vec3{0});
}

}  // namespace
}  // namespace skimap::testing
