// A cluster icon: one badge with a count standing for several points of interest that crowd
// together on screen. A tap flies towards a large cluster from afar, or lists its points.
#pragma once

#include "engine/core/Object.h"
#include "labels/VisibilityChecker.h"
#include "records/AreaRo.h"

#include <vector>

namespace engine {
class Transform;
}

namespace skimap {

/// A cluster icon (see the file comment).
class POICluster : public VisibilityChecker {
 public:
  /// More points than this fly the camera closer on a tap from afar.
  static constexpr int kMostPointsListed = 9;
  /// Nearer than this a tap lists the points whatever their number, world units.
  static constexpr float kNearestFlight = 50;

  POICluster();

  engine::Ref<engine::SceneObject> clusterPOI;           ///< the normal cluster image
  engine::Ref<engine::SceneObject> clusterFlashOverlay;  ///< the highlighted cluster image
  engine::Vec3 mapPosition{0};     ///< the cluster's world position
  std::vector<POIRo> myPois;       ///< the points it stands for, in clustering order
  float distanceBetweenPOIs = 0;   ///< diagonal of the box around its points, world units

  /// Places the anchor exactly at the centre and keeps it as mapPosition.
  void SetLocation(const engine::Vec3& location) override;
  /// Takes the points, marks their markers as clustered and shows the count.
  void SetPOIs(const std::vector<const POIRo*>& pois);
  /// Number of points.
  int GetPoiCnt() const { return static_cast<int>(myPois.size()); }
  /// True when a tap should fly towards the cluster; false when it should list its points.
  bool CalculateFlyToOrPopup();
  /// Flies the camera to the cluster.
  void FlyTo();
  /// Lists the cluster's points in the cluster popup (also the named message "OpenClusterPopup").
  void OpenClusterPopup(engine::SceneObject& clickedGo);
  /// Shows the highlighted image.
  void Highlight() { ShowHighlightImageForType("", true); }
  /// Shows the normal image.
  void StopHighlight() { ShowHighlightImageForType("", false); }
  /// Shows the highlighted image (the type is not used).
  void HighlightAnim(const std::string& type) { ShowHighlightImageForType(type, true); }
  /// Shows the highlighted (true) or the normal image (the type is not used).
  void ShowHighlightImageForType(const std::string& type, bool show);

  /// The count text: the number, or "9" with a small plus from 10 points on.
  static std::string CountText(int count);
};

}  // namespace skimap
