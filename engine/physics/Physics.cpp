// Colliders and the physics world's ray casts.
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Registers colliders with the physics world and finds where rays meet them. A collider adds
// itself in awake and removes itself on destruction, which matters because the world keeps plain
// pointers that it does not own. A world query filters by active state and layer, then asks each
// remaining collider for its own nearest hit and keeps the closest or sorts them all.
Collider::~Collider() { engine().physics().remove(*this); }

void Collider::awake() { engine().physics().add(*this); }

std::optional<RaycastHit> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
  // Slab test in the box's local frame (scaled into world units along each local axis).
  const Transform& t = transform();
  const Quat inv = glm::inverse(t.rotation());
  // Only the rotation is undone, while the scale goes into the half size, so lengths along the ray
  // stay in world units. The absolute value keeps mirrored scales from giving a negative size.
  const Vec3 halfSize = glm::abs(size * t.lossyScale()) * 0.5f;
  const Vec3 origin = inv * (ray.origin - t.transformPoint(center));
  const Vec3 dir = inv * ray.direction;
  float tNear = 0;
  float tFar = maxDistance;
  int hitAxis = -1;
  float hitSign = 1;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces never crosses them: it misses if it starts outside, and
    // otherwise the axis sets no limit.
    if (std::abs(dir[axis]) < 1e-12f) {
      if (std::abs(origin[axis]) > halfSize[axis]) return std::nullopt;
      continue;
    }
    float t0 = (-halfSize[axis] - origin[axis]) / dir[axis];
    float t1 = (halfSize[axis] - origin[axis]) / dir[axis];
    float sign = -1;
    // The ray enters by the negative face when it travels toward positive, and by the other face
    // when not. From -5 moving along +1 toward a half size of 0.5, it enters at 4.5, leaves at
    // 5.5, and the normal is negative.
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > tNear) {
      tNear = t0;
      hitAxis = axis;
      hitSign = sign;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return std::nullopt;
  }
  // A ray starting inside the box enters through no face, so it reports distance 0 and the box's
  // up direction.
  Vec3 localNormal{0, 1, 0};
  if (hitAxis >= 0) {
    localNormal = Vec3{0};
    localNormal[hitAxis] = hitSign;
  }
  return RaycastHit{ray.getPoint(tNear), t.rotation() * localNormal, tNear, const_cast<BoxCollider*>(this)};
}

std::optional<RaycastHit> PlaneCollider::raycast(const Ray& ray, float maxDistance) const {
  const Transform& t = transform();
  const Vec3 normal = t.up();
  const auto distance = Plane::fromNormalAndPoint(normal, t.position()).raycast(ray);
  if (!distance || *distance > maxDistance) return std::nullopt;
  const Vec3 point = ray.getPoint(*distance);
  // The test runs in local space, so the object's scale applies to size: 10 reaches 5 units each
  // way before scaling.
  const Vec3 local = t.inverseTransformPoint(point);
  if (std::abs(local.x) > size.x * 0.5f || std::abs(local.z) > size.y * 0.5f) return std::nullopt;
  // The normal is flipped to face the side the ray came from.
  const Vec3 facing = glm::dot(normal, ray.direction) > 0 ? -normal : normal;
  return RaycastHit{point, facing, *distance, const_cast<PlaneCollider*>(this)};
}

void PhysicsWorld::add(Collider& collider) {
  // A collider listed twice would appear twice in raycastAll.
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
}

void PhysicsWorld::remove(Collider& collider) { std::erase(colliders_, &collider); }

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
  std::vector<RaycastHit> hits;
  if (!ray.isFinite()) return hits;
  for (Collider* collider : colliders_) {
    if (!collider->isActiveAndEnabled()) continue;
    // Layer 3 tests the bit with value 8, so layers must lie between 0 and 31.
    if (!(layerMask & (1u << collider->sceneObject().layer()))) continue;
    if (auto hit = collider->raycast(ray, maxDistance)) hits.push_back(*hit);
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
  std::optional<RaycastHit> best;
  if (!ray.isFinite()) return best;
  for (Collider* collider : colliders_) {
    if (!collider->isActiveAndEnabled()) continue;
    if (!(layerMask & (1u << collider->sceneObject().layer()))) continue;
    // The strict comparison lets the collider registered first win when distances are equal.
    if (auto hit = collider->raycast(ray, maxDistance); hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

}  // namespace engine
