// The friends menu on the map: the row of picture buttons (the user first), the slots measured
// from the first button, paging with the scroll buttons, the slides of the buttons and the
// strip, the greyed menu with nobody to show, taps on a picture, on the menu button and on
// the map, rebuilding on a friends update, and the menu hidden during a replay, refused in
// AR mode and inactive while an area loads.
#include "PeopleFixture.h"

#include "ar/AR_MNG.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "people/FriendButton.h"
#include "people/FriendMenuBG.h"
#include "replay/Replay.h"
#include "scene/PeopleScene.h"

namespace skimap::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

class FriendsMenuTest : public PeopleTest {
 protected:
  // 400 dpi: the layer's scale is 2.5, so the 48-unit picture buttons are 120 pixels wide on
  // the 1080-pixel-wide screen.
  void SetUp() override {
    engine_.system<engine::Device>()->setScreen(1080, 1920, 400);
    startMap();
    step(5);  // the label layer has settled (its settling closes the row, as a touch would)
  }

  /// A friends text of n friends F0, F1, ... spread over the area's middle.
  std::string friends(int n, int trailPoints = 0) const {
    std::vector<TestFriend> list;
    for (int i = 0; i < n; ++i)
      list.emplace_back("F" + std::to_string(i), 47.37f + 0.004f * static_cast<float>(i), 10.85f, "", trailPoints);
    return friendsJson(list);
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> found;
    for (const auto& [key, button] : people().currentFriendButtons) found.push_back(key);
    return found;
  }
  FriendButton& button(const std::string& key) const {
    FriendButton* b = people().friendButtonOf(key);
    EXPECT_NE(b, nullptr) << key;
    return *b;
  }
  /// The slot a button stands in while the row is out (0: parked behind the menu button).
  float slotOf(const std::string& key) const {
    const FriendButton& b = button(key);
    return (b.outPosition.x - b.inPosition.x) / people().OneButtonDistance;
  }
  /// The slot a control stands in, from the menu button.
  float slotOfControl(const engine::Ref<engine::SceneObject>& control) const {
    return (control->transform().position().x - people().friendMenu->transform().position().x) /
           people().OneButtonDistance;
  }
  /// The alpha of a control's icon (its last image).
  static float iconAlpha(const engine::Ref<engine::SceneObject>& control) {
    return control->getComponentsInChildren<engine::Image>().back()->color().a;
  }
  FriendMenuBG& strip() const { return *people().GO_FriendMenuBG->getComponent<FriendMenuBG>(); }
  float stripWidth() const { return strip().img->rectTransform().size().x; }
  static Vec2 pixelOf(const engine::SceneObject& object) {
    const Vec3 p = object.transform().position();
    return {p.x, p.y};
  }
  void openRow() {
    people().FriendMenuClicked();
    stepSeconds(0.5);
    ASSERT_TRUE(people().menuOpen);
  }
};

TEST_F(FriendsMenuTest, SlotsAreMeasuredOnceAndFourPeopleNeedNoScrollButtons) {
  people().SetFriendsLocationsWithJSON(friends(4));
  EXPECT_NEAR(people().OneButtonDistance, 120 + 120 / 7.0f, 1e-3f) << "about 137 pixels";
  EXPECT_EQ(people().MenuScrolling_maxVisible, 5) << "1080 / 120 - 4";
  openRow();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(slotOf("F" + std::to_string(i)), i + 1, 1e-4f);
  EXPECT_FALSE(people().MenuScrolling_ON);
  EXPECT_FALSE(people().GOscrollerLeft->activeSelf());
  EXPECT_FALSE(people().GOscrollerRight->activeSelf());
  EXPECT_FLOAT_EQ(strip().targetWidth, 29 + 4 * 29);

  // A rebuild with other people keeps the measured values.
  people().SetFriendsLocationsWithJSON(friends(2));
  EXPECT_EQ(people().MenuScrolling_maxVisible, 5);
  EXPECT_NEAR(people().OneButtonDistance, 137.142857f, 1e-3f);
}

TEST_F(FriendsMenuTest, TenPeoplePageTwoSlotsAtATimeBetweenTheScrollButtons) {
  people().SetFriendsLocationsWithJSON(friends(10));
  openRow();
  EXPECT_TRUE(people().MenuScrolling_ON);
  EXPECT_NEAR(slotOfControl(people().GOscrollerLeft), 1, 1e-4f);
  EXPECT_NEAR(slotOfControl(people().GOscrollerRight), 5, 1e-4f);
  EXPECT_FLOAT_EQ(strip().targetWidth, 29 + 5 * 29) << "the strip spans the five slots";

  // The visible people at each offset: slots 2 to 4, the others parked.
  const auto shown = [&] {
    std::vector<std::string> names;
    for (const std::string& key : keys())
      if (slotOf(key) > 0.5f) names.push_back(key + "@" + std::to_string(static_cast<int>(slotOf(key) + 0.5f)));
    return names;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"F0@2", "F1@3", "F2@4"}));
  EXPECT_FLOAT_EQ(iconAlpha(people().GOscrollerLeft), 0.5f) << "nothing further left";
  EXPECT_FLOAT_EQ(iconAlpha(people().GOscrollerRight), 1);

  std::vector<int> offsets;
  for (int i = 0; i < 5; ++i) {
    people().Menu_ScrollRight();
    offsets.push_back(people().MenuScrolling_val);
  }
  EXPECT_EQ(offsets, (std::vector<int>{2, 4, 6, 7, 7}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"F7@2", "F8@3", "F9@4"})) << "the last one in the last slot";
  EXPECT_FLOAT_EQ(iconAlpha(people().GOscrollerRight), 0.5f);
  EXPECT_FLOAT_EQ(iconAlpha(people().GOscrollerLeft), 1);
  stepSeconds(0.1);
  EXPECT_EQ(button("F9").sceneObject().transform().position(), button("F9").outPosition)
      << "an out button moves to its new slot at once";

  offsets.clear();
  for (int i = 0; i < 5; ++i) {
    people().Menu_ScrollLeft();
    offsets.push_back(people().MenuScrolling_val);
  }
  EXPECT_EQ(offsets, (std::vector<int>{5, 3, 1, 0, 0}));

  // The scroll buttons page through their own taps too.
  tap(pixelOf(*people().GOscrollerRight));
  EXPECT_EQ(people().MenuScrolling_val, 2);
  EXPECT_TRUE(people().menuOpen) << "a tap on the menu's own controls is not a tap on the map";
}

TEST_F(FriendsMenuTest, WithNobodyToShowTheMenuIsGreyedAndIgnoresTaps) {
  EXPECT_FALSE(people().friendMenuEnabled) << "greyed from the start";
  EXPECT_FLOAT_EQ(iconAlpha(people().friendMenu), 0.5f);
  people().SetFriendsLocationsWithJSON(friendsJson({}));
  EXPECT_TRUE(keys().empty());
  EXPECT_FALSE(people().friendMenuEnabled);
  tap(pixelOf(*people().friendMenu));
  EXPECT_FALSE(people().menuOpen);

  people().SetFriendsLocationsWithJSON(friends(1));
  EXPECT_TRUE(people().friendMenuEnabled);
  EXPECT_FLOAT_EQ(iconAlpha(people().friendMenu), 1);
  tap(pixelOf(*people().friendMenu));
  EXPECT_TRUE(people().menuOpen);
}

TEST_F(FriendsMenuTest, TheUserComesFirstInTheOwnRingColourAndMissingPicturesShowTheSilhouette) {
  host_->pictures = engine::recordToJson(PicturesRo{jpegBase64(200, 40, 40), {{"Anna", jpegBase64(40, 40, 200)}}});
  ASSERT_TRUE(people().updateSprites());
  people().SetMyLocationWithJSON(ownJson(47.39f, 10.86f));
  people().SetFriendsLocationsWithJSON(friendsJson({{"Anna", 47.40f, 10.87f}, {"Ben", 47.41f, 10.87f}}));
  EXPECT_EQ(keys(), (std::vector<std::string>{FriendAndMeUpdater::KEY_USER_PIC, "Anna", "Ben"}));
  step();
  EXPECT_EQ(button(FriendAndMeUpdater::KEY_USER_PIC).outColor, people().userRingColour);
  EXPECT_EQ(button("Anna").outColor, kFriendRingColour);
  const auto picture = [&](const std::string& key) {
    return button(key).sceneObject().getComponentInChildren<engine::RawImage>()->texture();
  };
  EXPECT_NE(picture("Anna"), people().silhouette);
  EXPECT_EQ(picture("Ben"), people().silhouette);

  // The own location leaves the area: the own button goes, the friends move up a slot.
  people().SetMyLocationWithJSON(ownJson(46.0f, 10.86f));
  EXPECT_EQ(keys(), (std::vector<std::string>{"Anna", "Ben"}));
}

TEST_F(FriendsMenuTest, OpeningSlidesTheButtonsOutAndClosingShrinksTheStripThenHidesIt) {
  people().SetFriendsLocationsWithJSON(friends(3));
  step();
  FriendButton& first = button("F0");
  EXPECT_FALSE(strip().img->enabled()) << "closed, the strip is hidden";
  people().FriendMenuClicked();
  stepSeconds(0.1);
  EXPECT_TRUE(strip().img->enabled());
  EXPECT_GT(stripWidth(), 29);
  EXPECT_GT(first.ringImage->color().a, 0);
  EXPECT_LT(first.ringImage->color().a, 1) << "the ring fades in with the slide";
  stepSeconds(0.4);
  EXPECT_EQ(first.sceneObject().transform().position(), first.outPosition);
  EXPECT_EQ(first.ringImage->color(), first.outColor);
  EXPECT_FLOAT_EQ(stripWidth(), 29 + 3 * 29);
  EXPECT_EQ(first.ringSelected->color().a, 0) << "nobody selected";

  people().closeFriendsMenu();
  stepSeconds(0.1);
  EXPECT_TRUE(strip().img->enabled()) << "still shrinking";
  EXPECT_LT(stripWidth(), 29 + 3 * 29);
  stepSeconds(0.4);
  EXPECT_FLOAT_EQ(stripWidth(), 29);
  EXPECT_FLOAT_EQ(strip().currentWidth, 29);
  EXPECT_FALSE(strip().img->enabled()) << "shrunk to 29 units, then hidden";
  EXPECT_EQ(first.sceneObject().transform().position(), first.inPosition);
  EXPECT_EQ(first.ringImage->color().a, 0);
}

TEST_F(FriendsMenuTest, TappingAPictureClosesTheRowFliesToThePersonAndMarksItsButton) {
  people().SetFriendsLocationsWithJSON(friends(3));
  step();
  tap(pixelOf(*people().friendMenu));
  stepSeconds(0.5);
  ASSERT_TRUE(people().menuOpen);
  const Vec3 cameraBefore = engine_.mainCamera()->transform().position();
  tap(pixelOf(button("F1").sceneObject()));
  EXPECT_FALSE(people().menuOpen);
  EXPECT_EQ(people().selectedFriendName, "F1");
  EXPECT_EQ(people().selectedFriendPlate.get(), friendPlateObject("F1"));
  EXPECT_TRUE(button("F1").isSelected);
  EXPECT_EQ(button("F1").ringSelected->color(), button("F1").outColor);
  EXPECT_FALSE(button("F0").isSelected);
  stepSeconds(1.6);
  EXPECT_GT(glm::distance(engine_.mainCamera()->transform().position(), cameraBefore), 1) << "the camera flew";

  // Another selection moves the mark; a deselection clears it.
  people().SelectFriendByPlate(friendPlateObject("F2"));
  EXPECT_FALSE(button("F1").isSelected);
  EXPECT_TRUE(button("F2").isSelected);
  people().DeselectFriend();
  EXPECT_FALSE(button("F2").isSelected);
  // A rebuild marks nobody once nobody is selected, though the last name is remembered.
  people().SetFriendsLocationsWithJSON(friends(4));
  EXPECT_EQ(people().selectedFriendName, "F2");
  EXPECT_FALSE(button("F2").isSelected);
}

TEST_F(FriendsMenuTest, ATapOnTheMapOrOnTheMenuButtonClosesTheRow) {
  people().SetFriendsLocationsWithJSON(friends(2));
  openRow();
  tap({540, 1200});  // the map, far from the row
  EXPECT_FALSE(people().menuOpen);

  tap(pixelOf(*people().friendMenu));
  EXPECT_TRUE(people().menuOpen);
  stepSeconds(0.5);
  tap(pixelOf(*people().friendMenu));
  EXPECT_FALSE(people().menuOpen) << "the menu button toggles; its press does not close and reopen";
}

TEST_F(FriendsMenuTest, AFriendsUpdateWhileOpenRebuildsTheButtonsResting) {
  people().SetFriendsLocationsWithJSON(friends(2));
  openRow();
  people().SetFriendsLocationsWithJSON(friends(3));
  EXPECT_FALSE(people().menuOpen);
  ASSERT_EQ(keys().size(), 3u);
  stepSeconds(0.5);
  for (const std::string& key : keys()) {
    EXPECT_FALSE(button(key).isOut) << key;
    EXPECT_EQ(button(key).sceneObject().transform().position(), button(key).inPosition) << key;
  }
  EXPECT_FALSE(strip().img->enabled());

  // The same people again: the buttons stay.
  const FriendButton* kept = &button("F0");
  people().SetFriendsLocationsWithJSON(friends(3) + " ");
  EXPECT_EQ(&button("F0"), kept);
}

TEST_F(FriendsMenuTest, TheMenuHidesDuringAReplayAndIgnoresTapsInARMode) {
  people().SetFriendsLocationsWithJSON(friends(2, 6));
  openRow();
  step();
  people().SelectFriendByPlate(friendPlateObject("F0"));
  stepSeconds(0.2);
  friendPlate("F0")->ReplayClick();
  ASSERT_TRUE(Replay::running());
  EXPECT_FALSE(people().menuOpen);
  EXPECT_FALSE(people().topLevelItemCanvas->activeSelf());
  EXPECT_EQ(button("F0").sceneObject().transform().position(), button("F0").inPosition)
      << "hidden in the middle of its slide, a button takes its resting place";
  Replay::Instance->FastStopReplay();
  EXPECT_TRUE(people().topLevelItemCanvas->activeSelf());

  auto& ar = engine_.createObject("AR").addComponent<AR_MNG>();
  step();
  ar.AR_OnOff = true;
  people().FriendMenuClicked();
  EXPECT_FALSE(people().menuOpen);
  ar.AR_OnOff = false;
  people().FriendMenuClicked();
  EXPECT_TRUE(people().menuOpen);
}

TEST_F(FriendsMenuTest, ButtonsAreInactiveWhileAnAreaLoads) {
  people().SetFriendsLocationsWithJSON(friends(2));
  people().MapChangedEnabledState(false);
  EXPECT_FALSE(button("F0").sceneObject().activeSelf());
  people().friendMenuEnabled = false;
  people().MapChangedEnabledState(true);
  EXPECT_TRUE(button("F0").sceneObject().activeSelf());
  EXPECT_TRUE(people().friendMenuEnabled);

  people().mapAreaChanging();
  EXPECT_TRUE(people().currentFriendButtons.empty());
  EXPECT_FALSE(people().friendMenu->activeSelf());
}

}  // namespace
}  // namespace skimap::testing
