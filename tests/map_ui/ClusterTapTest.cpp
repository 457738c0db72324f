// Taps on the label layer's cluster icons: a small cluster lists its points in the cluster popup
// and shows its highlighted look until the popup closes; a hidden marker over a shown one lets
// the tap through.
#include "tests/map_labels/LabelFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "labels/POICluster.h"
#include "labels/POILabel.h"
#include "ui/POI_Popup.h"
#include "ui/Cluster_Popup.h"
#include "ui/WindowMNG.h"

namespace skimap::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

class ClusterTapTest : public LabelTest {
 protected:
  ClusterTapTest() {
    CreateTerrain::Instance->loadingTextBG->setActive(false);
    lookFrom({0, 60, 0}, {0, 0, 200});
  }
  Vec3 groundAt(Vec2 pixel) const {
    const engine::Ray ray = camera().screenPointToRay(pixel);
    return ray.getPoint((1 - ray.origin.y) / ray.direction.y);
  }
  static POIRo poiAt(const std::string& id, const std::string& type, Vec3 at) {
    POIRo poi;
    poi.id = id;
    poi.name = "Point " + id;
    poi.type = type;
    poi.label = Label::make(poi.name, at);
    poi.nameLabel = Label::make(poi.name, at);
    return poi;
  }
  void place(std::vector<POIRo> pois) {
    POIRo::all = std::make_shared<std::vector<POIRo>>(std::move(pois));
    CreateTerrain::Instance->createPOIs(*POIRo::all);
    step(30);
  }
  void press(Vec2 at) {
    engine_.system<engine::Input>()->touchDown(1, at);
    step();
  }
  void release(Vec2 at) {
    engine_.system<engine::Input>()->touchUp(1, at);
    step();
  }
  void tap(Vec2 at) {
    press(at);
    release(at);
  }
  Cluster_Popup& popup() const { return *Cluster_Popup::Instance; }
};

TEST_F(ClusterTapTest, SmallClusterListsItsPointsAndIsHighlightedWhileTheListIsOpen) {
  const Vec3 spot = groundAt({640, 300});
  place({poiAt("A", "toilet", spot), poiAt("B", "hut", spot + Vec3(0.2f, 0, 0)),
         poiAt("C", "school", spot + Vec3(0, 0, 0.2f))});
  ASSERT_EQ(labels().poiClusters.size(), 1u);
  POICluster& cluster = *labels().poiClusters[0];
  const Vec3 at = cluster.sceneObject().transform().position();
  tap({at.x, at.y});
  ASSERT_TRUE(popup().IsWindowOpen());
  EXPECT_EQ(popup().PoiClones.size(), 3u);
  EXPECT_EQ(popup().clicked_go.get(), &cluster.sceneObject());
  EXPECT_TRUE(cluster.clusterFlashOverlay->activeSelf());
  EXPECT_FALSE(MyCameraController::Instance->GetEnabled());
  // A finger on the map closes the list and the icon looks as before; lifting it regroups the
  // points, which replaces the cluster icons.
  press({100, 700});
  EXPECT_FALSE(popup().IsWindowOpen());
  EXPECT_FALSE(cluster.clusterFlashOverlay->activeSelf());
  EXPECT_TRUE(cluster.clusterPOI->activeSelf());
  EXPECT_TRUE(popup().PoiClones.empty());
  EXPECT_TRUE(MyCameraController::Instance->GetEnabled());
  release({100, 700});
  EXPECT_EQ(labels().poiClusters.size(), 1u);
}

TEST_F(ClusterTapTest, HiddenMarkerOverAShownOneLetsTheTapThrough) {
  const Vec3 spot = groundAt({640, 300});
  place({poiAt("A", "hut", spot), poiAt("B", "hut", spot)});
  for (const auto& cluster : labels().poiClusters) cluster->sceneObject().destroy();
  labels().poiClusters.clear();
  auto& a = *dynamic_cast<POILabel*>((*POIRo::all)[0].marker.get());
  auto& b = *dynamic_cast<POILabel*>((*POIRo::all)[1].marker.get());
  a.inCluster = nullptr;
  b.inCluster = nullptr;
  a.SetVisible(true, false);
  // B fades out over A (as an overlapped marker does), its tap area on top.
  b.SetVisible(true, false);
  b.SetVisible(false, false);
  b.sceneObject().setAsLastSibling();
  ASSERT_TRUE(a.isVisible);
  const Vec3 at = a.sceneObject().transform().position();
  ASSERT_EQ(engine_.system<engine::UiSystem>()->raycast({at.x, at.y})->parent(), &a.sceneObject())
      << "the hidden marker's tap area takes no presses";
  press({at.x, at.y});
  EXPECT_TRUE(POI_Popup::Instance->IsWindowOpen());
  EXPECT_EQ(POI_Popup::Instance->clicked_ID, "A");
}

}  // namespace
}  // namespace skimap::testing
