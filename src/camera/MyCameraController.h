// The camera controller: lets the user fly the map's main camera with touch gestures, keeps it
// over the terrain, and notices once per frame whether it moved.
//
// Gestures (each handler subscribed while camera control and the component are enabled):
//   - one finger: grab-the-ground pan; after a double tap (a second touch-down within 0.3 s and
//     50 px of the first) the same finger zooms along the view direction instead;
//   - two fingers turning: rotation about the vertical axis through the ground under them;
//   - two fingers moving vertically: tilt, between 15 and 50 degrees below the horizon;
//   - pinch: zoom toward the ground point under the fingers, chosen once per touch, slowing down
//     within 100 units of it;
//   - the lift drag: the camera up or down.
// After every step but the tilt the camera is put back inside the terrain's extent less a margin,
// above the ground by a clearance and below a ceiling (KeepWithinBoundsAndAboveTerrain).
//
// Panning casts rays onto a horizontal drag plane (the scene object dragHelper, a plane collider
// on the layer "DraggableSurface" as large as the terrain) that is first moved to the height of
// the grabbed ground, so the grabbed point stays under the finger; a step whose finger is off
// the plane (over the sky, beyond the terrain) moves nothing.
//
// Flights (MyCameraControllerFlights.cpp): one animated flight at a time moves the camera to a
// pose over flyDuration seconds of frame time, eased at both ends; a new request stops the
// running one and starts from wherever the camera is. FlyToPoint picks the pose that looks at a
// point from a distance, RotateToNorth turns the view north, FlyToCameraPoint and
// FlyToEntryPoint fly to a given pose. Gestures are not blocked: each flight step overwrites
// the pose.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/input/Signal.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {
class Camera;
class PressGesture;
class ReleaseGesture;
class SceneObject;
class TerrainData;
class TransformGesture;
}  // namespace engine

namespace skimap {

/// The camera controller (see the file comment).
class MyCameraController : public engine::Component {
 public:
  /// The controller of the current scene, set when it is created.
  static inline MyCameraController* Instance = nullptr;

  MyCameraController();
  ~MyCameraController() override;

  // ---- state read by other components --------------------------------------------------
  /// The camera's pose changed in the current frame.
  bool didMoveSinceLastFrame = false;

  // ---- set in the scene ----------------------------------------------------------------
  engine::Ref<engine::TransformGesture> ManipulationGesture;     ///< one-finger pan and one-finger zoom
  engine::Ref<engine::TransformGesture> TwoFingerRotateGesture;  ///< rotation about the vertical axis
  engine::Ref<engine::TransformGesture> TwoFingerPanGesture;     ///< tilt (two fingers up or down)
  engine::Ref<engine::TransformGesture> ZoomGesture;             ///< pinch zoom
  engine::Ref<engine::TransformGesture> UpAndDownGesture;        ///< vertical lift
  engine::Ref<engine::PressGesture> pressGesture;                ///< touch down on the map
  engine::Ref<engine::ReleaseGesture> releaseGesture;            ///< touch up on the map
  engine::Ref<engine::SceneObject> dragHelper;  ///< horizontal plane collider on "DraggableSurface"

  // ---- tuning --------------------------------------------------------------------------
  float PanSpeed = 0.1f;          ///< world units of lift per screen pixel (vertical lift)
  float UpDownSpeed = 0.05f;      ///< degrees of tilt per screen pixel
  float ZoomPokemonSpeed = 0.2f;  ///< world units per screen pixel in one-finger zoom
  float ZoomSpeed = 90;           ///< world units per unit of pinch scale change
  float maxHeight = 300;          ///< ceiling of the camera's y, world units
  float minHeightOffset = 5;      ///< least clearance above the ground, world units
  float edgeDistance = 50;        ///< margin kept from the terrain's edges, world units

  // ---- gesture state -------------------------------------------------------------------
  float lastPress = 0;                  ///< scaled time of the last touch down, seconds
  engine::Vec2 lastTouch{0};            ///< screen position of the last touch down, pixels
  bool pokemonZoomMode = false;         ///< one-finger zoom is on (from a double tap to the lift)
  engine::Vec3 standardZoomCentre{0};   ///< pinch zoom target; zero while not chosen
  engine::Vec3 lastPosition{0};         ///< camera position at the last detected change
  engine::Quat lastRotation{1, 0, 0, 0};  ///< camera rotation at the last detected change
  bool cameraControlEnabled = true;     ///< gestures move the camera

  // ---- flights -------------------------------------------------------------------------
  static inline engine::Vec3 flyingFromPoint{0};               ///< start position of the current flight
  static inline engine::Vec3 flyingToPoint{0};                 ///< end position of the current flight
  static inline engine::Quat flyingFromRotation{1, 0, 0, 0};   ///< start rotation of the current flight
  static inline engine::Quat flyingToRotation{1, 0, 0, 0};     ///< end rotation of the current flight
  static inline engine::TaskHandle zoomCoroutine;              ///< the running flight, if any
  static inline float flyDurationNormal = 1.5f;                ///< seconds of a flight to a point
  static inline float flyDurationEntryP = 3;                   ///< seconds of a flight to an entry point's pose
  float flyDuration = 1.5f;  ///< seconds of the current or most recent flight

  // ---- terrain -------------------------------------------------------------------------
  std::shared_ptr<const engine::TerrainData> terrainData;  ///< set by SetTerrain
  float stretchFactor = 1;                ///< world units per heightmap sample
  float terrainMapHeightStretched = 0;    ///< heightmap resolution x stretchFactor along x
  float terrainMapWidthStretched = 0;     ///< heightmap resolution x stretchFactor along z
  std::uint32_t touchLayerMask = 0;       ///< the layer "DraggableSurface"
  std::uint32_t heightLayerMask = 0;      ///< the layer "LayerWithHeight"

  // ---- operations ----------------------------------------------------------------------
  /// Takes the terrain the camera flies over and lays the drag plane over its extent.
  void SetTerrain(std::shared_ptr<const engine::TerrainData> terrain, float stretch);
  /// Switches camera control on or off, subscribing or unsubscribing the gesture handlers.
  void SetEnabled(bool OnOff);
  /// True while gestures move the camera.
  bool GetEnabled() const { return cameraControlEnabled; }
  /// Switches camera control back on unless it is on already.
  void TryToEnable();
  /// Puts the camera inside the terrain's extent less the margin, above the ground and below
  /// the ceiling (nothing before a terrain is set).
  void KeepWithinBoundsAndAboveTerrain();
  /// Marks the view as moved in this frame, for everything that redraws with the view.
  void UpdateView();
  /// Keeps didMoveSinceLastFrame raised every frame for the given seconds of real time, so that
  /// lines and labels refresh while something other than the camera changes the view.
  void UpdateUI(float seconds);

  // ---- flights (MyCameraControllerFlights.cpp) -------------------------------------------
  /// Flies the camera to look at a point from about `finalDistance` away: from a raised point
  /// on the downhill side of it, on the line toward the camera, or backed away when nearer.
  static void FlyToPoint(const engine::Vec3& exactPoint, float finalDistance);
  /// Flies the camera to an exact pose in `duration` seconds.
  void FlyToCameraPoint(const engine::Vec3& position, const engine::Quat& rotation, float duration);
  /// Flies the camera to an entry point's pose in flyDurationEntryP seconds.
  void FlyToEntryPoint(const engine::Vec3& position, const engine::Quat& rotation);
  /// Turns the view to face north (named message "RotateToNorth"), at least kNorthViewMinX
  /// south of the northern edge.
  void RotateToNorth();
  /// Stops a running flight where it is.
  static void stopZoomToPoint();
  /// The smoothing curve of every flight, t^3 (6 t^2 - 15 t + 10).
  static float mrSmooth(float t);

  // ---- gesture handlers ----------------------------------------------------------------
  /// Touch down: notes the time and position; a double tap starts the one-finger zoom.
  void pressGestureHandler(const engine::PressGesture& gesture);
  /// Touch up: ends the one-finger zoom and forgets the pinch centre.
  void releaseGestureHandler(const engine::ReleaseGesture& gesture);
  /// One finger: pan, or one-finger zoom after a double tap.
  void manipulationTransformedHandler(const engine::TransformGesture& gesture);
  /// Two fingers up or down: tilt.
  void twoFingerUpDownHandler(const engine::TransformGesture& gesture);
  /// Two fingers turning: rotation about the vertical axis through the ground under them.
  void twoFingerRotateHandler(const engine::TransformGesture& gesture);
  /// Pinch: zoom toward the ground under the fingers.
  void zoomHandler(const engine::TransformGesture& gesture);
  /// Lift drag: the camera up or down.
  void upAndDownHandler(const engine::TransformGesture& gesture);

  // ---- engine hooks --------------------------------------------------------------------
  void awake() override;
  void onEnable() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  engine::Transform* cameraTransform() const;
  std::optional<engine::RaycastHit> raycastUnder(engine::Vec2 screenPoint, std::uint32_t layerMask) const;
  void placeDragPlane(float height);
  void pan(engine::Transform& camera, const engine::TransformGesture& gesture);
  void subscribeHandlers();
  void unsubscribeHandlers();
  engine::Task RaiseMovedFlagFor(double seconds);
  void startFlight(const engine::Vec3& position, const engine::Quat& rotation);
  engine::Task Flight();
  static void flightEnded();

  std::array<engine::Connection, 7> connections_;
  bool subscribed_ = false;
  engine::TaskHandle updateUiTask_;
};

}  // namespace skimap
