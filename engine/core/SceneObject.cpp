// Scene objects and their transforms: hierarchy, activation and the component hooks it drives.
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"
#include "engine/math/Rotation.h"

#include <algorithm>

namespace engine {

// ---- Transform -------------------------------------------------------------------------------

void Transform::setLocalPosition(const Vec3& p) { localPosition_ = p; }
// Normalized because rotation() hands a root's local rotation out unchanged.
void Transform::setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
void Transform::setLocalScale(const Vec3& s) { localScale_ = s; }
Vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& degrees) { localRotation_ = fromEuler(degrees); }

// World values are not cached: each call walks up the parents, so the cost grows with depth.
Vec3 Transform::position() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& p) {
  const SceneObject* parent = owner_.parent();
  localPosition_ = parent ? parent->transform().inverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
  const SceneObject* parent = owner_.parent();
  return parent ? glm::normalize(parent->transform().rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& q) {
  const SceneObject* parent = owner_.parent();
  // Undoes the parent's world rotation, so that rotation(), which multiplies it back in front,
  // yields q.
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->transform().rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const Vec3& degrees) { setRotation(fromEuler(degrees)); }

Vec3 Transform::lossyScale() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

// Scales, then rotates, then translates. Without rotation, at position (10, 0, 0) with scale 2,
// local (1, 0, 0) becomes (12, 0, 0).
Vec3 Transform::transformPoint(const Vec3& local) const {
  return position() + rotation() * (lossyScale() * local);
}

// Reverses the steps of transformPoint in opposite order: (12, 0, 0) less (10, 0, 0), divided by
// 2, gives (1, 0, 0). An axis with scale 0 has no inverse and yields 0 instead of dividing by
// zero.
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  const Vec3 scale = lossyScale();
  const Vec3 unrotated = glm::inverse(rotation()) * (world - position());
  return {scale.x != 0 ? unrotated.x / scale.x : 0, scale.y != 0 ? unrotated.y / scale.y : 0,
          scale.z != 0 ? unrotated.z / scale.z : 0};
}

Mat4 Transform::localToWorld() const {
  Mat4 m = glm::mat4_cast(rotation());
  const Vec3 s = lossyScale();
  // Scaling the three rotation columns applies the scale before the rotation, which matches
  // transformPoint.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(position(), 1);
  return m;
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  // A target practically at the object's own position gives no direction, so the rotation is left
  // as it is.
  if (glm::length(dir) > 1e-6f) setRotation(lookRotation(dir, worldUp));
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  // Both results come from the pose before the turn; setting the position first does not affect
  // the rotation.
  const Pose turned = engine::rotateAround({position(), rotation()}, point, axis, degrees);
  setPosition(turned.position);
  setRotation(turned.rotation);
}

// ---- SceneObject -----------------------------------------------------------------------------

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), transform_(*this), name_(std::move(name)) {}

// Frees the children while this object's components still exist. No OnDestroy hook runs here;
// removeDestroyedComponents and callOnDestroy do that beforehand.
SceneObject::~SceneObject() {
  children_.clear();
  components_.clear();
}

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("layer index " + std::to_string(layer) + " outside 0..31");
  layer_ = layer;
}

void SceneObject::setLayerRecursively(int layer) {
  // Throws on a bad index before any object of the subtree has changed.
  setLayer(layer);
  for (const auto& c : children_) c->setLayerRecursively(layer);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  updateActiveInHierarchy();
}

// Recomputes the effective flag from the own flag, the destroy request and the parent's effective
// flag, then passes a change down. If the result is unchanged, the descendants cannot be affected
// by it and the walk stops: switching off a child of an inactive parent changes just its own flag.
void SceneObject::updateActiveInHierarchy() {
  const bool now = activeSelf_ && !destroyRequested_ && (parent_ ? parent_->activeInHierarchy_ : true);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // During construction the flags are kept up to date but no hooks run; activateSubtree makes up
  // for them.
  if (live_) {
    if (now) activateComponents();
    else deactivateComponents();
  }
  // Walks by index because hooks may add children while the list is being read.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy();
}

void SceneObject::activateComponents() {
  // Hooks may add components: walk by index over the list as it grows.
  for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component& c = *components_[i];
    if (c.destroyRequested_) continue;
    // Awake runs once, on the first activation, and for disabled components too; OnEnable below
    // also needs the enabled flag.
    if (!c.awoken_) {
      c.awoken_ = true;
      engine_.guard(c, "Awake", [&] { c.awake(); });
    }
    // The active flag is tested again because Awake may have deactivated the object. The mark is
    // set before the hook so that a nested activation does not call OnEnable twice.
    if (c.enabled_ && !c.onEnableCalled_ && activeInHierarchy_) {
      c.onEnableCalled_ = true;
      engine_.guard(c, "OnEnable", [&] { c.onEnable(); });
      if (!c.started_) engine_.queueStart(c);
    }
  }
}

void SceneObject::deactivateComponents() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // OnDisable runs just for components whose OnEnable was called, which keeps the two paired.
    if (c.onEnableCalled_) {
      c.onEnableCalled_ = false;
      engine_.guard(c, "OnDisable", [&] { c.onDisable(); });
    }
    // Stops tasks of disabled components as well. Delayed calls survive deactivation;
    // markDestroyed cancels those.
    engine_.tasks().stopAll(c);
  }
}

// Stores the component and sets its owner before any hook can run. On an object that is inactive
// or still under construction the hooks wait for a later activation.
void SceneObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  engine_.track(c);
  if (live_ && activeInHierarchy_) {
    c.awoken_ = true;
    engine_.guard(c, "Awake", [&] { c.awake(); });
    // Awake may have disabled or destroyed the component, deactivated the object, or already
    // caused OnEnable through a nested activation, so each condition is checked afresh.
    if (c.enabled_ && activeInHierarchy_ && !c.destroyRequested_ && !c.onEnableCalled_) {
      c.onEnableCalled_ = true;
      engine_.guard(c, "OnEnable", [&] { c.onEnable(); });
      engine_.queueStart(c);
    }
  }
}

void SceneObject::destroy() {
  if (destroyRequested_) return;
  // Set first, since it makes updateActiveInHierarchy compute inactive whatever the own flag says.
  destroyRequested_ = true;
  updateActiveInHierarchy();  // onDisable across the subtree
  // Runs after the OnDisable hooks, so that tasks and delayed calls they start are cancelled too.
  markDestroyed();
  engine_.requestDestroy();
}

void SceneObject::markDestroyed() {
  destroyRequested_ = true;
  for (const auto& c : components_) {
    c->destroyRequested_ = true;
    engine_.tasks().stopAll(*c);
    engine_.delayedCalls().cancel(*c, {});
  }
  for (const auto& c : children_) c->markDestroyed();
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // isDescendantOf also counts the object itself, so this rejects parenting an object to itself.
  if (parent && parent->isDescendantOf(*this))
    throw std::invalid_argument("cannot parent \"" + name_ + "\" under its own descendant");
  // World values are read while the old parent is still set, because they are computed through it.
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  const Vec3 scale = transform_.lossyScale();
  // Must come before parent_ changes, as detachFromParent picks the list to search by it. The
  // local pointer owns the object between the two lists.
  std::unique_ptr<SceneObject> self = detachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(std::move(self));
  else engine_.roots_.push_back(std::move(self));
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    // Divides the old world scale by the new parent's: world 3 under a parent of 2 gives local
    // 1.5. On an axis where the parent's scale is 0, the world value is stored as the local one.
    const Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3{1};
    transform_.setLocalScale({parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                              parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                              parentScale.z != 0 ? scale.z / parentScale.z : scale.z});
  }
  // Comes last so that hooks triggered by the move see the final parent and transform.
  updateActiveInHierarchy();
}

// Requires the object to be in its parent's list, or in the roots when it has no parent. Leaves
// parent_ unchanged for the caller to update.
std::unique_ptr<SceneObject> SceneObject::detachFromParent() {
  auto& list = parent_ ? parent_->children_ : engine_.roots_;
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  return self;
}

SceneObject& SceneObject::createChild(std::string name) { return engine_.createObject(std::move(name), this); }

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_.roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : engine_.roots_;
  std::unique_ptr<SceneObject> self = detachFromParent();
  // The index counts the list without this object: moving a to 2 in a, b, c leaves b, c, and
  // inserting at 2 gives b, c, a.
  const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

void SceneObject::setAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : engine_.roots_;
  // The size still includes this object, so it is one too high after the detach and gets clamped
  // to the end.
  setSiblingIndex(static_cast<int>(list.size()));
}

SceneObject* SceneObject::findChild(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& c : children_) {
    if (c->destroyRequested_ || c->name_ != head) continue;
    if (slash == std::string_view::npos) return c.get();
    // When the rest of the path is not found here, the search goes on with the next sibling of the
    // same name.
    if (SceneObject* found = c->findChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

int SceneObject::sendMessage(const std::string& method, const MessageArg& arg) {
  if (!activeInHierarchy_ || destroyRequested_) return 0;
  int receivers = 0;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyRequested_ || !c.answers(method)) continue;
    // Counted before the call, so a receiver that throws is included.
    ++receivers;
    engine_.guard(c, method.c_str(), [&] { c.receive(method, arg); });
  }
  return receivers;
}

int SceneObject::broadcastMessage(const std::string& method, const MessageArg& arg) {
  // Targets are collected first as weak references, because a receiver may change the hierarchy
  // during the walk. Objects freed meanwhile are skipped, and sendMessage checks the active flag
  // again.
  std::vector<Ref<SceneObject>> targets;
  visit(false, [&](const SceneObject& o) {
    targets.emplace_back(const_cast<SceneObject*>(&o));
    return true;
  });
  int receivers = 0;
  for (const auto& target : targets)
    if (SceneObject* o = target.get()) receivers += o->sendMessage(method, arg);
  return receivers;
}

// Moves destroyed children into the caller's list with their subtrees intact, without descending
// into them, and searches the remaining children. The index advances just when nothing was erased.
void SceneObject::collectDestroyed(std::vector<std::unique_ptr<SceneObject>>& out) {
  for (std::size_t i = 0; i < children_.size();) {
    if (children_[i]->destroyRequested_) {
      out.push_back(std::move(children_[i]));
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      children_[i]->collectDestroyed(out);
      ++i;
    }
  }
  removeDestroyedComponents();
}

void SceneObject::removeDestroyedComponents() {
  for (std::size_t i = 0; i < components_.size();) {
    if (components_[i]->destroyRequested_) {
      // Taken out of the list before its hook runs, so the hook no longer finds it there; it is
      // freed at the end of this pass.
      std::unique_ptr<Component> gone = std::move(components_[i]);
      components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
      if (gone->awoken_) engine_.guard(*gone, "OnDestroy", [&] { gone->onDestroy(); });
    } else {
      ++i;
    }
  }
}

// Children come before their parent's own components, and components that never woke get no
// OnDestroy.
void SceneObject::callOnDestroy() {
  for (const auto& c : children_) c->callOnDestroy();
  for (const auto& c : components_)
    if (c->awoken_) engine_.guard(*c, "OnDestroy", [&] { c->onDestroy(); });
}

}  // namespace engine

namespace engine {

// Runs no hooks itself; it lets attach and updateActiveInHierarchy run them from now on.
void SceneObject::setLiveRecursively() {
  live_ = true;
  for (const auto& c : children_) c->setLiveRecursively();
}

// Wakes this object's components before its children's. Each child tests its own flag when
// reached, so one deactivated by an earlier hook is skipped.
void SceneObject::activateSubtree() {
  if (!activeInHierarchy_) return;
  activateComponents();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->activateSubtree();
}

}  // namespace engine
