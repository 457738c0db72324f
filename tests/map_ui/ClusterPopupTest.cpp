// The cluster popup on the map scene: the list's order by group, the group heads with their
// icons and dotted lines, the card's height, paging of a list longer than a page, the details
// buttons (none on Android) and their reports, and clusters that cannot be listed.
#include "tests/map_ui/PopupFixture.h"

#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/LogRecorder.h"
#include "ui/Cluster_Popup.h"
#include "ui/POIClusterItem.h"

#include <string>
#include <vector>

namespace skimap::testing {
namespace {

using engine::Vec2;

class ClusterPopupTest : public PopupTest {
 protected:
  ClusterPopupTest() : cluster_(engine_.createObject("Cluster")) {}
  Cluster_Popup& list() const { return *Cluster_Popup::Instance; }
  /// Opens the popup for points as a tap on a cluster icon does.
  void openList(const std::vector<POIRo>& pois) { WindowMNG::Instance->OpenClusterPopup(cluster_, pois); }
  /// Points of the given types, named by their type and number.
  static std::vector<POIRo> pointsOf(const std::vector<std::string>& types) {
    std::vector<POIRo> pois;
    for (std::size_t i = 0; i < types.size(); ++i) pois.push_back(poiNamed(std::to_string(i), types[i] + " " + std::to_string(i), types[i]));
    return pois;
  }
  POIClusterItem& entry(std::size_t i) const { return *list().PoiClones.at(i)->getComponent<POIClusterItem>(); }
  std::vector<std::string> listedIds() const {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < list().PoiClones.size(); ++i) ids.push_back(entry(i).id);
    return ids;
  }
  float topOf(std::size_t i) const { return rect(entry(i).sceneObject()).anchoredPosition3D().y; }
  float scrollOffset() const { return rect(*list().ScrollGroup).anchoredPosition().y; }
  bool shown(const engine::Ref<engine::SceneObject>& object) const { return object->activeSelf(); }

  engine::SceneObject& cluster_;
};

TEST_F(ClusterPopupTest, PointsAreListedByGroupKeepingTheClustersOrderWithinAGroup) {
  EXPECT_EQ(Cluster_Popup::GroupOf("lodge"), Cluster_Popup::GroupOf("rental"));
  EXPECT_EQ(Cluster_Popup::GroupOf("ticketshop"), Cluster_Popup::GroupOf("ticketoffice"));
  EXPECT_EQ(Cluster_Popup::GroupOf("more"), 11);
  EXPECT_EQ(Cluster_Popup::GroupOf("Toilet"), Cluster_Popup::kOtherGroup) << "case-sensitive";

  // toilet, school, hut, toilet, lodge, then a point of an unlisted type and one of "more".
  openList(pointsOf({"toilet", "school", "hut", "toilet", "lodge", "viewpoint", "more", "parking"}));
  ASSERT_TRUE(list().IsWindowOpen());
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"1", "4", "2", "7", "0", "3", "6", "5"}));
  // Every change of type starts a group with its icon; the second toilet has none.
  const bool heads[] = {true, true, true, true, true, false, true, true};
  for (std::size_t i = 0; i < std::size(heads); ++i) {
    EXPECT_EQ(shown(entry(i).IconGO), heads[i]) << i;
    EXPECT_EQ(shown(entry(i).BGGO), heads[i]) << i;
  }
  EXPECT_EQ(entry(0).NameGO->getComponent<engine::Text>()->text(), "school 1");
  EXPECT_NE(entry(0).IconGO->getComponent<engine::Image>()->sprite(), nullptr);
}

TEST_F(ClusterPopupTest, GroupHeadsIconAndDottedLineRunBesideItsMembers) {
  // Two toilets and a parking place: the parking place heads the list, the first toilet heads
  // the second group with the dotted line beside the second toilet.
  openList(pointsOf({"toilet", "parking", "toilet"}));
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"1", "0", "2"}));
  const float d = list().lineDistance;
  const float s = list().lineDistanceS;
  const float first = entry(0).origPos.y;
  EXPECT_FLOAT_EQ(topOf(0), first);
  EXPECT_FLOAT_EQ(topOf(1), first - d);
  EXPECT_FLOAT_EQ(topOf(2), first - d - s);
  EXPECT_FALSE(shown(entry(0).dottedLineGO)) << "a group of one";
  ASSERT_TRUE(shown(entry(1).dottedLineGO));
  EXPECT_FALSE(shown(entry(2).dottedLineGO));
  // The line's rectangle covers twice the span of the members (drawn at half its height).
  const float designed = rect(*entry(2).dottedLineGO).size().y;
  EXPECT_FLOAT_EQ(rect(*entry(1).dottedLineGO).size().y, (designed + s - 19) * 2);
  // The card: the designed height plus the list's and the margin below it.
  EXPECT_EQ(rect(*list().BG).size(), (list().origWinSize + Vec2{0, d + s + list().ScrollAreaPadding}));

  // A list of one group shows no dotted line.
  openList(pointsOf({"hut", "hut", "hut"}));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(shown(entry(i).dottedLineGO)) << i;
  EXPECT_EQ(list().PoiClones.size(), 3u) << "the old entries are gone";
}

TEST_F(ClusterPopupTest, SecondLinesAndTallNamesMakeTheirEntriesTallerAndNamelessPointsKeepTheLine) {
  std::vector<POIRo> pois = pointsOf({"hut", "hut", "hut", "hut"});
  pois[0].subName = "Bergstation";
  pois[1].name = "Restaurant Refugi del Llac de Pessons an der Bergstation der Seilbahn";
  pois[2].name = "";
  openList(pois);
  const float s = list().lineDistanceS;
  const float nameExtra =
      entry(1).NameGO->getComponent<engine::Text>()->preferredHeight() - entry(1).origNameH;
  ASSERT_GT(nameExtra, 0);
  EXPECT_TRUE(shown(entry(0).SubNameGO));
  EXPECT_FALSE(shown(entry(1).SubNameGO));
  // The second line adds 5; the tall name half its extra height and sits a quarter lower.
  EXPECT_FLOAT_EQ(topOf(1), topOf(0) - s - 5 - nameExtra * 0.25f);
  EXPECT_FLOAT_EQ(topOf(2), topOf(0) - 2 * s - 5 - nameExtra * 0.5f);
  EXPECT_TRUE(shown(entry(2).NamelessIconGO));
  EXPECT_NE(entry(2).NamelessIconGO->getComponent<engine::Image>()->sprite(), nullptr);
  EXPECT_FALSE(shown(entry(3).NamelessIconGO));
  EXPECT_FLOAT_EQ(topOf(3), topOf(2) - s) << "the nameless entry takes one designed line";
}

TEST_F(ClusterPopupTest, ListTallerThanItsRoomPagesWithTheButtonsAndNeverPastItsEnds) {
  // Eleven toilets 30 apart: a list 300 high in a room of 200.
  list().lineDistanceS = 30;
  list().maxContentHeight = 200;
  openList(pointsOf(std::vector<std::string>(11, "toilet")));
  settle();
  EXPECT_TRUE(list().ScrollingNeeded);
  EXPECT_FLOAT_EQ(list().VisibleContentHeight, 150);
  EXPECT_FLOAT_EQ(list().MaxScrollValue, 150);
  EXPECT_EQ(rect(*list().BG).size(), (list().origWinSize + Vec2{0, 200}));
  EXPECT_FLOAT_EQ(rect(*list().ScrollMask).anchoredPosition().y, -list().SpaceForScrollers);
  EXPECT_EQ(rect(*list().ScrollMask).size(), (list().origWinSize + Vec2{-list().ScrollAreaPadding, 150}));
  EXPECT_FALSE(shown(list().ScrollBtn_Up));
  EXPECT_TRUE(shown(list().ScrollBtn_Down));
  EXPECT_FALSE(shown(list().ScrollAbdecker_Top));
  EXPECT_TRUE(shown(list().ScrollAbdecker_Bottom));

  // One press of the down button scrolls a page to the end in 0.3 s, easing out.
  tap(centreOf(*list().ScrollBtn_Down));
  EXPECT_TRUE(list().scrollAnimationOn);
  EXPECT_TRUE(shown(list().ScrollAbdecker_Top));
  step(7);
  EXPECT_GT(scrollOffset(), 75) << "past half way at half the time";
  EXPECT_LT(scrollOffset(), 150);
  step(12);
  EXPECT_FALSE(list().scrollAnimationOn);
  EXPECT_FLOAT_EQ(scrollOffset(), 150);
  EXPECT_TRUE(shown(list().ScrollBtn_Up));
  EXPECT_FALSE(shown(list().ScrollBtn_Down));
  EXPECT_TRUE(shown(list().ScrollAbdecker_Top));
  EXPECT_FALSE(shown(list().ScrollAbdecker_Bottom));
  EXPECT_TRUE(list().IsWindowOpen()) << "a press on a scroll button is a press on the popup";

  // At the end the down step does nothing; the up button goes back to the start.
  list().ScrollAction(-1);
  EXPECT_FALSE(list().scrollAnimationOn);
  tap(centreOf(*list().ScrollBtn_Up));
  step(20);
  EXPECT_FLOAT_EQ(scrollOffset(), 0);
  EXPECT_FALSE(shown(list().ScrollBtn_Up));
  list().ScrollAction(1);
  EXPECT_FALSE(list().scrollAnimationOn);

  // Fourteen toilets, 390 high: pages of 150 up to the end at 240, where the step stops.
  list().CloseWindow();
  list().maxContentHeight = 200;
  openList(pointsOf(std::vector<std::string>(14, "toilet")));
  ASSERT_FLOAT_EQ(list().MaxScrollValue, 240);
  for (float expected : {150.0f, 240.0f}) {
    list().ScrollAction(-1);
    step(20);
    EXPECT_FLOAT_EQ(scrollOffset(), expected);
    EXPECT_FLOAT_EQ(list().ScrollValue, expected);
  }
  EXPECT_TRUE(shown(list().ScrollBtn_Up));
  EXPECT_FALSE(shown(list().ScrollBtn_Down));
  // Closing while a page scrolls stops it; the next list starts at the top.
  list().ScrollAction(1);
  list().CloseWindow();
  EXPECT_FALSE(list().scrollAnimationOn);
  openList(pointsOf({"toilet"}));
  EXPECT_FLOAT_EQ(scrollOffset(), 0);
  EXPECT_FALSE(shown(list().ScrollBtn_Up));
  EXPECT_FALSE(shown(list().ScrollBtn_Down));
}

TEST_F(ClusterPopupTest, ListRoomFollowsTheScreenHeight) {
  // 800 pixels at 160 dpi: 800 - 134 - 13.
  EXPECT_FLOAT_EQ(list().maxContentHeight, 653);
}

TEST_F(ClusterPopupTest, EntriesWithDetailsReportToTheHostOffAndroidOnly) {
  std::vector<POIRo> pois = pointsOf({"hut", "hut", "rental"});
  pois[0].hasDetails = true;
  pois[0].subName = "Bergstation";
  pois[2].hasDetails = true;
  for (engine::Platform platform : {engine::Platform::Android, engine::Platform::IPhonePlayer}) {
    SCOPED_TRACE(engine::platformName(platform));
    engine_.system<engine::Device>()->setPlatform(platform);
    openList(pois);
    const bool offAndroid = platform != engine::Platform::Android;
    // Listed: rental (2), then the huts (0, 1).
    ASSERT_EQ(listedIds(), (std::vector<std::string>{"2", "0", "1"}));
    EXPECT_EQ(shown(entry(0).InfoGO), offAndroid);
    EXPECT_EQ(shown(entry(0).NameBtnGO), offAndroid);
    EXPECT_EQ(shown(entry(1).InfoGO), offAndroid);
    EXPECT_FALSE(shown(entry(2).InfoGO)) << "no details";
    EXPECT_FALSE(shown(entry(2).NameBtnGO));
    list().CloseWindow();
  }
  // Off Android the details button hands the point over and closes the list; so does the name.
  settle();
  openList(pois);
  settle();
  tap(centreOf(*entry(1).InfoGO));
  EXPECT_FALSE(list().IsWindowOpen());
  openList(pois);
  settle();
  tap(centreOf(*entry(0).NameBtnGO));
  EXPECT_FALSE(list().IsWindowOpen());
  EXPECT_EQ(reportsOf("kelmoToMobileApp"),
            (std::vector<std::vector<std::string>>{{"0", "hut", "false"}, {"2", "rental", "false"}}));
  EXPECT_TRUE(list().PoiClones.empty());
}

TEST_F(ClusterPopupTest, ClusterWithoutPointsOpensNothingAndAVanishedIconClosesCleanly) {
  LogRecorder log;
  openList({});
  EXPECT_FALSE(list().IsWindowOpen());
  EXPECT_EQ(log.texts(engine::LogType::Warning),
            (std::vector<std::string>{"Cluster_Popup: the cluster has no points to list"}));
  EXPECT_TRUE(MyCameraController::Instance->GetEnabled());

  // The icon goes (a regrouping or a reload replaces the clusters) while its list is open.
  openList(pointsOf({"hut", "toilet"}));
  ASSERT_TRUE(list().IsWindowOpen());
  EXPECT_FALSE(MyCameraController::Instance->GetEnabled());
  cluster_.destroy();
  step();
  tap({640, 700});
  EXPECT_FALSE(list().IsWindowOpen());
  EXPECT_TRUE(list().PoiClones.empty());
  EXPECT_FALSE(list().BG->activeSelf());
  EXPECT_TRUE(MyCameraController::Instance->GetEnabled());
}

}  // namespace
}  // namespace skimap::testing
