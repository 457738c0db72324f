// The replay of a friend's trail. Pressing the replay button of a selected friend's plate
// plays the friend's recent trail back: the camera backs away along its viewing direction
// until the whole trail is on screen, a grey copy of the plate stays at the friend's current
// place, and the plate shrinks to its small name box, travels back to the trail's oldest point
// and then walks forward point by point to the present, its accuracy ring following each
// point's accuracy, while the progress bar (ReplayBar) shows the stretch being played and the
// trail is drawn on the terrain. The stop control, a focus change of the app or the end of the
// trail ends it.
//
// Both phases run on the wall clock: the intro lasts one second, the walk AnimDuration
// milliseconds split evenly over the segments, whatever their length on the map. The screen
// points and ring sizes of the trail are computed once at the start; the camera does not move
// during the walk.
//
// The component sits on the people object (FriendAndMeUpdater's); the one instance is
// reachable through Instance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"
#include "records/LocationRo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Line;
class SceneObject;
}  // namespace engine

namespace skimap {

class AppCommunication;
class AppCommunicationService;
class Compass;
class CreateTerrain;
class FriendAndMeUpdater;
class FriendPlate;
class ReplayBar;

/// The trail replay (see the file comment).
class Replay : public engine::Component {
 public:
  /// The replay component of the current scene, set when it is created.
  static inline Replay* Instance = nullptr;

  Replay();
  ~Replay() override;

  // ---- set in the scene ----------------------------------------------------------------
  engine::Ref<AppCommunication> comms;        ///< the host bridge component
  engine::Ref<CreateTerrain> terrain;         ///< the hub (mapping)
  engine::Ref<Compass> compass;               ///< hidden while a replay runs
  engine::Ref<ReplayBar> replayBar;           ///< the progress bar
  engine::Ref<engine::SceneObject> disableAllGO;  ///< shown while a replay runs; carries the stop control
  engine::Template grayCopyTemplate;          ///< the grey copy left at the friend's current place
  engine::Ref<engine::SceneObject> trailParent;  ///< parent of the drawn trail line (none: a root)

  // ---- taken when created --------------------------------------------------------------
  std::shared_ptr<AppCommunicationService> appCommunication;  ///< the host bridge
  engine::Ref<FriendAndMeUpdater> updater;    ///< the people component of the same object

  // ---- tuning --------------------------------------------------------------------------
  float AnimDuration = 6000;      ///< milliseconds of the forward walk; the host's value at creation
  float grayTransparency = 0.5f;  ///< alpha of the grey copy when fully shown
  float trailWidth = 4;           ///< width of the drawn trail, pixels at 160 dots per inch
  float trailHeight = 0.15f;      ///< height of the drawn trail above the terrain, world units

  // ---- state ---------------------------------------------------------------------------
  bool Replay_OnOff = false;                        ///< a replay runs
  std::vector<engine::Vec3> WorldPositions;         ///< kept trail points in world space, newest first
  std::vector<TrailLocationRo> usedTrailData;       ///< the kept trail points
  std::vector<std::int64_t> timestamps;             ///< their times, milliseconds
  std::vector<engine::Vec3> outPositions;           ///< kept points off screen at the start
  std::vector<engine::Vec2> ScreenPositions;        ///< screen points of the kept points (replay camera)
  std::vector<float> AccuracyRadius;                ///< ring size of each kept point, pixels
  std::int32_t MovedCameraDistance = 0;             ///< pull-back distance, world units
  engine::Vec3 CameraStartP{0};                     ///< camera position before the pull-back
  engine::Vec3 CameraTargetP{0};                    ///< camera position after the pull-back
  bool doCameraMovement = false;                    ///< the intro moves the camera
  engine::Ref<engine::SceneObject> plateGO;         ///< the replayed plate
  engine::Ref<FriendPlate> plateObj;                ///< its plate component
  engine::Ref<engine::SceneObject> grayedFriendGO;  ///< the grey copy
  engine::Ref<engine::SceneObject> accuracyRingRT;  ///< the plate's accuracy ring
  engine::Ref<engine::Line> trailLine;              ///< the trail drawn on the terrain
  std::int32_t movementsCnt = 0;                    ///< segments: kept points - 1
  std::int32_t AnimStep = 0;                        ///< 0 intro, 1 forward walk
  std::int64_t AnimStartTime = 0;                   ///< start of the phase, wall-clock ticks (100 ns)
  std::int32_t findCamDist_min = 0;                 ///< pull-back search: lower bound
  std::int32_t findCamDist_max = 500;               ///< pull-back search: upper bound
  std::int32_t findCamDist_tol = 5;                 ///< pull-back search: tolerance

  // ---- operations ----------------------------------------------------------------------
  /// Starts a replay of the friend's trail on the plate go (nothing without two kept points).
  void TryToStartReplay(const FriendLocationRo& friendLocationRo, engine::SceneObject& go);
  /// The stop control's click: the animated end.
  void StopButtonWasClicked();
  /// Ends a running replay at once (a focus change).
  void FastStopReplay();
  /// Ends a running replay, at once (fast) or animated.
  void FinishReplayAnimation(bool fast);
  /// True while a replay runs and FriendGO is the replayed plate.
  bool IsGOanimating(const engine::SceneObject* FriendGO) const;
  /// True while a replay runs (for the people's polls and re-anchoring).
  static bool running() { return Instance && Instance->Replay_OnOff; }

  void awake() override;
  void onDestroy() override;

 private:
  bool keepTrailPoints(const FriendLocationRo& friendLocationRo);
  void pullCameraBack(engine::Camera& camera);
  bool AreAllPointsWithinView(const engine::Camera& camera, float w, float h) const;
  void recordScreenPoints(const engine::Camera& camera);
  void makeGrayCopy(engine::SceneObject& plate);
  void quietTheMap();
  engine::Task AnimateReplay();
  bool stepIntro(engine::Camera& camera, std::int64_t now);
  void stepWalk(std::int64_t now);
  void placePlate(const engine::Vec3& screen);
  void setRingSize(float size);
  void fadeGrayCopy(float f);
  void drawTrail();
  void removeTrail();

  engine::TaskHandle animationTask_;
  engine::Vec3 cameraForward_{0, 0, 1};
  float ringTilt_ = 1;
};

}  // namespace skimap
