// Perspective camera maths.
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

namespace engine {

// Converts points between the world, the viewport and the screen, builds the view and projection
// matrices, and tests boxes against the frustum. The point conversions work straight from the
// transform and the field of view, while isVisible goes through the matrices. A camera enters the
// engine's list in awake and must leave it here, because that list holds plain pointers.
Camera::~Camera() { engine().unregisterCamera(*this); }

void Camera::awake() { engine().registerCamera(*this); }

int Camera::pixelWidth() const { return engine().screen().width; }
int Camera::pixelHeight() const { return engine().screen().height; }
float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f; }

Mat4 Camera::viewMatrix() const {
  Mat4 world = glm::mat4_cast(transform().rotation());
  world[3] = Vec4(transform().position(), 1);
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::toView(const Vec3& world) const {
  return glm::inverse(transform().rotation()) * (world - transform().position());
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Vec3 v = toView(world);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // Keeps the divisions below away from zero for points level with the camera, without changing
  // their side. The depth returned is still the unclamped v.z.
  const float z = std::abs(v.z) < 1e-6f ? std::copysign(1e-6f, v.z) : v.z;
  const float ndcX = v.x / (z * tanHalf * aspect());
  // At a 90 degree field of view tanHalf is 1, so y = 5 at depth 10 gives ndcY 0.5 and a viewport
  // y of 0.75.
  const float ndcY = v.y / (z * tanHalf);
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, v.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Vec3 vp = worldToViewportPoint(world);
  return {vp.x * float(pixelWidth()), vp.y * float(pixelHeight()), vp.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float ndcX = screen.x / float(pixelWidth()) * 2 - 1;
  const float ndcY = screen.y / float(pixelHeight()) * 2 - 1;
  // Reverses the perspective division: the same pixel lies twice as far off the axis at twice the
  // depth.
  const Vec3 view{ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
  return transform().position() + transform().rotation() * view;
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
  const Vec3 onNear = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // A second point one unit deeper under the same pixel is enough to give the direction.
  const Vec3 onFar = screenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
  return {onNear, glm::normalize(onFar - onNear)};
}

bool Camera::isVisible(const Bounds& box) const {
  const Mat4 clip = projectionMatrix() * viewMatrix();
  // glm stores matrices by column, so a row takes one element from each. Clip space keeps x, y and
  // z within -w..w, hence each plane is row 3 plus or minus another row, positive on the inside.
  const auto row = [&](int r) { return Vec4{clip[0][r], clip[1][r], clip[2][r], clip[3][r]}; };
  const std::array<Vec4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                   row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (const Vec4& p : planes) {
    const Vec3 n{p.x, p.y, p.z};
    // Picks the box corner furthest along the plane's normal; if even that one is outside, the
    // whole box is. Only the sign counts, so the planes need no normalising.
    const Vec3 farthest = box.center + Vec3{n.x >= 0 ? box.extents.x : -box.extents.x,
                                            n.y >= 0 ? box.extents.y : -box.extents.y,
                                            n.z >= 0 ? box.extents.z : -box.extents.z};
    if (glm::dot(n, farthest) + p.w < 0) return false;
  }
  return true;
}

}  // namespace engine
