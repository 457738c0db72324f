// Taps on the label layer's point-of-interest markers: a shown marker opens its point's popup,
// a press on another marker switches the popup in the same frame without the map's touch-down
// work closing it, and a hidden marker opens nothing.
#include "tests/map_labels/LabelFixture.h"

#include "engine/input/Input.h"
#include "labels/POILabel.h"
#include "ui/POI_Popup.h"
#include "ui/WindowMNG.h"

namespace skimap::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

class MarkerTapTest : public LabelTest {
 protected:
  MarkerTapTest() {
    CreateTerrain::Instance->loadingTextBG->setActive(false);
    lookFrom({0, 60, 0}, {0, 0, 200});
    place({poiAt("A", groundAt({400, 300})), poiAt("B", groundAt({880, 300}))});
    step(30);
  }
  Vec3 groundAt(Vec2 pixel) const {
    const engine::Ray ray = camera().screenPointToRay(pixel);
    return ray.getPoint((1 - ray.origin.y) / ray.direction.y);
  }
  static POIRo poiAt(const std::string& id, Vec3 at) {
    POIRo poi;
    poi.id = id;
    poi.name = "Point " + id;
    poi.type = "hut";
    poi.label = Label::make(poi.name, at);
    poi.nameLabel = Label::make(poi.name, at);
    return poi;
  }
  void place(std::vector<POIRo> pois) {
    POIRo::all = std::make_shared<std::vector<POIRo>>(std::move(pois));
    CreateTerrain::Instance->createPOIs(*POIRo::all);
  }
  POILabel& marker(std::size_t i) const { return *dynamic_cast<POILabel*>((*POIRo::all)[i].marker.get()); }
  Vec2 markerPixel(std::size_t i) const {
    const Vec3 p = marker(i).sceneObject().transform().position();
    return {p.x, p.y};
  }
  void tap(Vec2 at) {
    engine::Input& input = *engine_.system<engine::Input>();
    input.touchDown(1, at);
    step();
    input.touchUp(1, at);
    step();
  }
  POI_Popup& popup() const { return *POI_Popup::Instance; }
};

TEST_F(MarkerTapTest, ShownMarkerOpensItsPopupAndAnotherSwitchesItInTheSameFrame) {
  ASSERT_TRUE(marker(0).isVisible);
  tap(markerPixel(0));
  EXPECT_TRUE(popup().IsWindowOpen());
  EXPECT_EQ(popup().clicked_ID, "A");
  EXPECT_EQ(popup().clicked_go.get(), &marker(0).sceneObject());
  tap(markerPixel(1));
  EXPECT_TRUE(popup().IsWindowOpen());
  EXPECT_EQ(popup().clicked_ID, "B");
  EXPECT_FALSE(WindowMNG::Instance->windowClicked);
}

TEST_F(MarkerTapTest, HiddenMarkerOpensNothing) {
  marker(0).ForceHidden(true);
  step(30);
  ASSERT_FALSE(marker(0).isVisible);
  tap(markerPixel(0));
  EXPECT_FALSE(popup().IsWindowOpen());
}

}  // namespace
}  // namespace skimap::testing
