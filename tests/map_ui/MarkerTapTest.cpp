// Taps on the label layer's point-of-interest markers: a shown marker opens its point's popup,
// a press on another marker switches the popup in the same frame without the map's touch-down
// work closing it, and a hidden marker opens nothing.
#include "tests/map_ui/LabelTapFixture.h"

#include "labels/POILabel.h"
#include "ui/POI_Popup.h"
#include "ui/WindowMNG.h"

namespace skimap::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

class MarkerTapTest : public LabelTapTest {
 protected:
  MarkerTapTest() {
    place({poiAt("A", groundAt({400, 300})), poiAt("B", groundAt({880, 300}))});
    step(30);
  }
  POILabel& marker(std::size_t i) const { return *dynamic_cast<POILabel*>((*POIRo::all)[i].marker.get()); }
  Vec2 markerPixel(std::size_t i) const {
    const Vec3 p = marker(i).sceneObject().transform().position();
    return {p.x, p.y};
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
