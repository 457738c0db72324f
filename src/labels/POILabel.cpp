// Point-of-interest markers: icon, anchor and the highlight task.
#include "labels/POILabel.h"

#include "camera/SlopeAndLiftManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "labels/MarkerManager.h"
#include "labels/POICluster.h"
#include "terrain/CreateTerrain.h"

namespace skimap {

// Runs a point marker's icon and its highlight, either steady through Highlight or flashing
// through HighlightAnim. The flashing task and the methods that start and stop it share the
// animating flag and the task handle.
POILabel::POILabel() : VisibilityChecker(SetupOnCreate::WithoutTask) {
  answer("Highlight", [this] { Highlight(); });
  answer("StopHighlight", [this] { StopHighlight(); });
}

void POILabel::SetType(const std::string& newType) {
  type = newType;
  const CreateTerrain* hub = CreateTerrain::Instance;
  const MarkerManager* labels = hub ? hub->markerManager.get() : nullptr;
  if (engine::Image* icon = imgIcon.get(); icon && labels) icon->setSprite(labels->GetSpriteForPOIType(type));
}

const engine::Sprite* POILabel::GetIcon() const {
  const engine::Image* icon = imgIcon.get();
  return icon ? icon->sprite() : nullptr;
}

void POILabel::SetLocation(const engine::Vec3& location) { myBounds = {location, {0.5f, 0.5f, 0.5f}}; }

void POILabel::setOverlay(bool shown) const {
  if (engine::Image* overlay = imgFlashOverlay.get()) overlay->sceneObject().setActive(shown);
}

void POILabel::HighlightAnim() {
  SetVisible(true, true);
  // Set before the task starts, because HighlightCoroutine ends at once when the flag is false.
  animating = true;
  // Ends an earlier run so that two tasks do not switch the same overlay against each other.
  stopTask(highlightTask_);
  highlightTask_ = startTask(HighlightCoroutine(), "HighlightCoroutine");
}

void POILabel::Highlight() {
  SetVisible(true, true);
  setOverlay(true);
}

void POILabel::StopHighlight() {
  animating = false;
  stopTask(highlightTask_);
  SetVisible(true, true);
  setOverlay(false);
}

void POILabel::onDestroy() {
  stopTask(highlightTask_);
  VisibilityChecker::onDestroy();
}

engine::Task POILabel::HighlightCoroutine() {
  if (!animating) co_return;
  const CreateTerrain* hub = CreateTerrain::Instance;
  const SlopeAndLiftManager* timing = hub ? hub->slopeAndLiftManager.get() : nullptr;
  const float duration = timing ? timing->highlightDuration : 0.5f;
  // One flash is an on half and an off half, so the count is halved: 18 gives 9 flashes, and 5
  // gives 2.5, which the loop rounds up to 3. With the fallback values, 9 flashes of 0.5 seconds
  // take about 4.5 seconds.
  const float flashes = (timing ? timing->highlightFlashCount : 18) * 0.5f;
  co_await engine::nextFrame();
  for (int k = 0; static_cast<float>(k) < flashes; ++k) {
    if (!animating) co_return;
    // The cluster is read afresh after each wait, since the marker may have joined or left one
    // meanwhile.
    if (POICluster* cluster = inCluster.get()) {
      setOverlay(false);
      cluster->ShowHighlightImageForType("", true);
    } else {
      setOverlay(true);
    }
    co_await engine::waitRealSeconds(duration * 0.5f);
    setOverlay(false);
    if (POICluster* cluster = inCluster.get()) cluster->ShowHighlightImageForType("", false);
    co_await engine::waitRealSeconds(duration * 0.5f);
  }
  setOverlay(false);
}

}  // namespace skimap
