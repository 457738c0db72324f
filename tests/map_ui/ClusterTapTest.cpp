// Taps on the label layer's cluster icons: a small cluster lists its points in the cluster popup
// and shows its highlighted look until the popup closes; a hidden marker over a shown one lets
// the tap through.
#include "tests/map_ui/LabelTapFixture.h"

#include "engine/ui/UiSystem.h"
#include "labels/POICluster.h"
#include "labels/POILabel.h"
#include "ui/Cluster_Popup.h"
#include "ui/POI_Popup.h"
#include "ui/WindowMNG.h"

namespace skimap::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

class ClusterTapTest : public LabelTapTest {
 protected:
  Cluster_Popup& popup() const { return *Cluster_Popup::Instance; }
};

TEST_F(ClusterTapTest, SmallClusterListsItsPointsAndIsHighlightedWhileTheListIsOpen) {
  const Vec3 spot = groundAt({640, 300});
  place({poiAt("A", spot, "toilet"), poiAt("B", spot + Vec3(0.2f, 0, 0), "hut"),
         poiAt("C", spot + Vec3(0, 0, 0.2f), "school")});
  step(30);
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
  place({poiAt("A", spot), poiAt("B", spot)});
  step(30);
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
