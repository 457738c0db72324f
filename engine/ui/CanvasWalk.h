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
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <typeinfo>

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
  Vec2 parentSize{0};         ///< size of the parent's rectangle (0 without a rect transform)
  bool turned = false;        ///< false while every rotation up the tree is the identity (the common case)

  /// A local point of the element in world (screen) coordinates.
  Vec3 toWorld(Vec2 local) const { return toWorld(Vec3{local, 0}); }
  /// A local point of the element in world (screen) coordinates.
  Vec3 toWorld(const Vec3& local) const {
    return turned ? position + rotation * (scale * local) : position + scale * local;
  }
  /// The state of a child with the given local transform.
  WalkState child(const Transform& t) const {
    WalkState c = *this;
    c.position = toWorld(t.localPosition());
    const Quat& local = t.localRotation();
    if (turned || local != Quat{1, 0, 0, 0}) {
      c.rotation = rotation * local;
      c.turned = true;
    }
    c.scale = scale * t.localScale();
    return c;
  }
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

// The UI components of one object, found with one look at each component. The UI classes are
// final, so comparing exact types is enough and much cheaper than casting each component to
// each class, which matters on a canvas with hundreds of plates.
struct UiParts {
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  bool masks = false;
};

inline UiParts partsOf(const SceneObject& object) {
  UiParts parts;
  for (const auto& component : object.components()) {
    const Component& c = *component;
    const std::type_info& type = typeid(c);
    if (type == typeid(RectTransform)) parts.rect = static_cast<const RectTransform*>(component.get());
    else if (!component->enabled()) continue;
    else if (type == typeid(CanvasGroup)) parts.group = static_cast<const CanvasGroup*>(component.get());
    else if (type == typeid(RectMask)) parts.masks = true;
  }
  return parts;
}

inline bool isGraphic(const std::type_info& type) {
  return type == typeid(Image) || type == typeid(Text) || type == typeid(RawImage);
}

template <class Visitor>
void walkObject(const SceneObject& object, WalkState state, Visitor& visit) {
  const UiParts parts = partsOf(object);
  if (const CanvasGroup* group = parts.group) {
    state.groupAlpha = group->ignoreParentGroups() ? group->alpha() : state.groupAlpha * group->alpha();
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    state.interactable = state.interactable && group->interactable();
  }
  const Rect rect = parts.rect ? parts.rect->rectIn(state.parentSize) : Rect{};
  if (parts.rect) {
    for (const auto& component : object.components()) {
      const Component& c = *component;
      if (c.enabled() && isGraphic(typeid(c))) visit(static_cast<const Graphic&>(c), rect, state);
    }
  }
  WalkState below = state;
  below.parentSize = {rect.width, rect.height};
  if (parts.rect && parts.masks) {
    const Rect mask = boundsOf(state.corners(rect));
    below.clip = below.clipped ? intersect(below.clip, mask) : mask;
    below.clipped = true;
  }
  for (const auto& child : object.children()) {
    if (!child->activeInHierarchy()) continue;
    walkObject(*child, below.child(child->transform()), visit);
  }
}

/// Walks a canvas: visit(const Graphic&, const Rect& localRect, const WalkState&) for every
/// enabled graphic in drawing order.
template <class Visitor>
void walkCanvas(const Canvas& canvas, Visitor&& visit) {
  const SceneObject& root = canvas.sceneObject();
  if (!root.activeInHierarchy()) return;
  const Transform& t = root.transform();
  WalkState state;
  state.position = t.position();
  state.rotation = t.rotation();
  state.turned = state.rotation != Quat{1, 0, 0, 0};
  state.scale = t.lossyScale();
  if (const SceneObject* parent = root.parent())
    if (const RectTransform* rect = RectTransform::of(*parent)) state.parentSize = rect->size();
  walkObject(root, state, visit);
}

}  // namespace engine::detail
