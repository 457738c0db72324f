// The trail replay: the start with its pull-back search, the animation and the end.
#include "replay/Replay.h"

#include "bridge/AppCommunication.h"
#include "bridge/AppCommunicationService.h"
#include "camera/Compass.h"
#include "camera/MyCameraController.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "people/FriendAndMeUpdater.h"
#include "people/FriendPlate.h"
#include "replay/ReplayBar.h"
#include "terrain/CreateTerrain.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace skimap {
namespace {

// Wall-clock ticks (100 ns) per second and per millisecond.
constexpr double kTicksPerSecond = 10000000;
constexpr double kTicksPerMilli = 10000;
// Seconds of the bar's slides.
constexpr float kBarSlide = 0.8f;
// Seconds of the plate's growth back to full size after an animated end.
constexpr float kGrowBack = 1;

// Cubic in-out easing of f in [0, 1].
float cubicInOut(float f) {
  // The two halves meet at 0.5, so the motion has no jump: f = 0.25 gives 0.0625 and f = 0.75
  // gives 1 - 0.125 / 2 = 0.9375.
  if (f < 0.5f) return 4 * f * f * f;
  const float u = 2 - 2 * f;
  return 1 - u * u * u / 2;
}

// Drops the depth that worldToScreenPoint leaves in z; the plate and its grey copy are placed at
// depth 0.
engine::Vec3 flat(const engine::Vec3& screen) { return {screen.x, screen.y, 0}; }

// A point behind the camera projects mirrored into the screen's range; it is not on screen.
bool onScreen(const engine::Vec3& s, float w, float h) {
  return s.z > 0 && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h;
}

void setImageColour(engine::SceneObject& object, const engine::Color& colour) {
  if (auto* image = object.getComponent<engine::Image>()) image->setColor(colour);
  if (auto* raw = object.getComponent<engine::RawImage>()) raw->setColor(colour);
}

}  // namespace

Replay::Replay() { answer("StopButtonWasClicked", [this] { StopButtonWasClicked(); }); }

Replay::~Replay() = default;

void Replay::awake() {
  Instance = this;
  // Without the bridge there is no service to read the walk's duration from. A missing updater is
  // tolerated here and tested at each start instead.
  if (!comms) throw std::logic_error("Replay needs its AppCommunication (comms)");
  appCommunication = comms->getAppCommunicationService();
  // Whole seconds from the host, as milliseconds (32-bit, as the host hands them).
  AnimDuration = static_cast<float>(appCommunication->GetReplayAnimationDuration() * 1000);
  updater = sceneObject().getComponent<FriendAndMeUpdater>();
}

void Replay::onDestroy() {
  // Clears the pointer only while it still names this component, so a replay that has already
  // taken over Instance stays reachable.
  if (Instance == this) Instance = nullptr;
}

bool Replay::IsGOanimating(const engine::SceneObject* FriendGO) const {
  return Replay_OnOff && FriendGO && FriendGO == plateGO.get();
}

// ---- start -------------------------------------------------------------------------------

void Replay::TryToStartReplay(const FriendLocationRo& friendLocationRo, engine::SceneObject& go) {
  plateGO = go;
  plateObj = go.getComponent<FriendPlate>();
  if (friendLocationRo.trail.size() <= 1) return;
  if (!keepTrailPoints(friendLocationRo)) return;
  engine::Camera* camera = engine().mainCamera();
  FriendAndMeUpdater* people = updater.get();
  if (!camera || !people || !plateObj) return;
  // A flight still under way would carry the camera off the pose the replay is measured from.
  people->stopZoomToFriend();
  MyCameraController::stopZoomToPoint();

  engine::Transform& pose = camera->transform();
  CameraStartP = pose.position();
  cameraForward_ = pose.forward();
  const float w = static_cast<float>(camera->pixelWidth());
  const float h = static_cast<float>(camera->pixelHeight());
  // Zero means no pull-back. It is also the distance pullCameraBack starts comparing from, so it
  // is reset before the search.
  MovedCameraDistance = 0;
  outPositions.clear();
  for (const engine::Vec3& W : WorldPositions)
    if (!onScreen(camera->worldToScreenPoint(W), w, h)) outPositions.push_back(W);
  if (!outPositions.empty()) pullCameraBack(*camera);
  CameraTargetP = CameraStartP - static_cast<float>(MovedCameraDistance) * cameraForward_;

  // Must run before the camera goes back to CameraStartP: the walk uses these screen points with
  // the camera at its pulled-back position.
  recordScreenPoints(*camera);
  ringTilt_ = people->CalculateAccuracyTiltFactor();

  Replay_OnOff = true;
  // At least 1, since keepTrailPoints demands two points. It is also the index of the oldest
  // point.
  movementsCnt = static_cast<std::int32_t>(WorldPositions.size()) - 1;
  doCameraMovement = false;
  if (MovedCameraDistance != 0) {
    // The search left the camera at the far position. Putting it back lets the intro move it there
    // smoothly.
    pose.setPosition(CameraStartP);
    CameraTargetP = CameraStartP - static_cast<float>(MovedCameraDistance) * cameraForward_;
    doCameraMovement = true;
  }

  makeGrayCopy(go);
  // Index 0 is the newest point and movementsCnt the oldest, so t1 is the present end of the trail
  // and t2 its beginning.
  const std::string t1 = people->convertToFriendlyDuration(timestamps[0]);
  const std::string t2 = people->convertToFriendlyDuration(timestamps[static_cast<std::size_t>(movementsCnt)]);
  accuracyRingRT = plateObj->accuracyRing();
  if (engine::SceneObject* ring = accuracyRingRT.get()) {
    ring->setActive(true);
    setRingSize(0);
    // The tilt goes into the vertical scale, so setRingSize can keep setting equal width and
    // height while the ring still appears flattened.
    ring->transform().setLocalScale({1, ringTilt_, 1});
  }
  quietTheMap();
  drawTrail();

  // The phase and its start time are set before the task begins, because its steps read both. An
  // earlier task is stopped first so that two never drive the plate together.
  AnimStep = 0;
  AnimStartTime = engine().wallTicks();
  animationTask_.stop();
  animationTask_ = startTask(AnimateReplay(), "AnimateReplay");
  if (ReplayBar* bar = replayBar.get()) bar->Show(t1, t2, movementsCnt, kBarSlide);
}

// Keeps the trail points inside the area, with a terrain point, not too old; true for two or more.
bool Replay::keepTrailPoints(const FriendLocationRo& friendLocationRo) {
  // The three lists are filled together and share indices: point i has its place, record and time
  // at position i. Clearing or filling one alone would mix up points.
  WorldPositions.clear();
  usedTrailData.clear();
  timestamps.clear();
  const CreateTerrain* hub = terrain.get();
  const FriendAndMeUpdater* people = updater.get();
  if (!hub || !people) return false;
  for (const TrailLocationRo& point : friendLocationRo.trail) {
    if (!hub->pointInArea(point.lat, point.lon)) continue;
    const engine::Vec3 W = hub->GetWorldPosFromLatLon(point.lat, point.lon, people->plateHeight);
    if (W == engine::Vec3{0} || people->IsTooOld(point.time)) continue;
    WorldPositions.push_back(W);
    usedTrailData.push_back(point);
    timestamps.push_back(point.time);
  }
  return WorldPositions.size() >= 2;
}

// Halves the range of pull-back distances until the step falls within the tolerance; the
// camera is left at the last distance tried.
void Replay::pullCameraBack(engine::Camera& camera) {
  // The bounds are members and still hold the last search's result, so each search resets them.
  findCamDist_min = 0;
  findCamDist_max = 500;
  findCamDist_tol = 5;
  const float w = static_cast<float>(camera.pixelWidth());
  const float h = static_cast<float>(camera.pixelHeight());
  std::int32_t d = MovedCameraDistance;
  for (;;) {
    // If 65 units are needed, the distances tried are 250, 125, 62, 93, 77 and 69. The next
    // middle, 65, is only 4 from 69, so the search ends with the camera and MovedCameraDistance at
    // 69. The upper bound of 500 caps the pull-back: when no distance suffices, the last one tried
    // is 492.
    const std::int32_t m = (findCamDist_min + findCamDist_max) / 2;
    if (std::abs(d - m) <= findCamDist_tol) break;
    camera.transform().setPosition(CameraStartP - static_cast<float>(m) * cameraForward_);
    d = m;
    MovedCameraDistance = m;
    // Testing the points that began off screen is enough: backing away along the viewing direction
    // draws the others closer to the screen's centre.
    if (AreAllPointsWithinView(camera, w, h)) {
      findCamDist_max = m;
    } else {
      findCamDist_min = m;
    }
  }
}

bool Replay::AreAllPointsWithinView(const engine::Camera& camera, float w, float h) const {
  return std::all_of(outPositions.begin(), outPositions.end(),
                     [&](const engine::Vec3& W) { return onScreen(camera.worldToScreenPoint(W), w, h); });
}

void Replay::recordScreenPoints(const engine::Camera& camera) {
  // Both lists keep the indices of WorldPositions, so a point and its ring size can be looked up
  // with one index. They hold for the camera's present pose only.
  ScreenPositions.clear();
  AccuracyRadius.clear();
  // Dereferenced without a test because TryToStartReplay has already returned if there is no
  // updater.
  const FriendAndMeUpdater& people = *updater;
  for (std::size_t i = 0; i < WorldPositions.size(); ++i) {
    const engine::Vec3 S = camera.worldToScreenPoint(WorldPositions[i]);
    const TrailLocationRo& point = usedTrailData[i];
    ScreenPositions.emplace_back(S.x, S.y);
    // A zero or negative accuracy gives no ring rather than a turned-out one.
    const float r = people.CalculateAccuracyRadius(point.accuracy, {S.x, S.y, people.plateHeight}, point.lat, point.lon);
    AccuracyRadius.push_back(std::max(0.0f, r));
  }
}

// The grey copy lies just beneath the plate, with the plate's picture, and starts invisible.
void Replay::makeGrayCopy(engine::SceneObject& plate) {
  if (engine::SceneObject* old = grayedFriendGO.get()) old->destroy();
  grayedFriendGO = nullptr;
  // The template is optional. Without it grayedFriendGO stays empty, and the later fades and moves
  // skip the copy.
  if (!grayCopyTemplate) return;
  engine::SceneObject& copy = engine().instantiate(grayCopyTemplate, plate.parent());
  copy.transform().setPosition(plate.transform().position());
  copy.transform().setLocalScale(plate.transform().localScale());
  copy.setSiblingIndex(plate.siblingIndex());
  // Expects the picture as the first child of the copy's first child, the same nesting that
  // fadeGrayCopy colours.
  if (copy.childCount() > 0 && copy.child(0).childCount() > 0 && plateObj && plateObj->friendImage) {
    if (auto* picture = copy.child(0).child(0).getComponent<engine::RawImage>())
      picture->setTexture(plateObj->friendImage->texture());
  }
  grayedFriendGO = copy;
  fadeGrayCopy(0);
}

// Everything that would move or cover the replay steps aside while it runs.
void Replay::quietTheMap() {
  // FinishReplayAnimation is the counterpart: it brings back the menu and compass, asks the
  // controller to enable itself and hides the overlay. Whatever is newly hidden here needs its
  // return there.
  if (FriendAndMeUpdater* people = updater.get()) {
    people->DeactivateFriendsMenu();
    people->ShowHideMenu(false);
  }
  if (Compass* c = compass.get()) c->ShowHide(false);
  if (MyCameraController* controller = MyCameraController::Instance; controller && controller->GetEnabled())
    controller->SetEnabled(false);
  if (engine::SceneObject* overlay = disableAllGO.get()) overlay->setActive(true);
}

// ---- animation ---------------------------------------------------------------------------

engine::Task Replay::AnimateReplay() {
  while (Replay_OnOff) {
    // Camera and plate are looked up again each frame, since either may disappear during the
    // replay; the replay then ends at once.
    engine::Camera* camera = engine().mainCamera();
    if (!camera || !livePlate(plateGO)) {
      FinishReplayAnimation(true);
      co_return;
    }
    const std::int64_t now = engine().wallTicks();
    if (AnimStep == 0) {
      stepIntro(*camera, now);
    } else {
      stepWalk(now);
    }
    // stepWalk may just have ended the replay, so the task leaves here instead of waiting for
    // another frame.
    if (!Replay_OnOff) co_return;
    co_await engine::nextFrame();
  }
}

// Moves the plate from the newest point to the oldest while the camera backs away. Positions and
// sizes follow the eased c, the grey copy's fade the plain time f. A quarter of a second in, f is
// 0.25 but c only 0.0625.
bool Replay::stepIntro(engine::Camera& camera, std::int64_t now) {
  const float f = static_cast<float>(std::min(1.0, static_cast<double>(now - AnimStartTime) / kTicksPerSecond));
  const float c = cubicInOut(f);
  const engine::Vec3& W0 = WorldPositions.front();
  const engine::Vec3& Wn = WorldPositions[static_cast<std::size_t>(movementsCnt)];
  if (doCameraMovement) camera.transform().setPosition(CameraStartP + (CameraTargetP - CameraStartP) * c);
  // Interpolated in world space and projected again each frame, because the camera may be moving;
  // the recorded screen points fit only its final position.
  placePlate(flat(camera.worldToScreenPoint(W0 + (Wn - W0) * c)));
  if (FriendPlate* plate = plateObj.get()) plate->TransformToSmallVersion(c);
  if (engine::SceneObject* gray = grayedFriendGO.get()) gray->transform().setPosition(flat(camera.worldToScreenPoint(W0)));
  fadeGrayCopy(f);
  setRingSize(AccuracyRadius.front() + (AccuracyRadius.back() - AccuracyRadius.front()) * c);
  if (f < 1) return false;
  AnimStep = 1;
  // The walk is timed from this frame, not from the nominal end of the intro, so a late frame
  // takes nothing from the walk.
  AnimStartTime = now;
  if (FriendPlate* plate = plateObj.get()) plate->TransformToSmallVersion(1);
  return true;
}

void Replay::stepWalk(std::int64_t now) {
  // std::min(1.0, q) yields 1 for an infinite q and for 0 / 0 as well, so a duration of 0 goes
  // straight to the end.
  const double u = std::min(1.0, static_cast<double>(now - AnimStartTime) / (AnimDuration * kTicksPerMilli));
  ReplayBar* bar = replayBar.get();
  if (u < 1) {
    // With 4 segments and 6000 ms, 2.25 s gives u = 0.375 and x = 1.5: part 1, frac 0.5, a = 3, so
    // the plate is halfway from point 3 to point 2. Indices fall because the newest point is at 0.
    // Since u is below 1, part stays below movementsCnt and a - 1 is never negative.
    const double x = u * movementsCnt;
    const auto part = static_cast<std::int32_t>(x);
    const auto frac = static_cast<float>(x - part);
    const auto a = static_cast<std::size_t>(movementsCnt - part);
    const engine::Vec2 A = ScreenPositions[a];
    const engine::Vec2 B = ScreenPositions[a - 1];
    const engine::Vec2 P = A + (B - A) * frac;
    placePlate({P.x, P.y, 0});
    setRingSize(AccuracyRadius[a] + (AccuracyRadius[a - 1] - AccuracyRadius[a]) * frac);
    // On the last segment the copy fades out as the plate returns to the place it was marking.
    if (part == movementsCnt - 1) fadeGrayCopy(1 - frac);
    if (bar) bar->PlacePointer(part, frac);
    return;
  }
  // Sets the exact end, as the last frame below 1 stops a little short of it.
  placePlate({ScreenPositions.front().x, ScreenPositions.front().y, 0});
  if (bar) bar->PlacePointer(movementsCnt - 1, 1);
  FinishReplayAnimation(false);
}

void Replay::placePlate(const engine::Vec3& screen) {
  if (engine::SceneObject* plate = livePlate(plateGO)) plate->transform().setPosition(screen);
}

void Replay::setRingSize(float size) {
  engine::SceneObject* ring = accuracyRingRT.get();
  if (auto* rect = ring ? ring->getComponent<engine::RectTransform>() : nullptr) rect->setSize({size, size});
}

// The grey copy at fade factor f: its picture ring and picture white, its pointer grey.
void Replay::fadeGrayCopy(float f) {
  engine::SceneObject* gray = grayedFriendGO.get();
  if (!gray) return;
  // Fade and full alpha multiply: f = 0.5 with a grayTransparency of 0.5 gives 0.25.
  const float a = f * grayTransparency;
  if (gray->childCount() > 0) {
    engine::SceneObject& ring = gray->child(0);
    setImageColour(ring, {1, 1, 1, a});
    if (ring.childCount() > 0) setImageColour(ring.child(0), {1, 1, 1, a});
  }
  if (gray->childCount() > 1) setImageColour(gray->child(1), {0.5f, 0.5f, 0.5f, a});
}

// ---- end ---------------------------------------------------------------------------------

void Replay::StopButtonWasClicked() { FinishReplayAnimation(false); }

void Replay::FastStopReplay() {
  if (Replay_OnOff) FinishReplayAnimation(true);
}

void Replay::FinishReplayAnimation(bool fast) {
  if (!Replay_OnOff) return;
  // Cleared before anything else, so a second call returns at the guard above and running()
  // already reports false to the code called below.
  Replay_OnOff = false;
  if (engine::SceneObject* gray = grayedFriendGO.get()) gray->destroy();
  grayedFriendGO = nullptr;
  animationTask_.stop();
  removeTrail();
  if (MyCameraController* controller = MyCameraController::Instance) controller->TryToEnable();
  if (engine::SceneObject* overlay = disableAllGO.get()) overlay->setActive(false);
  if (FriendAndMeUpdater* people = updater.get()) people->ShowHideMenu(true);
  if (Compass* c = compass.get()) c->ShowHide(true);

  engine::Camera* camera = engine().mainCamera();
  // A stop can come anywhere along the trail, so the plate is put at the newest point as the
  // camera sees it now. The camera itself is not moved back.
  if (camera && !WorldPositions.empty()) placePlate(flat(camera->worldToScreenPoint(WorldPositions.front())));
  FriendPlate* plate = plateObj.get();
  ReplayBar* bar = replayBar.get();
  FriendAndMeUpdater* people = updater.get();
  if (fast) {
    if (bar) bar->HideFast();
    // Factor 0 is the full-size plate, the reverse of the 1 reached at the end of the intro.
    if (plate) plate->TransformToSmallVersion(0);
  } else {
    if (bar) bar->Hide(kBarSlide);
    if (plate) plate->TransformBackToBig(kGrowBack);
    if (people) people->CheckForLocationUpdates();
  }
  // The ring shows the friend's present accuracy again.
  if (people) {
    people->updateFriendAccuracy();
    people->updateFriendAccuracyTiltFactor();
  }
}

}  // namespace skimap
