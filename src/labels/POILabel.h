// The marker of one point of interest: its type icon on the label canvas, hidden when its point
// joins a cluster, flashing while the host app's "jumpToPoi" highlights it (the cluster that
// stands for it flashes instead while it is clustered).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "labels/VisibilityChecker.h"

#include <string>

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace skimap {

class POICluster;

/// A point of interest's marker (see the file comment).
class POILabel : public VisibilityChecker {
 public:
  POILabel();

  engine::Ref<engine::Image> imgIcon;          ///< shows the type icon
  engine::Ref<engine::Image> imgFlashOverlay;  ///< highlighted look, inactive unless flashing
  engine::Ref<POICluster> inCluster;           ///< the cluster standing for the point, or none
  std::string type;                            ///< the point's type
  std::string ID;                              ///< the point's id
  bool animating = false;                      ///< the highlight task is wanted

  /// Keeps the type and shows its icon.
  void SetType(const std::string& newType);
  /// Keeps the id.
  void SetID(const std::string& newId) { ID = newId; }
  /// The point's id.
  const std::string& GetID() const { return ID; }
  /// The point's type.
  const std::string& GetType() const { return type; }
  /// The sprite of the icon.
  const engine::Sprite* GetIcon() const;
  /// Places the anchor exactly at the point.
  void SetLocation(const engine::Vec3& location) override;
  /// Shows the marker and starts flashing it.
  void HighlightAnim();
  /// Shows the marker with its highlighted look.
  void Highlight();
  /// Stops flashing and shows the marker's normal look.
  void StopHighlight();

  void onDestroy() override;

 private:
  engine::Task HighlightCoroutine();
  void setOverlay(bool shown) const;

  engine::TaskHandle highlightTask_;
};

}  // namespace skimap
