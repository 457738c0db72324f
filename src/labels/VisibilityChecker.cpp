// The visibility decision, showing and hiding with the cross-fade, overlap of label rectangles,
// and the distance tint and capping switches.
#include "labels/VisibilityChecker.h"

#include "ar/AR_MNG.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "labels/FakeFogElement.h"

#include <utility>

namespace skimap {

VisibilityChecker::VisibilityChecker() : VisibilityChecker(SetupOnCreate::WithTask) {}

// Only stores the choice. The set-up itself waits for awake, because it needs the engine and the
// scene object's children.
VisibilityChecker::VisibilityChecker(SetupOnCreate setup) : setupOnCreate_(setup) {}

VisibilityChecker::~VisibilityChecker() = default;

// ---- lifecycle -------------------------------------------------------------------------

void VisibilityChecker::awake() {
  if (setupOnCreate_ != SetupOnCreate::None) Setup(setupOnCreate_ == SetupOnCreate::WithTask);
}

// hasTask_ remembers that a task was wanted even if the object was inactive at that time, so a
// checker set up while inactive gets its first task here. A task that still runs is left alone.
void VisibilityChecker::onEnable() {
  // The engine ends a task when its object goes inactive (the map hidden during a load, a plate
  // off screen); a checker that had one takes it up again, or it would never show again.
  if (hasTask_ && !visibilityTask_.running()) startVisibilityTask();
}

void VisibilityChecker::onDestroy() { stopTask(visibilityTask_); }

void VisibilityChecker::Setup(bool autoCheck) {
  SetChildGraphics();
  // The ray test takes a bit mask, not a layer index: index 8, for example, becomes 256. Setup
  // must therefore run before the first decision, as a mask of 0 selects no layer.
  heightLayerMask = 1u << engine().layers().define("LayerWithHeight");
  if (autoCheck) startVisibilityTask();
}

// Rebuilds both lists from scratch, so it can be called again after children change. Disabled
// graphics and tint elements are left out and are not touched by later showing, hiding or tinting.
void VisibilityChecker::SetChildGraphics() {
  childGraphics.clear();
  for (engine::Graphic* graphic : sceneObject().getComponentsInChildren<engine::Graphic>())
    if (graphic->enabled()) childGraphics.emplace_back(graphic);
  if (!childGraphics.empty()) {
    // The first graphic found sets the base colour for the whole label; its own alpha is dropped
    // in favour of 1 and 0. Without graphics the defaults stay.
    const engine::Color& first = childGraphics.front()->color();
    standardColor = {first.r, first.g, first.b, 1};
    transparentColor = {first.r, first.g, first.b, 0};
  }
  fakeFogElmnts.clear();
  for (FakeFogElement* element : sceneObject().getComponentsInChildren<FakeFogElement>())
    if (element->enabled()) fakeFogElmnts.emplace_back(element);
}

// Stops a previous task first, so that two loops never test the same label. On an inactive object
// only hasTask_ is set, and onEnable starts the task later.
void VisibilityChecker::startVisibilityTask() {
  stopTask(visibilityTask_);
  hasTask_ = true;
  if (sceneObject().activeInHierarchy()) visibilityTask_ = startTask(CheckIfVisible(checkInterval), "CheckIfVisible");
}

engine::Task VisibilityChecker::CheckIfVisible(float waitTime) {
  co_await engine::waitSeconds(engine().random().range(0.0f, kMaxStartDelay));
  for (;;) {
    // shouldCheck is lowered only after a test has really run. A request raised while the label is
    // held hidden stays pending and is served within one interval after the hold ends.
    if (engine().mainCamera() && shouldCheck && !forceHidden && !hiddenByMouseDown) {
      DoVisibilityCheck();
      shouldCheck = false;
    }
    co_await engine::waitSeconds(waitTime);
  }
}

// ---- anchor ----------------------------------------------------------------------------

void VisibilityChecker::SetLocation(const engine::Vec3& location) {
  // location() returns this raised centre, not the argument: a location with y 20 reads back as
  // about 20.1.
  myBounds = {{location.x, location.y + 0.1f, location.z}, {0.5f, 0.5f, 0.5f}};
}

bool VisibilityChecker::cameraPosition(engine::Vec3& out) const {
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return false;
  out = camera->transform().position();
  return true;
}

void VisibilityChecker::CalculateDistanceToCamera() {
  engine::Vec3 camera;
  // Without a main camera the last distance is kept, which is the largest float before the first
  // success.
  if (cameraPosition(camera)) distanceToCamera = glm::distance(myBounds.center, camera);
}

void VisibilityChecker::SetShouldShowDecider(std::unique_ptr<ShouldShowDecider> decider) {
  shouldShowDecider = std::move(decider);
  // Binding follows at once because the rule reads the camera and the plate's scale through it. A
  // null decider removes the rule, and the label then depends on the general tests alone.
  if (shouldShowDecider) shouldShowDecider->bind(engine(), sceneObject());
}

// ---- the decision ----------------------------------------------------------------------

void VisibilityChecker::DoVisibilityCheck() { decideVisibility(true); }

// Runs the tests in order and stops at the first that settles the matter, with the terrain ray
// after the simpler ones. The second argument to SetVisible picks the way of hiding: false fades
// the label out, true removes it at once because it is out of view.
void VisibilityChecker::decideVisibility(bool honourTouchHiding) {
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return;
  if (honourTouchHiding && HiddenOnMouseDown) return SetVisible(false, false);
  if (shouldShowDecider && !shouldShowDecider->ShouldShow()) return SetVisible(false, false);
  const engine::Vec3 centre = myBounds.center;
  if (isBehindCamera(centre)) return SetVisible(false, true);
  if (withinCapping) {
    CalculateDistanceToCamera();
    // The limit itself still shows: with a capping distance of 100, a label at 100 passes and one
    // at 100.5 fades out.
    if (distanceToCamera > static_cast<float>(cappingDistance)) return SetVisible(false, false);
  }
  if (!camera->isVisible(myBounds)) return SetVisible(false, true);

  const engine::Vec3 origin = camera->transform().position();
  const float toCentre = glm::distance(origin, centre);
  // A camera exactly on the anchor has no direction to it, so a fixed one avoids dividing by zero.
  const engine::Ray ray{origin, toCentre > 0 ? (centre - origin) / toCentre : engine::Vec3{0, 0, 1}};
  if (const auto hit = engine().physics().raycast(ray, kRayLength, heightLayerMask)) {
    // The terrain hides the label when the ray meets it before the anchor.
    return SetVisible(!(glm::distance(origin, hit->point) < toCentre), false);
  }
  // Past the terrain's edge nothing is hit: out of the map, unless the standpoint view looks
  // along the ground at labels beyond it.
  if (!AR_MNG::ModeOn()) return SetVisible(false, true);
  // A screen point of exactly zero is taken to mean that the anchor does not project.
  const bool projects = camera->worldToScreenPoint(centre) != engine::Vec3(0);
  SetVisible(projects, !projects);
}

bool VisibilityChecker::isBehindCamera(const engine::Vec3& position) const {
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return true;
  const engine::Vec3 v = camera->worldToViewportPoint(position);
  // The depth test is needed as well, since a point behind the camera can still give x and y
  // between 0 and 1.
  return v.x < 0 || v.z < 0 || v.x > 1 || v.y < 0 || v.y > 1;
}

// ---- showing and hiding ----------------------------------------------------------------

void VisibilityChecker::setGraphicsActive(bool active) {
  for (const engine::Ref<engine::Graphic>& graphic : childGraphics)
    if (engine::Graphic* g = graphic.get()) g->sceneObject().setActive(active);
}

void VisibilityChecker::SetVisible(bool shouldShow, bool alreadyOffScreen) {
  isVisible = shouldShow;
  // A hidden plate's tap area lets presses through to what is shown beneath it (a cluster icon
  // over the markers it stands for, a marker behind a hidden one).
  for (const engine::Ref<engine::Graphic>& graphic : childGraphics)
    if (engine::Graphic* g = graphic.get(); g && g->sceneObject().name() == kInvisibleButtonName)
      g->setRaycastTarget(shouldShow);
  if (shouldShow) {
    // Off and on again cancels a fade that still runs and brings the graphics back opaque.
    setGraphicsActive(false);
    if (!fastHide) setGraphicsActive(true);
  }
  if (fastHide || (!shouldShow && alreadyOffScreen)) setGraphicsActive(false);
  // Past this point there is something to fade or recolour. The early return leaves currentAlpha
  // and the colours as they were.
  if (alreadyOffScreen || childGraphics.empty() || fastHide) return;
  if (shouldShow) {
    // After a fade-out currentAlpha is 0 and differs from the target, so the colours are written
    // again; a label that was already opaque skips the loop.
    if (currentAlpha != targetAlpha) {
      for (const engine::Ref<engine::Graphic>& graphic : childGraphics) {
        engine::Graphic* g = graphic.get();
        if (!g || g->sceneObject().name() == kInvisibleButtonName) continue;
        g->setColor(g->color().withAlpha(targetAlpha));
      }
    }
    currentAlpha = targetAlpha;
  } else {
    for (const engine::Ref<engine::Graphic>& graphic : childGraphics) {
      engine::Graphic* g = graphic.get();
      if (!g || g->sceneObject().name() == kInvisibleButtonName) continue;
      g->crossFadeAlpha(transparentColor.a, fadeTime, true);
    }
    // Records the end value although the fade has only begun, so a show during the fade still
    // restores the alpha.
    currentAlpha = transparentColor.a;
  }
  CheckFakeFog();
}

// The restarted task waits its random delay again, so the label is shown directly here instead of
// after the first test.
void VisibilityChecker::Show() {
  startVisibilityTask();
  SetVisible(true, false);
}

void VisibilityChecker::Hide() { SetVisible(false, false); }

void VisibilityChecker::HideFast() {
  fastHide = true;
  SetVisible(false, false);
  // Must be cleared again: a later show with the flag still set would leave the graphics inactive.
  fastHide = false;
}

void VisibilityChecker::HideOnMouseDown() {
  HiddenOnMouseDown = true;
  SetVisible(false, false);
}

// Shows nothing by itself; the label comes back with the next decision that allows it.
void VisibilityChecker::UnhideOnMouseDown() { HiddenOnMouseDown = false; }

void VisibilityChecker::ShowChildren(bool show) { setGraphicsActive(show); }

// ---- overlap ---------------------------------------------------------------------------

bool VisibilityChecker::Overlaps(const VisibilityChecker& other) const {
  return OverlapRects::overlap(overlapRects(), other.overlapRects());
}

// The additional rectangle of a side counts only when that side has two labels. Two double labels
// are compared in all four pairings, a double and a single in two, and swapping a and b gives the
// same result.
bool OverlapRects::overlap(const OverlapRects& a, const OverlapRects& b) {
  if (a.main.overlaps(b.main)) return true;
  if (b.numberOfLabels > 1) {
    if (a.main.overlaps(b.additional)) return true;
    if (a.numberOfLabels < 2) return false;
    return a.additional.overlaps(b.main) || a.additional.overlaps(b.additional);
  }
  if (a.numberOfLabels < 2) return false;
  return a.additional.overlaps(b.main);
}

// ---- distance fog and capping ----------------------------------------------------------

void VisibilityChecker::FakeFog(bool show) {
  if (fakeFogElmnts.empty()) return;
  // Set before SetVisible, so that the showing and later fades tint again through CheckFakeFog.
  useFakeFog = true;
  CalculateDistanceToCamera();
  for (const engine::Ref<FakeFogElement>& element : fakeFogElmnts)
    if (FakeFogElement* e = element.get()) e->DoFakeFog(standardColor, distanceToCamera);
  if (show) SetVisible(true, false);
}

void VisibilityChecker::CheckFakeFog() {
  if (!useFakeFog) return;
  CalculateDistanceToCamera();
  for (const engine::Ref<FakeFogElement>& element : fakeFogElmnts)
    if (FakeFogElement* e = element.get()) e->DoFakeFog(standardColor, distanceToCamera);
}

// Only stores the limit; it takes effect at the next decision.
void VisibilityChecker::WithinCapping(std::int32_t distance) {
  withinCapping = true;
  cappingDistance = distance;
}

// Hides in both cases. Clearing the flag merely lets the visibility task test again, which shows
// the label once a check is due.
void VisibilityChecker::ForceHidden(bool force) {
  SetVisible(false, false);
  forceHidden = force;
}

}  // namespace skimap
