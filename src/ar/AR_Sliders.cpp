// The sliders of the augmented-reality mode: rest, track ends and drag rules.
#include "ar/AR_Sliders.h"

#include "ar/AR_Camera3D.h"
#include "ar/AR_MNG.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace skimap {
namespace {

// Widest and narrowest field of view the slider gives, degrees.
constexpr float kFovMin = 1;
// Added to kFovMin this ends the track at 179 degrees, the largest angle AR_MNG::SetFieldOfView
// accepts, so no place on the track is refused.
constexpr float kFovSpan = 178;

engine::Vec3 positionOf(const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* o = object.get();
  return o ? o->transform().position() : engine::Vec3{0};
}

// Where a pointer coordinate lies between two track ends, 0 to 1 (0 for a track of no length).
float fractionAlong(float value, float low, float high) {
  // Two equal ends would divide by zero; markers that are both unset end up here too, since
  // positionOf gives 0 for each.
  if (high == low) return 0;
  // The ends may come in either order: with low 500 and high 100, a value of 200 gives -300 / -400
  // = 0.75.
  return (value - low) / (high - low);
}

AR_Camera3D* cameraOn(const engine::Ref<engine::SceneObject>& object) {
  engine::SceneObject* o = object.get();
  return o ? o->getComponent<AR_Camera3D>() : nullptr;
}

}  // namespace

// ---- the vertical sliders --------------------------------------------------------------

void AR_VerticalSlider::ResetPosition() {
  // The rest and the track's ends are read once, here, so a reset has to come before the first
  // drag; AR_MNG resets the handles whenever it switches the mode on.
  if (!initialized) {
    initialized = true;
    cam3D = cameraOn(Camera3D);
    origPos = transform().position();
    upperY = positionOf(upperLine).y;
    bottomY = positionOf(bottomLine).y;
  }
  transform().setPosition(origPos);
  resetValue();
}

void AR_VerticalSlider::onDrag(const engine::PointerEvent& event) {
  // std::clamp needs its lower bound first, and the top marker may have the smaller coordinate,
  // hence min and max.
  const float y = std::clamp(event.position.y, std::min(bottomY, upperY), std::max(bottomY, upperY));
  const engine::Vec3 at = transform().position();
  transform().setPosition({at.x, y, at.z});
  applyFraction(fractionAlong(y, bottomY, upperY));
}

void AR_SliderHandle::applyFraction(float fraction) {
  // Bottom 0 gives 90, the middle 0.5 gives 0, 0.75 gives -45 and the top 1 gives -90, so a
  // positive bent looks down.
  if (AR_Camera3D* camera = cam3D.get()) camera->bent = (fraction * 2 - 1) * -90;
}

void AR_SliderHandle::resetValue() {
  if (AR_Camera3D* camera = cam3D.get()) camera->bent = 0;
}

void AR_HeightSlider::applyFraction(float fraction) {
  // Passes on the bare fraction, 0 to 1, not a height in metres.
  if (AR_Camera3D* camera = cam3D.get()) camera->addHeight = fraction;
}

void AR_HeightSlider::resetValue() {
  if (AR_Camera3D* camera = cam3D.get()) camera->addHeight = 0;
}

// ---- the field-of-view slider ----------------------------------------------------------

void AR_FovSlider::ResetPosition() {
  if (!initialized) {
    initialized = true;
    cam3D = cameraOn(Camera3D);
    origPos = transform().position();
    leftX = positionOf(leftLine).x;
    rightX = positionOf(rightLine).x;
    // AR_MNG::switchOn sets the mode's field of view before it resets the handles, so that value
    // is the one found here.
    if (const engine::Camera* camera = engine().mainCamera()) origFieldOfView = camera->fieldOfView;
  }
  transform().setPosition(origPos);
  if (AR_MNG* manager = mng.get()) manager->SetFieldOfView(origFieldOfView);
}

void AR_FovSlider::onDrag(const engine::PointerEvent& event) {
  const float x = std::clamp(event.position.x, std::min(leftX, rightX), std::max(leftX, rightX));
  const engine::Vec3 at = transform().position();
  transform().setPosition({x, at.y, at.z});
  // Halfway along the track gives 0.5 x 178 + 1 = 90 degrees.
  if (AR_MNG* manager = mng.get()) manager->SetFieldOfView(fractionAlong(x, leftX, rightX) * kFovSpan + kFovMin);
}

}  // namespace skimap
