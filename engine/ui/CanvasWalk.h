// Internal to the UI layer: walks a canvas's elements in drawing order (depth-first in sibling
// order, active objects only) and hands each enabled graphic to a visitor together with what the
// walk accumulated above it: the world transform, the canvas groups' alpha and switches, and the
// clip of the masks. Used by the draw list and by the hit test, so both see the same picture.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>

namespace engine::detail {

/// What the walk knows at one element.
struct WalkState {
  Vec3 position{0};           ///< world position of the element's pivot
  Quat rotation{1, 0, 0, 0};  ///< world rotation
  Vec3 scale{1};              ///< world (lossy) scale
  float groupAlpha = 1;       ///< product of the canvas groups' alpha
  bool blocksRaycasts = true; ///< false below a group that lets pointers through
  bool interactable = true;   ///< false below a non-interactable group
  bool clipped = false;       ///< true below a mask
  Rect clip;                  ///< intersection of the masks' screen rectangles

  /// A local point of the element in world (screen) coordinates.
  Vec3 toWorld(Vec2 local) const { return position + rotation * (scale * Vec3{local, 0}); }
  /// The corners of a local rectangle on screen: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec2, 4> corners(const Rect& r) const {
    return {Vec2(toWorld({r.x, r.y})), Vec2(toWorld({r.x, r.yMax()})), Vec2(toWorld({r.xMax(), r.yMax()})),
            Vec2(toWorld({r.xMax(), r.y}))};
  }
};

/// Screen-aligned bounding box of four points.
inline Rect boundsOf(const std::array<Vec2, 4>& points) {
  Vec2 lo = points[0], hi = points[0];
  for (const Vec2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

/// Intersection of two rectangles (empty rectangles have zero size).
inline Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <class Visitor>
void walkObject(const SceneObject& object, WalkState state, Visitor& visit) {
  const RectTransform* rect = nullptr;
  WalkState below = state;
  for (const auto& component : object.components()) {
    if (const auto* r = dynamic_cast<const RectTransform*>(component.get())) rect = r;
    if (!component->enabled()) continue;
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
      state.groupAlpha = group->ignoreParentGroups() ? group->alpha() : state.groupAlpha * group->alpha();
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
      state.interactable = state.interactable && group->interactable();
    }
  }
  below.groupAlpha = state.groupAlpha;
  below.blocksRaycasts = state.blocksRaycasts;
  below.interactable = state.interactable;
  for (const auto& component : object.components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (graphic && rect && graphic->enabled()) visit(*graphic, *rect, state);
    if (rect && component->enabled() && dynamic_cast<const RectMask*>(component.get())) {
      const Rect mask = boundsOf(state.corners(rect->rect()));
      below.clip = below.clipped ? intersect(below.clip, mask) : mask;
      below.clipped = true;
    }
  }
  for (const auto& child : object.children()) {
    if (!child->activeInHierarchy()) continue;
    const Transform& t = child->transform();
    WalkState childState = below;
    childState.position = below.position + below.rotation * (below.scale * t.localPosition());
    childState.rotation = below.rotation * t.localRotation();
    childState.scale = below.scale * t.localScale();
    walkObject(*child, childState, visit);
  }
}

/// Walks a canvas: visit(const Graphic&, const RectTransform&, const WalkState&) for every
/// enabled graphic in drawing order.
template <class Visitor>
void walkCanvas(const Canvas& canvas, Visitor&& visit) {
  const SceneObject& root = canvas.sceneObject();
  if (!root.activeInHierarchy()) return;
  const Transform& t = root.transform();
  WalkState state;
  state.position = t.position();
  state.rotation = t.rotation();
  state.scale = t.lossyScale();
  walkObject(root, state, visit);
}

}  // namespace engine::detail
