// Perspective camera: projection between the world, the viewport and the screen, screen rays
// and the view-frustum test. The main camera is the enabled camera on the active object tagged
// "MainCamera" (Engine::mainCamera).
//
// Screen points are pixels from the lower-left corner of the screen, with z the depth along the
// view axis (positive in front of the camera). The camera looks along its object's local +z.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace engine {

/// A perspective camera component.
class Camera : public Component {
 public:
  float fieldOfView = 60;       ///< vertical field of view in degrees
  float nearClipPlane = 0.3f;   ///< distance of the near plane
  float farClipPlane = 1000;    ///< distance of the far plane
  Color backgroundColor = Color::fromBytes(150, 190, 230);  ///< sky colour behind everything

  ~Camera() override;
  void awake() override;

  /// Viewport width in pixels (the screen's).
  int pixelWidth() const;
  /// Viewport height in pixels (the screen's).
  int pixelHeight() const;
  /// Width over height.
  float aspect() const;

  /// World to camera space (left-handed: +x right, +y up, +z forward); ignores the object's scale.
  Mat4 viewMatrix() const;
  /// Camera space to OpenGL clip space (depth -1..1).
  Mat4 projectionMatrix() const;

  /// World point to screen pixels from the lower-left corner; z is the depth along the view axis.
  Vec3 worldToScreenPoint(const Vec3& world) const;
  /// World point to viewport coordinates (0..1 across the screen); z is the depth.
  Vec3 worldToViewportPoint(const Vec3& world) const;
  /// Screen pixels plus depth z back to a world point.
  Vec3 screenToWorldPoint(const Vec3& screen) const;
  /// Ray from the near plane through a screen pixel.
  Ray screenPointToRay(const Vec2& screen) const;
  /// True when any part of the box may lie inside the view frustum (conservative test).
  bool isVisible(const Bounds& box) const;

 private:
  Vec3 toView(const Vec3& world) const;
};

}  // namespace engine
