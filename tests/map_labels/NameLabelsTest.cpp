// Name labels and the sorting that resolves their overlaps: nearer labels are drawn above and
// hide the farther ones they overlap; city and peak labels size themselves by distance; a
// finger on the map hides them and its lifting brings them back, as does the settling camera.
#include "LabelFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "labels/CityLabel.h"
#include "labels/MountainLabel.h"

namespace skimap::testing {
namespace {

using engine::Vec3;

class NameLabelsTest : public LabelTest {
 protected:
  NameLabelsTest() { lookFrom({0, 0.5f, 0}, {0, 0, 400}); }
  // A point straight ahead at a distance from the camera (on the ground).
  Vec3 ahead(float distance) const {
    const Vec3 eye = camera().transform().position();
    const float along = std::sqrt(distance * distance - eye.y * eye.y);
    return {0, 0, along};
  }
  CityLabel& cityOf(const SettlementArea& area) const {
    return *area.labels.front()->gameObject->getComponent<CityLabel>();
  }
  // Places the labels at their anchors and resolves overlaps, as the settling camera does.
  void settle() {
    labels().settleCam = 1;
    step();
  }
};

TEST_F(NameLabelsTest, NearestOfOverlappingCitiesStaysTheOthersAreHiddenAndMarked) {
  auto nearCity = settlement("Soldeu", "", ahead(100));
  auto midCity = settlement("El Tarter", "", ahead(200));
  auto farCity = settlement("Canillo", "", ahead(300));
  labels().addCityNamePlate({farCity, nearCity, midCity}, true);
  settle();  // placed this frame, sorted with their new rectangles in the next
  settle();
  CityLabel& nearLabel = cityOf(*nearCity);
  EXPECT_TRUE(nearLabel.isVisible);
  EXPECT_FALSE(nearLabel.hiddenByMouseDown);
  for (const auto* area : {midCity.get(), farCity.get()}) {
    SCOPED_TRACE(area->name);
    EXPECT_TRUE(cityOf(*area).hiddenByMouseDown);
    EXPECT_FALSE(cityOf(*area).isVisible);
    EXPECT_FALSE(cityOf(*area).txtName->sceneObject().activeInHierarchy()) << "name labels never fade";
  }
  // Drawn nearest on top: the nearest has the highest sibling index.
  EXPECT_GT(nearLabel.sceneObject().siblingIndex(), cityOf(*midCity).sceneObject().siblingIndex());
  EXPECT_GT(cityOf(*midCity).sceneObject().siblingIndex(), cityOf(*farCity).sceneObject().siblingIndex());

  // Turned so that they spread across the screen, they no longer overlap and show again.
  midCity->labels.front()->position = {-60, 0, 190};
  farCity->labels.front()->position = {70, 0, 290};
  midCity->labels.front()->gameObject->getComponent<CityLabel>()->SetLocation(midCity->labels.front()->position);
  farCity->labels.front()->gameObject->getComponent<CityLabel>()->SetLocation(farCity->labels.front()->position);
  settle();
  settle();
  EXPECT_TRUE(cityOf(*midCity).isVisible);
  EXPECT_TRUE(cityOf(*farCity).isVisible);
}

TEST_F(NameLabelsTest, PeakIsHiddenByItsAltitudePlateAlone) {
  // A city in front; a peak just above it so that only the peak's altitude plate (below its
  // name) reaches the city's name plate.
  auto city = settlement("Pas", "", ahead(120));
  labels().addCityNamePlate({city}, true);
  const std::vector<MountainPeakRo> peaks{peak("Pic Blanc", 2962, ahead(150))};
  labels().addPeaksNamePlate(peaks, true);
  auto& mountain = *peaks[0].labels.front()->gameObject->getComponent<MountainLabel>();
  EXPECT_EQ(mountain.childLabels[1]->text(), "2962 m");
  EXPECT_EQ(mountain.numberOfLabels, 2);
  settle();
  settle();
  const engine::Rect cityRect = cityOf(*city).GetCanvasRect();
  // Lift the peak on screen until its name plate clears the city's plate.
  const auto clearOfCity = [&] { return !mountain.GetCanvasRect().overlaps(cityRect); };
  Vec3 at = peaks[0].labels.front()->position;
  for (int i = 0; i < 200 && !clearOfCity(); ++i) {
    at.y += 0.05f;
    peaks[0].labels.front()->position = at;
    mountain.SetLocation(at);
    settle();
  }
  ASSERT_TRUE(clearOfCity());
  ASSERT_TRUE(mountain.GetAdditionalCanvasRect().overlaps(cityRect));
  settle();
  EXPECT_TRUE(mountain.hiddenByMouseDown);
  EXPECT_FALSE(mountain.isVisible);
}

TEST_F(NameLabelsTest, CityLabelSizesByDistance) {
  struct Case {
    float distance;
    int nameFont, subFont;
    float alpha, subDrop;
  };
  for (const Case& c : {Case{100, 12, 9, 0.8f, 12.8f}, Case{400, 7, 5, 0.5f, 8}, Case{257.5f, 9, 7, 0.65f, 10.4f}}) {
    SCOPED_TRACE(c.distance);
    auto area = settlement("Encamp", "Grau Roig", ahead(c.distance));
    labels().addCityNamePlate({area}, true);
    CityLabel& city = cityOf(*area);
    city.CalculateDistanceToCamera();
    city.ResizeText();
    EXPECT_NEAR(city.alpha, c.alpha, 1e-5);
    EXPECT_EQ(city.txtName->fontSize(), c.nameFont);
    EXPECT_EQ(city.txtSubName->fontSize(), c.subFont);
    EXPECT_NEAR(city.imgBackingMaskName->color().a, c.alpha, 1e-5);
    EXPECT_EQ(city.imgBackingMaskName->color().r, 1);
    EXPECT_NEAR(city.txtSubName->rectTransform().anchoredPosition().y, -c.subDrop, 1e-4);
    const engine::Vec2 plate = city.imgBackingMaskName->rectTransform().size();
    EXPECT_FLOAT_EQ(plate.x, city.txtName->preferredWidth() + 10);
    EXPECT_FLOAT_EQ(plate.y, city.txtName->preferredHeight() + 10);
  }
}

TEST_F(NameLabelsTest, CityStrategiesAndTheDistanceLimit) {
  auto nameOnly = settlement("Arinsal", "Pal", {-100, 0, 150}, RenderStrategy::NameOnly);
  auto subOnly = settlement("Erts", "La Massana", {100, 0, 150}, RenderStrategy::SubNameOnly);
  auto far = settlement("Ordino", "", ahead(520));
  labels().addCityNamePlate({nameOnly, subOnly, far}, true);
  EXPECT_FALSE(cityOf(*nameOnly).displayTxtSubName);
  EXPECT_EQ(cityOf(*nameOnly).numberOfLabels, 1);
  EXPECT_FALSE(cityOf(*subOnly).displayTxtName);
  EXPECT_TRUE(cityOf(*subOnly).displayTxtSubName);
  settle();
  settle();
  EXPECT_TRUE(cityOf(*nameOnly).isVisible);
  EXPECT_FALSE(cityOf(*nameOnly).txtSubName->sceneObject().activeInHierarchy());
  EXPECT_TRUE(cityOf(*subOnly).txtSubName->sceneObject().activeInHierarchy());
  EXPECT_FALSE(cityOf(*subOnly).txtName->sceneObject().activeInHierarchy());
  // The hidden name plate still gives the overlap rectangle, at its template size.
  EXPECT_GT(cityOf(*subOnly).GetCanvasRect().width, 0);
  // Also when the last sort found it overlapped (the first sort meets every label unplaced).
  EXPECT_FALSE(cityOf(*far).isVisible) << "farther than 500 units";
}

TEST_F(NameLabelsTest, PeakSizesByDistance) {
  const std::vector<MountainPeakRo> peaks{peak("Casamanya", 2740, ahead(50))};
  labels().addPeaksNamePlate(peaks, true);
  auto& mountain = *peaks[0].labels.front()->gameObject->getComponent<MountainLabel>();
  mountain.CalculateDistanceToCamera();
  mountain.ResizeText();
  EXPECT_EQ(mountain.childLabels[0]->fontSize(), 11);
  EXPECT_EQ(mountain.childLabels[1]->fontSize(), 6);
  EXPECT_NEAR(mountain.childLabels[0]->rectTransform().anchoredPosition().y, 28.37f, 0.01f);
  mountain.distanceToCamera = 400;
  mountain.ResizeText();
  EXPECT_NEAR(mountain.alpha, 0.4f, 1e-5);
  EXPECT_EQ(mountain.childLabels[0]->fontSize(), 7);
  EXPECT_EQ(mountain.childLabels[1]->fontSize(), 4);
}

TEST_F(NameLabelsTest, FingerDownHidesNameLabelsAndLiftingBringsThemBack) {
  auto city = settlement("Soldeu", "", ahead(150));
  labels().addCityNamePlate({city}, true);
  settle();
  settle();
  ASSERT_TRUE(cityOf(*city).isVisible);
  engine::Input& input = *engine_.system<engine::Input>();
  input.touchDown(1, {640, 100});
  step();
  EXPECT_TRUE(cityOf(*city).HiddenOnMouseDown);
  EXPECT_FALSE(cityOf(*city).txtName->sceneObject().activeInHierarchy());
  input.touchUp(1, {640, 100});
  step();
  EXPECT_FALSE(cityOf(*city).HiddenOnMouseDown);
  EXPECT_TRUE(cityOf(*city).isVisible);
}

TEST_F(NameLabelsTest, ShownMapSettlesOverTwoFramesAndSortsAgainAfterADelay) {
  auto city = settlement("Soldeu", "", ahead(150));
  labels().addCityNamePlate({city}, true);
  labels().settleCam = 0;
  step();
  CityLabel& label = cityOf(*city);
  labels().MapChangedEnabledState(true);
  EXPECT_EQ(labels().settleCam, 2);
  step();  // touch-down work: the name labels are hidden
  EXPECT_TRUE(label.HiddenOnMouseDown);
  EXPECT_EQ(labels().settleCam, 1);
  step();  // touch-up work: shown and sorted
  EXPECT_FALSE(label.HiddenOnMouseDown);
  EXPECT_TRUE(label.isVisible);
  EXPECT_EQ(labels().settleCam, 0);
  // 0.3 s after the call the delayed sort runs once more: a label moved off screen goes.
  city->labels.front()->position = {0, 0, -200};
  label.SetLocation({0, 0, -200});
  stepSeconds(0.15);
  EXPECT_TRUE(label.isVisible);
  stepSeconds(0.2);
  EXPECT_FALSE(label.isVisible);
}

}  // namespace
}  // namespace skimap::testing
