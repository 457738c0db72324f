// The compass control: its turn with the view, its tap and its visibility.
#include "camera/Compass.h"

#include "ar/AR_MNG.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace skimap {

Compass::Compass() {
  answer("HitAction", [this] { HitAction(); });
}

Compass::~Compass() {
  if (Instance == this) Instance = nullptr;
}

void Compass::awake() { Instance = this; }

void Compass::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Compass::UpdateCompass() {
  const engine::SceneObject* camera = cam.get();
  if (!camera) return;
  // Yaw 0 looks east, so the needle turns a quarter back from the view direction; a positive
  // in-plane angle turns the control counter-clockwise on screen.
  engine::Transform& control = transform();
  engine::Vec3 angles = control.localEulerAngles();
  angles.z = camera->transform().eulerAngles().y + 90;
  control.setLocalEulerAngles(angles);
}

void Compass::HitAction() {
  if (AR_MNG::ModeOn()) return;
  if (engine::SceneObject* target = camSystem.get()) target->sendMessage("RotateToNorth");
}

void Compass::ShowHide(bool show) { transform().setLocalScale(engine::Vec3(show ? 1.0f : 0.0f)); }

}  // namespace skimap
