// Ray casts against colliders filtered by a layer mask. Colliders are components that register
// with the engine's physics world while they exist; the terrain's heightfield collider plugs in
// by implementing Collider::raycast.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;

/// Where a ray met a collider.
struct RaycastHit {
  Vec3 point{0};               ///< world point of the hit
  Vec3 normal{0, 1, 0};        ///< surface normal there
  float distance = 0;          ///< distance from the ray's origin
  Collider* collider = nullptr;  ///< the collider that was hit
};

/// A shape that rays can hit.
class Collider : public Component {
 public:
  ~Collider() override;
  void awake() override;
  /// The nearest hit of a world ray within maxDistance, ignoring the layer and active state.
  virtual std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const = 0;
};

/// An oriented box: centre and size in the object's local space.
class BoxCollider : public Collider {
 public:
  Vec3 center{0};  ///< local centre
  Vec3 size{1};    ///< local size
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const override;
};

/// A flat rectangle in the object's local x/z plane, centred on it, hit from both sides.
class PlaneCollider : public Collider {
 public:
  Vec2 size{10, 10};  ///< local extent along x and z
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const override;
};

/// The colliders of a scene.
class PhysicsWorld {
 public:
  /// Called by colliders.
  void add(Collider& collider);
  /// Called by colliders.
  void remove(Collider& collider);
  /// Nearest hit of a ray among the enabled colliders on active objects whose layer is in the mask.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                    std::uint32_t layerMask = 0xffffffffu) const;
  /// Every hit of a ray, nearest first.
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                     std::uint32_t layerMask = 0xffffffffu) const;

 private:
  std::vector<Collider*> colliders_;
};

}  // namespace engine
