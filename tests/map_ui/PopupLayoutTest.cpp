// The point-of-interest popup: its layout for the kinds of points, opening and closing, the
// opening animation, the second line's cut and the reports to the host app.
#include "tests/map_ui/PopupFixture.h"

#include "engine/ui/Text.h"

namespace skimap::testing {
namespace {

using engine::Vec3;

// Adds nothing to PopupTest but a suite name of its own. Each test starts with a new scene and an
// empty list of points, so it must add its records with addPoi before opening them.
class PoiPopupTest : public PopupTest {};

TEST_F(PoiPopupTest, PlainPointKeepsTheDesignedCardWithTheNameCentredAndNoButtons) {
  engine::SceneObject& marker = addPoi(poiNamed("p1", "Almhütte"));
  open(marker, "p1");
  EXPECT_TRUE(popup().IsWindowOpen());
  EXPECT_TRUE(popup().BG->activeSelf());
  EXPECT_EQ(rect(*popup().BG).size(), popup().origWinSize);
  EXPECT_EQ(popup().NameGO->getComponent<engine::Text>()->alignment(), engine::TextAnchor::MiddleCenter);
  // The list holds addresses of the popup's references, hence the double dereference, and a
  // failure prints the name of the part that was wrongly shown.
  for (const auto* hidden : {&popup().SubNameGO, &popup().PreviewPicGO, &popup().InfoGO, &popup().OrderBtnGO,
                             &popup().BrandLogoGO, &popup().WebcamStartGO})
    EXPECT_FALSE((*hidden)->activeSelf()) << (*hidden)->name();
  EXPECT_FALSE(MyCameraController::Instance->GetEnabled());
}

TEST_F(PoiPopupTest, BookablePointWithPreviewAndLogoMovesItsPartsAndGrowsTheCard) {
  POIRo poi = poiNamed("p1", "Sport Hof", "rental");
  poi.subName = "Verleih";
  poi.previewPic = "http://127.0.0.1:9/never.png";  // nothing listens: the room stays empty
  poi.hasDetails = true;
  poi.isBookable = true;
  poi.brand = "TestBrand";
  engine::SceneObject& marker = addPoi(poi);
  open(marker, "p1", "rental");

  const POI_Popup& p = popup();
  const auto place = [this](const engine::Ref<engine::SceneObject>& object) {
    return rect(*object).anchoredPosition3D();
  };
  EXPECT_EQ(place(p.PreviewPicGO), (p.origPreviewPos - Vec3{0, 10, 0}));
  // The preview's height counts as soon as the popup opens, although this picture never arrives,
  // so the parts below need not move later.
  EXPECT_EQ(p.currPrevHeight, 130);
  // Offsets are subtracted because up is positive y. The button drops by 150, which is the 130 of
  // the preview plus 20, and the logo sits 25 lower still at 175.
  EXPECT_EQ(place(p.OrderBtnGO), (p.origOrderBtnPos - Vec3{0, 150, 0}));
  EXPECT_TRUE(p.OrderBtnGO->activeSelf());
  EXPECT_EQ(place(p.BrandLogoGO), (p.origBrandPos - Vec3{0, 175, 0}));
  // The fixture's logo is 260 x 50 and is shown at half that size, keeping its proportions.
  EXPECT_EQ(rect(*p.BrandLogoGO).size(), (engine::Vec2{130, 25}));
  EXPECT_EQ(p.currLogoWidth, 130);
  EXPECT_TRUE(p.BrandLogoGO->activeSelf());
  EXPECT_EQ(rect(*p.BG).size(), (p.origWinSize + engine::Vec2{0, 195}));
  EXPECT_TRUE(p.InfoGO->activeSelf());
  EXPECT_EQ(p.NameGO->getComponent<engine::Text>()->alignment(), engine::TextAnchor::MiddleLeft);
  // A one-line name: the second line stays at its designed place.
  EXPECT_EQ(place(p.SubNameGO), p.origSubNamePos);
}

TEST_F(PoiPopupTest, TallerNamePushesTheSecondLineDownByAThirdOfItsExtraHeight) {
  POIRo poi = poiNamed("p1", "Gasthof zur schönen Aussicht am oberen Ende der Talabfahrt");
  poi.subName = "Hütte";
  engine::SceneObject& marker = addPoi(poi);
  open(marker, "p1");
  const float extraName = popup().NameGO->getComponent<engine::Text>()->preferredHeight() - popup().origNameH;
  ASSERT_GT(extraName, 0);
  // The same rule as for a lift's type line: a third of the extra height, so 30 units more would
  // move the second line down by 10.
  EXPECT_NEAR(rect(*popup().SubNameGO).anchoredPosition3D().y, popup().origSubNamePos.y - extraName / 3, 1e-3);
}

TEST_F(PoiPopupTest, WebcamWithoutPreviewShowsItsButtonInThePreviewsRoomAndNoDetails) {
  POIRo poi = poiNamed("cam", "Gipfelkamera", "webcam");
  poi.subName = "Bergstation";
  poi.hasDetails = true;
  engine::SceneObject& marker = addPoi(poi);
  open(marker, "cam", "webcam");
  EXPECT_TRUE(popup().WebcamStartGO->activeSelf());
  EXPECT_EQ(rect(*popup().WebcamStartGO).anchoredPosition3D(), (popup().origWebcamStartPos - Vec3{0, 10, 0}));
  // The point has details, yet a webcam offers no details button: its type decides here, not the
  // flag.
  EXPECT_FALSE(popup().InfoGO->activeSelf());
  // The card grows by 140, the 130 of the preview's room plus 10, even without a preview picture.
  EXPECT_EQ(rect(*popup().BG).size(), (popup().origWinSize + engine::Vec2{0, 140}));
}

TEST_F(PoiPopupTest, MissingLogoResourceLeavesTheLogoHiddenAndTheCardUngrown) {
  POIRo poi = poiNamed("p1", "Shop", "shop");
  poi.hasDetails = true;
  // The store does hold "logos/TestBrand", so the entries with path parts show that a brand is not
  // resolved like a file path to reach it.
  for (const char* brand : {"NoSuchBrand", "../TestBrand", "/etc/passwd", "logos/../TestBrand"}) {
    poi.brand = brand;
    // Every round reuses the id "p1". Without clearing, the list would hold several records of
    // that id, and a lookup could return one with an earlier brand.
    POIRo::all->clear();
    engine::SceneObject& marker = addPoi(poi);
    open(marker, "p1", "shop");
    EXPECT_FALSE(popup().BrandLogoGO->activeSelf()) << brand;
    EXPECT_EQ(rect(*popup().BG).size(), popup().origWinSize) << brand;
    popup().CloseWindow();
  }
}

TEST_F(PoiPopupTest, LongSecondLineEndsInDotsAfterWhatFits) {
  POIRo poi = poiNamed("p1", "Hütte");
  poi.subName = "Ein sehr langer Untertitel, der nicht in eine einzige Zeile des Kastens passt";
  engine::SceneObject& marker = addPoi(poi);
  open(marker, "p1");
  const std::string shown = popup().SubNameGO->getComponent<engine::Text>()->text();
  ASSERT_LT(shown.size(), poi.subName.size());
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  // What stands before the dots must be an unchanged beginning of the second line. Sizes count
  // bytes, which equal characters here because the text is plain ASCII.
  EXPECT_EQ(poi.subName.substr(0, shown.size() - 3), shown.substr(0, shown.size() - 3));
}

TEST_F(PoiPopupTest, SameMarkerTwiceClosesAnotherSwitchesAndUnknownPointsOpenNothing) {
  engine::SceneObject& first = addPoi(poiNamed("a", "Alpha"));
  engine::SceneObject& second = addPoi(poiNamed("b", "Beta"));
  open(first, "a");
  open(first, "a");
  EXPECT_FALSE(popup().IsWindowOpen());
  EXPECT_TRUE(MyCameraController::Instance->GetEnabled());
  open(first, "a");
  open(second, "b");
  EXPECT_TRUE(popup().IsWindowOpen());
  EXPECT_EQ(popup().clicked_ID, "b");
  popup().CloseWindow();
  // Closing an already closed popup is allowed and must not disturb the next open.
  popup().CloseWindow();
  // The marker still exists but no record has this id, as after the points were replaced, so the
  // popup must stay shut.
  open(first, "removed-by-a-reload");
  EXPECT_FALSE(popup().IsWindowOpen());
  EXPECT_FALSE(popup().BG->activeSelf());
}

TEST_F(PoiPopupTest, OpeningAnimationOvershootsAndSettlesAfterOneSecondOfWallClock) {
  EXPECT_FLOAT_EQ(POI_Popup::animationScale(0), 0);
  EXPECT_FLOAT_EQ(POI_Popup::animationScale(1), 1);
  engine::SceneObject& marker = addPoi(poiNamed("p1", "Hütte"));
  engine_.setTimeScale(0);  // the animation runs on the wall clock
  open(marker, "p1");
  float largest = 0;
  // 58 frames of 1/60 s are about 0.97 s, just short of the animation's one second. The 4 further
  // frames below bring it to about 1.03 s, past the end.
  for (int frame = 0; frame < 58; ++frame) {
    step();
    largest = std::max(largest, popup().transform().localScale().x);
  }
  EXPECT_TRUE(popup().animationOn);
  // The scale peaks at about 1.1 before settling at 1. The tolerance allows for the peak falling
  // between two frames.
  EXPECT_NEAR(largest, 1.1f, 0.01f);
  step(4);
  EXPECT_FALSE(popup().animationOn);
  EXPECT_EQ(popup().transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(PoiPopupTest, ButtonsReportThePointToTheHostAndClose) {
  POIRo poi = poiNamed("p1", "Sport Mitterdorf", "rental");
  poi.hasDetails = true;
  poi.isBookable = true;
  engine::SceneObject& marker = addPoi(poi);
  POIRo cam = poiNamed("cam", "Gipfelkamera", "webcam");
  engine::SceneObject& camMarker = addPoi(cam);
  // The details and order buttons report the same operation and differ only in the last argument,
  // "true" for ordering. The webcam button sends just the id.
  const struct {
    const char* button;
    const char* id;
    const char* operation;
    std::vector<std::string> args;
  } cases[] = {
      {"InfoButton", "p1", "kelmoToMobileApp", {"p1", "rental", "false"}},
      {"OrderButton", "p1", "kelmoToMobileApp", {"p1", "rental", "true"}},
      {"WebcamStart", "cam", "kelmoToShowWebcam", {"cam"}},
  };
  for (const auto& c : cases) {
    // Emptied for each button, so the comparison below also proves that the tap reported exactly
    // once.
    host_->reports.clear();
    const bool webcam = std::string(c.id) == "cam";
    open(webcam ? camMarker : marker, c.id, webcam ? "webcam" : "rental");
    // The card is scaled while it opens, which shifts the button's centre, so the tap point is
    // taken only after 70 frames, about 1.17 s.
    settle();
    tap(centreOf(part(c.button)));
    EXPECT_EQ(reportsOf(c.operation), std::vector<std::vector<std::string>>{c.args}) << c.button;
    EXPECT_FALSE(popup().IsWindowOpen()) << c.button;
  }
}

TEST_F(PoiPopupTest, ButtonTextsComeFromTheLocalisedStrings) {
  // No popup is opened first: the button texts are already set once the scene has loaded.
  EXPECT_EQ(popup().OrderBtnTxtGO->getComponent<engine::Text>()->text(), "book now online");
  EXPECT_EQ(popup().poweredByGO->getComponent<engine::Text>()->text(), "powered by");
}

}  // namespace
}  // namespace skimap::testing
