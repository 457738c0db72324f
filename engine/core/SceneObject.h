// Scene objects: the nodes of the scene graph, with a transform, children in sibling order,
// components, a name, a tag, a layer and an active flag.
//
// Objects are created and owned by the Engine (roots) or by their parent (children). Destroying
// is deferred to the end of the frame; a destroyed object is inactive at once and no longer
// found by name, tag or type.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

/// Position, rotation and scale of a scene object, local to its parent and in the world.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  /// Position relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  /// Sets the position relative to the parent.
  void setLocalPosition(const Vec3& p);
  /// Rotation relative to the parent.
  const Quat& localRotation() const { return localRotation_; }
  /// Sets the rotation relative to the parent.
  void setLocalRotation(const Quat& q);
  /// Scale relative to the parent.
  const Vec3& localScale() const { return localScale_; }
  /// Sets the scale relative to the parent.
  void setLocalScale(const Vec3& s);
  /// Local Euler angles in degrees, each in [0, 360).
  Vec3 localEulerAngles() const;
  /// Sets the local rotation from Euler angles in degrees.
  void setLocalEulerAngles(const Vec3& degrees);

  /// World position.
  Vec3 position() const;
  /// Moves the object to a world position.
  void setPosition(const Vec3& p);
  /// World rotation.
  Quat rotation() const;
  /// Turns the object to a world rotation.
  void setRotation(const Quat& q);
  /// World Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  /// Sets the world rotation from Euler angles in degrees.
  void setEulerAngles(const Vec3& degrees);
  /// World scale as the product of the scales up the hierarchy (ignores rotation skew).
  Vec3 lossyScale() const;

  /// World direction of local +z.
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  /// World direction of local +x.
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  /// World direction of local +y.
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

  /// Local point to world.
  Vec3 transformPoint(const Vec3& local) const;
  /// World point to local.
  Vec3 inverseTransformPoint(const Vec3& world) const;
  /// Local direction to world (rotation only).
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  /// Local-to-world matrix.
  Mat4 localToWorld() const;

  /// Moves by a world offset.
  void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
  /// Turns so that +z looks at a world point, with up as close to worldUp as possible.
  void lookAt(const Vec3& target, const Vec3& worldUp = {0, 1, 0});
  /// Turns position and rotation by degrees about a world axis through a point.
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);

 private:
  SceneObject& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
};

/// A node of the scene graph.
class SceneObject : public Object {
 public:
  /// Use Engine::createObject or SceneObject::createChild.
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  /// The engine it lives in.
  Engine& engine() const { return engine_; }
  /// Its transform.
  Transform& transform() { return transform_; }
  /// Its transform.
  const Transform& transform() const { return transform_; }

  /// Name.
  const std::string& name() const { return name_; }
  /// Renames the object.
  void setName(std::string name) { name_ = std::move(name); }
  /// Tag ("Untagged" by default).
  const std::string& tag() const { return tag_; }
  /// Sets the tag.
  void setTag(std::string tag) { tag_ = std::move(tag); }
  /// Layer index 0..31.
  int layer() const { return layer_; }
  /// Sets the layer index.
  void setLayer(int layer);
  /// Sets the layer of this object and all its descendants.
  void setLayerRecursively(int layer);

  /// Its own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// True when it and all its ancestors are active (and it is not destroyed).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Sets its own active flag; enables or disables the components of the subtree as needed.
  void setActive(bool active);
  /// True once destroy() was called.
  bool destroyed() const { return destroyRequested_; }
  /// Destroys the object and its subtree at the end of the frame; inactive at once.
  void destroy();

  /// Parent, or nullptr for a root object.
  SceneObject* parent() const { return parent_; }
  /// Moves the object under a new parent (nullptr: root). With worldPositionStays the world
  /// position, rotation and scale are kept; without, the local values are kept.
  void setParent(SceneObject* parent, bool worldPositionStays = true);
  /// Children in sibling order.
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  /// Number of children.
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child by sibling index.
  SceneObject& child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
  /// Creates a child object.
  SceneObject& createChild(std::string name);
  /// Index among its siblings.
  int siblingIndex() const;
  /// Moves it to a sibling index; an index beyond the last makes it last, below 0 first.
  void setSiblingIndex(int index);
  /// Makes it the first sibling.
  void setAsFirstSibling() { setSiblingIndex(0); }
  /// Makes it the last sibling.
  void setAsLastSibling();
  /// Direct child by name, or a path of names "a/b/c"; inactive children are found too.
  SceneObject* findChild(std::string_view path) const;
  /// True when this object is the given one or lies below it.
  bool isDescendantOf(const SceneObject& ancestor) const;

  /// Adds a component, constructed with the arguments; awake/onEnable run now if the object is active.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  /// The first component of type T (also disabled ones), or nullptr.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
    return nullptr;
  }
  /// All components of type T on this object.
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    return out;
  }
  /// First component of type T on this object or its descendants, depth-first in sibling order;
  /// only active objects unless includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    visit(includeInactive, [&](const SceneObject& o) {
      if (!found) found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  /// All components of type T on this object and its descendants, depth-first in sibling order;
  /// only active objects unless includeInactive.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    visit(includeInactive, [&](const SceneObject& o) {
      for (T* t : o.getComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  /// All components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Calls the named method on every component of this object that answers it; returns how many
  /// did. Inactive or destroyed objects receive nothing. An exception in one receiver is logged
  /// and does not stop the others.
  int sendMessage(const std::string& method, const MessageArg& arg = {});
  /// Sends the named message to this object and every active descendant, depth-first.
  int broadcastMessage(const std::string& method, const MessageArg& arg = {});

  /// Walks this object and its descendants depth-first in sibling order (skipping inactive and
  /// destroyed ones unless includeInactive) while the visitor returns true.
  template <class Visitor>
  bool visit(bool includeInactive, Visitor&& visitor) const {
    if (destroyRequested_ || (!includeInactive && !activeInHierarchy_)) return true;
    if (!visitor(*this)) return false;
    for (const auto& c : children_)
      if (!c->visit(includeInactive, visitor)) return false;
    return true;
  }

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;

  void attach(std::unique_ptr<Component> component);
  void updateActiveInHierarchy();
  void activateComponents();
  void deactivateComponents();
  void markDestroyed();
  void setLiveRecursively();
  void activateSubtree();
  void collectDestroyed(std::vector<std::unique_ptr<SceneObject>>& out);
  void removeDestroyedComponents();
  void callOnDestroy();
  std::unique_ptr<SceneObject> detachFromParent();

  Engine& engine_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool live_ = false;              // construction finished: hooks may run
  bool destroyRequested_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
