// Rect transforms: the layout arithmetic between anchors, pivot, size and the transform.
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace engine {

// Converts between layout values and the transform's local position, in both directions. Reading
// or changing the anchored position first goes through syncFromTransform, which picks up moves
// made directly on the transform; writeToTransform then stores the new position and remembers it
// as this component's own. Changes to anchors, pivot or size run through changeRect, which
// captures the children's anchored positions before the change and applies them after it, because
// their reference points depend on this rectangle.
RectTransform* RectTransform::of(const SceneObject& object) { return object.getComponent<RectTransform>(); }

RectTransform::Layout RectTransform::parentLayout() const {
  const SceneObject* parent = sceneObject().parent();
  const RectTransform* rect = parent ? of(*parent) : nullptr;
  // Without a parent rectangle the layout is zero, so the size equals the size delta and the local
  // position equals the anchored position.
  if (!rect) return {};
  const Vec2 size = rect->size();
  return {-rect->pivot_ * size, size};
}

// A parent 200 wide with pivot 0.5 has min.x = -100; anchors 0.25 and 0.75 span -50 to 50, and an
// own pivot of 0 puts the reference at -50.
Vec2 RectTransform::anchorReference(const Layout& parent) const {
  const Vec2 boxMin = parent.min + anchorMin_ * parent.size;
  const Vec2 boxMax = parent.min + anchorMax_ * parent.size;
  return boxMin + (boxMax - boxMin) * pivot_;
}

// Not cached: parentLayout() asks the parent for its size, so the call climbs the chain of parent
// rectangles.
Vec2 RectTransform::size() const { return (anchorMax_ - anchorMin_) * parentLayout().size + sizeDelta_; }

std::vector<RectTransform*> RectTransform::childRects() const {
  std::vector<RectTransform*> out;
  for (const auto& child : sceneObject().children())
    if (RectTransform* rect = of(*child)) out.push_back(rect);
  return out;
}

void RectTransform::syncFromTransform() const {
  const Vec3 local = transform().localPosition();
  const SceneObject* parent = sceneObject().parent();
  // A moved or re-parented element is measured against the parent's present layout, so this has to
  // run before that layout changes.
  if (synced_ && local == writtenLocal_ && parent == writtenParent_) return;
  anchoredPosition_ = Vec2(local) - anchorReference(parentLayout());
  writtenLocal_ = local;
  writtenParent_ = parent;
  synced_ = true;
}

void RectTransform::writeToTransform() {
  const Vec3 old = transform().localPosition();
  const Vec2 xy = anchorReference(parentLayout()) + anchoredPosition_;
  const Vec3 local{xy.x, xy.y, old.z};
  transform().setLocalPosition(local);
  writtenLocal_ = local;
  writtenParent_ = sceneObject().parent();
  synced_ = true;
}

// Children keep their anchored positions across a change of this rectangle; the children of a
// stretched child change size with it, so their positions are kept too, all the way down.
void RectTransform::captureLayout() const {
  syncFromTransform();
  // An unstretched child keeps its size when the parent's changes, so the positions below it stay
  // valid and the walk ends there.
  if (stretched())
    for (const RectTransform* child : childRects()) child->captureLayout();
}

void RectTransform::applyLayout() {
  writeToTransform();
  if (stretched())
    for (RectTransform* child : childRects()) child->applyLayout();
}

template <class Change>
void RectTransform::changeRect(Change&& change) {
  syncFromTransform();
  const std::vector<RectTransform*> children = childRects();
  for (const RectTransform* child : children) child->captureLayout();
  change();
  writeToTransform();
  for (RectTransform* child : children) child->applyLayout();
}

void RectTransform::setAnchorMin(Vec2 anchor) {
  changeRect([&] { anchorMin_ = anchor; });
}

void RectTransform::setAnchorMax(Vec2 anchor) {
  changeRect([&] { anchorMax_ = anchor; });
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  changeRect([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::setPivot(Vec2 pivot) {
  changeRect([&] { pivot_ = pivot; });
}

void RectTransform::setSizeDelta(Vec2 delta) {
  if (delta == sizeDelta_) return;
  changeRect([&] { sizeDelta_ = delta; });
}

// With a parent 200 wide and anchors 0 and 1, a width of 150 becomes a size delta of -50.
void RectTransform::setSize(Vec2 size) { setSizeDelta(size - (anchorMax_ - anchorMin_) * parentLayout().size); }

Vec2 RectTransform::anchoredPosition() const {
  syncFromTransform();
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 position) {
  syncFromTransform();
  anchoredPosition_ = position;
  writeToTransform();
}

Vec3 RectTransform::anchoredPosition3D() const {
  return {anchoredPosition(), transform().localPosition().z};
}

void RectTransform::setAnchoredPosition3D(Vec3 position) {
  setAnchoredPosition(Vec2(position));
  Vec3 local = transform().localPosition();
  local.z = position.z;
  transform().setLocalPosition(local);
  // Without this the new z would look like an outside move, and the next sync would derive the
  // anchored position again.
  writtenLocal_ = local;
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_); }

// With pivot 0.5, size delta 100 and position 10, the offsets are -40 and 60. Setting this one to
// -20 is a change of 20: the delta becomes 80 and the position 20, so the upper offset is still
// 60.
void RectTransform::setOffsetMin(Vec2 offset) {
  const Vec2 change = offset - offsetMin();
  const Vec2 position = anchoredPosition();
  setSizeDelta(sizeDelta_ - change);
  setAnchoredPosition(position + change * (Vec2(1) - pivot_));
}

void RectTransform::setOffsetMax(Vec2 offset) {
  const Vec2 change = offset - offsetMax();
  const Vec2 position = anchoredPosition();
  setSizeDelta(sizeDelta_ + change);
  setAnchoredPosition(position + change * pivot_);
}

Rect RectTransform::rect() const { return rectIn(parentLayout().size); }

Rect RectTransform::rectIn(Vec2 parentSize) const {
  const Vec2 s = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.yMax(), 0}),
          t.transformPoint({r.xMax(), r.yMax(), 0}), t.transformPoint({r.xMax(), r.y, 0})};
}

bool RectTransform::containsScreenPoint(Vec2 point) const {
  // Going into local space undoes rotation and scale, so a plain box test is enough; points on the
  // border count as inside.
  const Vec3 local = transform().inverseTransformPoint({point, transform().position().z});
  const Rect r = rect();
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace engine
