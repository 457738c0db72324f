// The standpoint camera of the augmented-reality mode. Switched on, it remembers the main
// camera's pose, puts the camera at the standpoint (AR_MNG::GetMyLocation) and shows the
// compass text line; every frame it turns the camera to the device's compass heading, tilts it
// by the tilt slider and raises it by the height slider (up to 200 m). Switched off, it puts
// the camera back. Without a gyroscope the view does not follow the compass: the camera stays
// at the standpoint with the rotation it had.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"

#include <string>

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace skimap {

/// The standpoint camera (see the file comment).
class AR_Camera3D : public engine::Component {
 public:
  // ---- set in the scene ----------------------------------------------------------------
  engine::Ref<engine::SceneObject> parentDummy;  ///< turned upright when initialised
  engine::Ref<engine::SceneObject> cameraDummy;  ///< child of parentDummy
  engine::Ref<engine::SceneObject> ARtextGP;     ///< the compass text line (a Text on it or a child)

  // ---- state ---------------------------------------------------------------------------
  bool gyroEnabled = false;          ///< the device has a gyroscope (the view follows the compass)
  engine::Ref<engine::Camera> cam;   ///< this object's own camera, its field of view following the main camera's
  engine::Vec3 origPos{0};           ///< the main camera's local position before the mode
  engine::Quat origRot{1, 0, 0, 0};  ///< the main camera's local rotation before the mode
  engine::Vec3 CamStartPos{0};       ///< the standpoint
  float OneHeightMeter = 1;          ///< world units per metre of height, copied from the hub
  float bent = 0;                    ///< tilt in degrees, positive looks down
  float addHeight = 0;               ///< raise of the standpoint, 0 to 1 (1: 200 m)

  // ---- operations ----------------------------------------------------------------------
  /// Turns parentDummy upright, takes the own camera and, with a gyroscope, switches the
  /// gyroscope, the compass and the location service on.
  void Init();
  /// Remembers the main camera's pose, moves it to the standpoint and shows the compass text.
  void TurnARCameraOn();
  /// Puts the main camera back to its remembered pose and hides the compass text.
  void TurnARCameraOff();
  /// One frame of the mode: heading, tilt, compass text and raised standpoint.
  void ARCamera_Update();
  /// Sets the tilt from a slider value: bent = val x -90.
  void ChangeBent(float val) { bent = val * -90; }
  /// Sets the raise of the standpoint from a slider value (0 to 1).
  void ChangeHeight(float val) { addHeight = val; }
  /// Sets the own camera's field of view, degrees.
  void SetOwnFieldOfView(float fov);

  /// The compass text for a heading: "compass: " and the heading to one decimal, halves to even.
  static std::string compassText(float heading);

 private:
  engine::Transform* mainCameraTransform() const;
  void showCompassText(bool show);
  void setCompassText(const std::string& text);
};

}  // namespace skimap
