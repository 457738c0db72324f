// Rectangle layout of a UI element: anchors in the parent's rectangle, a pivot, a size and an
// anchored position, on top of the scene object's ordinary transform.
//
// The transform stays the single place of position, rotation and scale: on a screen-space
// canvas an element's world position is its screen position in pixels (x, y from the lower-left
// corner; z is kept but does not order drawing), its local rotation turns it in the screen
// plane (Euler z, counter-clockwise), and its lossy scale times its size is its size in pixels.
// The rect transform adds the layout values and keeps the transform's local position in step:
//
//   parent rectangle P (in the parent's local units, relative to the parent's pivot)
//   anchor box        A = P.min + anchorMin * P.size  ..  P.min + anchorMax * P.size
//   own size          size = (A.max - A.min) + sizeDelta
//   local position.xy = A.min + (A.max - A.min) * pivot + anchoredPosition
//
// Whoever moves the transform directly (transform().setPosition(screen point)) changes the
// anchored position accordingly; re-parenting without keeping the world position keeps the
// local position. When a rectangle changes size, pivot or anchors, its children keep their
// anchored positions (they follow the edges they are anchored to). Start with size(),
// anchoredPosition() and worldCorners().
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

#include <array>
#include <vector>

namespace engine {

class SceneObject;

/// Rectangle layout of a UI element.
class RectTransform final : public Component {
 public:
  RectTransform() = default;

  /// Lower-left anchor as a fraction of the parent's rectangle.
  Vec2 anchorMin() const { return anchorMin_; }
  /// Upper-right anchor as a fraction of the parent's rectangle.
  Vec2 anchorMax() const { return anchorMax_; }
  /// Sets the lower-left anchor; the anchored position and size delta stay.
  void setAnchorMin(Vec2 anchor);
  /// Sets the upper-right anchor; the anchored position and size delta stay.
  void setAnchorMax(Vec2 anchor);
  /// Sets both anchors.
  void setAnchors(Vec2 min, Vec2 max);
  /// Fixed point of the rectangle as a fraction of its size from its lower-left corner.
  Vec2 pivot() const { return pivot_; }
  /// Sets the pivot; the anchored position stays, so the rectangle moves around it.
  void setPivot(Vec2 pivot);

  /// Size minus the size of the anchor box (equals the size when both anchors coincide).
  Vec2 sizeDelta() const { return sizeDelta_; }
  /// Sets the size delta.
  void setSizeDelta(Vec2 delta);
  /// Width and height of the rectangle, in the parent's local units.
  Vec2 size() const;
  /// Sets the size delta so that the rectangle gets this width and height.
  void setSize(Vec2 size);

  /// Position of the pivot relative to the anchor reference point.
  Vec2 anchoredPosition() const;
  /// Moves the element so that its pivot lies at this offset from the anchor reference point.
  void setAnchoredPosition(Vec2 position);
  /// Anchored position with the transform's local z.
  Vec3 anchoredPosition3D() const;
  /// Sets the anchored position and the local z.
  void setAnchoredPosition3D(Vec3 position);

  /// Offset of the lower-left corner from the lower-left anchor.
  Vec2 offsetMin() const;
  /// Moves the lower-left corner (the upper-right corner stays).
  void setOffsetMin(Vec2 offset);
  /// Offset of the upper-right corner from the upper-right anchor.
  Vec2 offsetMax() const;
  /// Moves the upper-right corner (the lower-left corner stays).
  void setOffsetMax(Vec2 offset);

  /// The rectangle in its own local units, relative to the pivot: x = -pivot.x * width, ...
  Rect rect() const;
  /// The rectangle for a parent rectangle of the given size (for walks that carry the parent's size).
  Rect rectIn(Vec2 parentSize) const;
  /// World corners (screen pixels on a screen-space canvas): lower-left, upper-left,
  /// upper-right, lower-right.
  std::array<Vec3, 4> worldCorners() const;
  /// True when the screen point lies inside the rectangle as drawn (rotation and scale included).
  bool containsScreenPoint(Vec2 point) const;

  /// The rect transform of an object, or nullptr.
  static RectTransform* of(const SceneObject& object);

 private:
  struct Layout {
    Vec2 min{0};   // parent rectangle's lower-left corner in the parent's local units
    Vec2 size{0};  // parent rectangle's size
  };
  Layout parentLayout() const;
  Vec2 anchorReference(const Layout& parent) const;
  bool stretched() const { return anchorMin_ != anchorMax_; }
  std::vector<RectTransform*> childRects() const;
  void syncFromTransform() const;
  void writeToTransform();
  void captureLayout() const;
  void applyLayout();
  template <class Change>
  void changeRect(Change&& change);

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};
  // The anchored position is authoritative while the transform still holds what this component
  // last wrote under the same parent; otherwise it is derived again from the transform.
  mutable Vec2 anchoredPosition_{0};
  mutable Vec3 writtenLocal_{0};
  mutable const SceneObject* writtenParent_ = nullptr;
  mutable bool synced_ = false;
};

}  // namespace engine
