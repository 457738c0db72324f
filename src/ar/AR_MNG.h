// The augmented-reality mode's manager. In the mode the map stops being a bird's-eye view: the
// main camera stands where the user stands, 1.5 m above the ground, turned by the device's
// compass (AR_Camera3D), and the labels of slopes, lifts, peaks and points of interest lie over
// the view in the directions in which the places are. Three sliders tilt the view, raise the
// standpoint and change the field of view.
//
// The host switches the mode with its augmented-reality message (honoured only while the
// user's own position lies inside the area) and names the device camera and its field of view
// with the video configuration message. The device camera is looked for once, at the first
// switch; without one the mode never switches on in this scene.
//
// In the mode the sky is cleared to transparent (alpha 0): the map draws no camera picture of
// its own, and a host shows the device camera's live preview under the map's surface (the
// desktop viewer composes a still picture there). Switching off puts everything back: the
// camera's pose, field of view, near clipping distance and sky.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"
#include "records/HostMessageRecords.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Camera;
class CameraSource;
class SceneObject;
}  // namespace engine

namespace skimap {

class AppCommunication;
class AppCommunicationService;
class AR_Camera3D;

/// The augmented-reality mode manager (see the file comment).
class AR_MNG : public engine::Component {
 public:
  /// The manager of the current scene, set when it is created.
  static inline AR_MNG* Instance = nullptr;

  AR_MNG();
  ~AR_MNG() override;

  // ---- set in the scene ----------------------------------------------------------------
  engine::Ref<AppCommunication> comms;                ///< the host bridge component
  engine::Ref<engine::SceneObject> Cam3D;             ///< carries the AR_Camera3D and the second camera
  engine::Ref<engine::SceneObject> BentSlider;        ///< the tilt slider
  engine::Ref<engine::SceneObject> BentSliderHandle;  ///< its handle
  engine::Ref<engine::SceneObject> HeightSlider;      ///< the height slider
  engine::Ref<engine::SceneObject> HeightSliderHandle;  ///< its handle
  engine::Ref<engine::SceneObject> FovSlider;         ///< the field-of-view slider
  engine::Ref<engine::SceneObject> FovSliderHandle;   ///< its handle

  // ---- state ---------------------------------------------------------------------------
  bool initialized = false;   ///< the device camera has been looked for
  bool AR_OnOff = false;      ///< the mode is on
  bool camAvailable = false;  ///< a usable device camera was found
  engine::Ref<AR_Camera3D> Cam3DScr;  ///< taken from Cam3D when created
  float origFieldOfView = 60;  ///< the main camera's field of view when the manager was created, degrees
  float origClipping = 0.3f;   ///< the main camera's near clipping distance then
  std::optional<AugmentedRealityRo> AR_data;  ///< the last augmented-reality message
  bool InArea = false;         ///< the user's own position lies inside the area
  engine::Vec3 myPos{0};       ///< the user's own position, 1.5 m above the ground
  std::unique_ptr<engine::CameraSource> backCam;  ///< the opened device camera (not started)
  std::optional<VideoConfigurationRo> vid_data;   ///< the last video configuration
  float webCamFieldOfView = 0;  ///< field of view to use in the mode, degrees (0: keep)
  std::string webCamName;       ///< device camera to open; empty: the first not facing the user
  std::shared_ptr<AppCommunicationService> appCommunication;  ///< the host bridge

  // ---- operations ----------------------------------------------------------------------
  /// Switches the mode on or off (looks for the device camera on the first call; nothing
  /// without one, or when the mode is already in that state).
  void SetARmode(bool isOn);
  /// True while the mode is on.
  bool IsOn() const { return AR_OnOff; }
  /// True when a manager exists and its mode is on.
  static bool ModeOn() { return Instance != nullptr && Instance->AR_OnOff; }
  /// The host's augmented-reality message: stored, and applied while the user is in the area.
  /// An empty text is ignored; a text that does not parse changes nothing.
  void SetARmodeJson(const std::optional<std::string>& AR_dataStr);
  /// The host's video configuration: the camera name and the mode's field of view. An empty
  /// text is ignored; a text that does not parse changes nothing.
  void SetVideoConfiguration(const std::optional<std::string>& vid_dataStr);
  /// Sets the field of view of the main camera and of Cam3D's camera, degrees; a value that is
  /// not above 0 and at most 179 leaves both unchanged.
  void SetFieldOfView(float fov);
  /// Sets the main camera's near clipping distance.
  void SetCameraClipping(float cl);
  /// Looks for the device camera (once): false with "No camera detected" or "Unable to find
  /// back camera" in the log, true when one was opened.
  bool InitializeCamera();
  /// Toggles the mode.
  void ButtonOnOffPressed();
  /// The standpoint: the user's position in the area, else the boundary's centre one world
  /// unit above the terrain.
  engine::Vec3 GetMyLocation() const;
  /// The people component placed the user's own position (whether it is in the area, and the
  /// point 1.5 m above the ground there).
  void NewLocation(bool isin, const engine::Vec3& pos);
  /// The people component forgot the user's own position.
  void ResetLocation();
  /// True while the user's own position lies inside the area.
  bool IsInArea() const { return InArea; }

  // ---- engine hooks --------------------------------------------------------------------
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::Camera* mainCamera() const;
  void switchOn();
  void switchOff();
  void showSliders(bool show);
  void resetSliderHandles();
  void showSky(bool opaque);

  float skyAlpha_ = 1;  // the sky's alpha before the mode cleared it
};

}  // namespace skimap
