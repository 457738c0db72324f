// The layer menu in the map scene: where its buttons go, what a slope or point-of-interest
// button switches, the toggle's animation, and a new set of buttons per build.
#include "camera/Menu.h"
#include "camera/MenuButton.h"
#include "content/Slope.h"
#include "engine/core/SceneObject.h"
#include "engine/lines/Line.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "labels/VisibilityChecker.h"
#include "records/AreaRo.h"
#include "tests/map_bridge/MapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace skimap::testing {
namespace {

using engine::Vec2;

// Runs the layer menu inside a loaded map scene and follows a switch from the button to the lines,
// markers and icon it affects. The menu takes its buttons from static lists of ratings and point
// types, so a test fills these before a build; the slopes and points to be switched are put in
// static lists as well. Log texts are looked up whole, spaces included. Because the lists outlive
// a test, the fixture puts back or empties them at the end.
bool logged(const LogRecorder& log, const std::string& text) {
  const auto infos = log.texts(engine::LogType::Log);
  return std::find(infos.begin(), infos.end(), text) != infos.end();
}

class LayerMenuTest : public MapTest {
 public:
  LayerMenuTest() {
    // Saved before the map loads, so that the destructor restores what was there before this test.
    savedRatings = Slope::loadedRatings;
    savedTypes = POIRo::loadedTypes;
    loadMap();
    takeOver(areaJson());
    step();
    menu = Menu::Instance;
  }
  // Runs before the base fixture is torn down, so the static lists let go of their slopes and
  // points, with the lines and markers these refer to, while the scene is still there.
  ~LayerMenuTest() override {
    Slope::loadedRatings = savedRatings;
    POIRo::loadedTypes = savedTypes;
    Slope::all.clear();
    POIRo::all.reset();
  }

  /// Builds the buttons for ratings {1, 2, 3} and POI types {a, b}.
  void buildButtons() {
    // Both lists have to be filled before the build, which makes one button per entry, ratings
    // first.
    Slope::loadedRatings = {1, 2, 3};
    POIRo::loadedTypes = {"a", "b"};
    menu->CreateMenuItems();
  }
  // Takes the place in build order, not in the grid: with these lists button(3) is type "a", whose
  // grid index is 8.
  MenuButton& button(std::size_t i) const { return *menu->rtBtns.at(i)->sceneObject().getComponent<MenuButton>(); }
  engine::Color iconColour(std::size_t i) const {
    return menu->rtBtns.at(i)->sceneObject().child(1).getComponent<engine::Image>()->color();
  }
  float groupAlpha() const {
    return menu->rtMenuParent->sceneObject().getComponent<engine::CanvasGroup>()->alpha();
  }

  Menu* menu = nullptr;
  std::set<std::int32_t> savedRatings;
  std::vector<std::string> savedTypes;
};

TEST_F(LayerMenuTest, RatingsAndPoiTypesSitRightAlignedInTheirRows) {
  ASSERT_NE(menu, nullptr);
  LogRecorder log;
  buildButtons();
  // A row holds five places and fills from the right: three ratings take 2 to 4 of the first row,
  // two types take 8 and 9 of the second.
  EXPECT_EQ(menu->indexBtns, (std::vector<std::int32_t>{2, 3, 4, 8, 9}));
  struct Case {
    std::int32_t index;
    Vec2 at;
  };
  // Columns and rows are 100 apart and the last column is at x = 0. Index 8 is column 3 of the
  // second row, hence (-100, -200).
  for (const Case c : {Case{2, {-200, -100}}, Case{3, {-100, -100}}, Case{4, {0, -100}}, Case{8, {-100, -200}},
                       Case{9, {0, -200}}, Case{0, {-400, -100}}}) {
    EXPECT_EQ(menu->ButtonPosition(c.index, 1), c.at) << c.index;
  }
  // The second argument scales only the drop: half of -200 is -100, and x stays.
  EXPECT_EQ(menu->ButtonPosition(9, 0.5f), Vec2(0, -100));
  EXPECT_EQ(button(0).buttonType, MenuButton::Type::Slope);
  EXPECT_EQ(button(0).rating, 1);
  EXPECT_EQ(button(4).buttonType, MenuButton::Type::POI);
  EXPECT_EQ(button(4).type, "b");
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(button(i).isActive);
    EXPECT_FALSE(menu->rtBtns[i]->sceneObject().child(0).activeSelf());
    EXPECT_TRUE(menu->rtBtns[i]->sceneObject().child(2).activeSelf());
  }
  EXPECT_TRUE(logged(log, "Buttons: 5"));
}

TEST_F(LayerMenuTest, ANewBuildReplacesTheButtonsInsteadOfStackingThem) {
  buildButtons();
  buildButtons();
  step();
  EXPECT_EQ(menu->rtBtns.size(), 5u);
  // If the first build's buttons stayed, there would be 10 children here.
  EXPECT_EQ(menu->rtMenuParent->sceneObject().childCount(), 5);
}

TEST_F(LayerMenuTest, SwitchingARatingOffFadesItsLinesHidesItsPlatesAndTintsTheIcon) {
  auto slope = std::make_shared<Slope>();
  slope->rating = 1;
  engine::Line& line = engine::Line::create(engine_, "blue", 2);
  line.setPoints(std::vector<engine::Vec3>{{0, 0, 0}, {1, 0, 0}});
  // An alpha of 0.7 differs from both the faded 0.2 and the restored 1, so neither check can pass
  // on a line that was never touched.
  line.setColor(hub().GetColourForRating(1).withAlpha(0.7f));
  slope->lines.push_back(line);
  auto& plate = engine_.createObject("plate").addComponent<VisibilityChecker>();
  slope->markers.push_back(plate);
  auto red = std::make_shared<Slope>();
  red->rating = 2;
  engine::Line& redLine = engine::Line::create(engine_, "red", 2);
  red->lines.push_back(redLine);
  Slope::all = {slope, red};
  buildButtons();
  const engine::Color redBefore = redLine.color();

  LogRecorder log;
  button(0).onPointerDown({});
  // The text says True although this press switches the rating off.
  EXPECT_TRUE(logged(log, "Slope 1  True"));
  EXPECT_FALSE(button(0).isActive);
  EXPECT_NEAR(line.color().a, 0.2f, 0.01f);
  // Only the alpha fades; the blue itself stays.
  EXPECT_NEAR(line.color().b, 1.0f, 0.01f);
  EXPECT_TRUE(plate.forceHidden);
  EXPECT_NEAR(iconColour(0).a, 0.2f, 0.01f);
  EXPECT_FALSE(menu->rtBtns[0]->sceneObject().child(2).activeSelf());
  EXPECT_EQ(redLine.color(), redBefore);  // other ratings keep their look

  button(0).onPointerDown({});
  EXPECT_TRUE(button(0).isActive);
  EXPECT_NEAR(line.color().a, 1.0f, 0.01f);  // the configured colour's own alpha
  EXPECT_FALSE(plate.forceHidden);
  EXPECT_NEAR(iconColour(0).a, 1.0f, 0.01f);
}

TEST_F(LayerMenuTest, APoiTypeSwitchedOffHidesItsMarkersAndKeepsThePoints) {
  auto pois = std::make_shared<std::vector<POIRo>>(3);
  const char* types[] = {"a", "b", "a"};
  std::vector<VisibilityChecker*> markers;
  for (std::size_t i = 0; i < 3; ++i) {
    (*pois)[i].type = types[i];
    auto& marker = engine_.createObject("poi").addComponent<VisibilityChecker>();
    (*pois)[i].marker = marker;
    markers.push_back(&marker);
  }
  POIRo::all = pois;
  buildButtons();
  // Switches the first and third point, which share type "a", and leaves the one of type "b"
  // alone.
  button(3).SetActive(false);  // type "a"
  EXPECT_TRUE(markers[0]->forceHidden);
  EXPECT_FALSE(markers[1]->forceHidden);
  EXPECT_TRUE(markers[2]->forceHidden);
  EXPECT_EQ(POIRo::all->size(), 3u);
  button(3).SetActive(true);
  EXPECT_FALSE(markers[0]->forceHidden);
  EXPECT_FALSE(markers[2]->forceHidden);
}

TEST_F(LayerMenuTest, TheMenuDropsInAndTwoQuickTogglesLeaveItHidden) {
  buildButtons();
  EXPECT_FALSE(menu->menuVisible);
  menu->ToggleMenu();
  stepSeconds(0.4);
  // The bounds are wide because 0.4 s is only about half of the 0.77 s the animation takes.
  EXPECT_GT(groupAlpha(), 0.2f);
  EXPECT_LT(groupAlpha(), 0.9f);
  stepSeconds(0.6);  // 1 / 1.3 s in all
  EXPECT_FLOAT_EQ(groupAlpha(), 1);
  // Fully open, the button sits at its grid place; hidden, it keeps its x and goes back up to y =
  // 0.
  EXPECT_EQ(menu->rtBtns[3]->anchoredPosition(), Vec2(-100, -200));

  menu->ToggleMenu();
  step(3);
  menu->ToggleMenu();  // restarts in the new direction
  // The third toggle since the menu was open, so it ends hidden, although the first was cut short
  // after three frames.
  menu->ToggleMenu();
  EXPECT_FALSE(menu->menuVisible);
  stepSeconds(1);
  EXPECT_FLOAT_EQ(groupAlpha(), 0);
  EXPECT_EQ(menu->rtBtns[3]->anchoredPosition(), Vec2(-100, 0));
}

TEST_F(LayerMenuTest, EachFinishedBuildMakesTheButtons) {
  Slope::loadedRatings = {0, 1};
  POIRo::loadedTypes = {};
  LogRecorder log;
  // No direct call to the build here: the hub's end-of-loading notice has to trigger it. With two
  // ratings and no types the buttons fill just the last two places of the first row.
  hub().loadingJobFinished();
  EXPECT_EQ(menu->rtBtns.size(), 2u);
  EXPECT_EQ(menu->indexBtns, (std::vector<std::int32_t>{3, 4}));
  EXPECT_TRUE(logged(log, "Buttons: 2"));
}

}  // namespace
}  // namespace skimap::testing
