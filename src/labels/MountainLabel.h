// The name label of a peak: its name over its altitude in metres, above a small pointer at the
// summit. The name shrinks with distance and sits lower as the peak gets farther. Like every
// name label it never fades and vanishes while a finger is on the map.
#pragma once

#include "engine/core/Object.h"
#include "labels/VisibilityChecker.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace skimap {

/// A peak's name label (see the file comment).
class MountainLabel : public VisibilityChecker {
 public:
  MountainLabel();

  std::vector<engine::Ref<engine::Text>> childLabels;  ///< [0] name, [1] altitude
  engine::Ref<engine::Image> imgBackingMaskName;       ///< "BackingMaskName"
  engine::Ref<engine::Image> imgBackingMaskAltitude;   ///< "BackingMaskAltitude"
  engine::Ref<engine::RectTransform> rtPointer;        ///< "Pointer"
  engine::Vec3 locationOnMap{0};                       ///< the peak's world position
  float alpha = 0.65f;                                 ///< size factor, 0.4 to 0.65

  /// Shows the name and the altitude followed by " m".
  void SetText(const std::string& newName, const std::string& altitude);
  /// Places the anchor at the peak.
  void SetLocation(const engine::Vec3& location) override;
  /// Sizes both plates to their texts.
  void UpdateMasks();
  /// Font sizes and the name's height for the current distance.
  void ResizeText();
  engine::Rect GetCanvasRect() const override;
  engine::Rect GetAdditionalCanvasRect() const override;
  void DoVisibilityCheck() override;
  void SetVisible(bool shouldShow, bool alreadyOffScreen) override;
};

/// A point of interest's name label: like a peak label with the name alone; shown only in the
/// augmented-reality view.
class PoiNameLabel : public VisibilityChecker {
 public:
  PoiNameLabel();

  std::vector<engine::Ref<engine::Text>> childLabels;  ///< [0] name
  engine::Ref<engine::Image> imgBackingMaskName;       ///< "BackingMaskName"
  engine::Ref<engine::RectTransform> rtPointer;        ///< "Pointer"
  engine::Vec3 locationOnMap{0};                       ///< the point's world position
  float alpha = 0.65f;                                 ///< size factor, 0.4 to 0.65

  /// Shows the name.
  void SetText(const std::string& newName);
  /// Places the anchor at the point.
  void SetLocation(const engine::Vec3& location) override;
  /// Sizes the plate to the text.
  void UpdateMasks();
  /// Font size and the name's height for the current distance.
  void ResizeText();
  engine::Rect GetCanvasRect() const override;
  /// Tests only in the augmented-reality view.
  void DoVisibilityCheck() override;
  void SetVisible(bool shouldShow, bool alreadyOffScreen) override;
};

}  // namespace skimap
