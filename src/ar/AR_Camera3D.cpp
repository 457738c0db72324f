// The standpoint camera: its pose in the mode and the compass text line.
#include "ar/AR_Camera3D.h"

#include "ar/AR_MNG.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/math/Rotation.h"
#include "engine/ui/Text.h"
#include "terrain/CreateTerrain.h"

#include <cmath>
#include <cstdio>

namespace skimap {
namespace {

// The height slider at its top raises the standpoint by this many metres.
constexpr float kMaxRaiseMetres = 200;

}  // namespace

std::string AR_Camera3D::compassText(float heading) {
  // Tenths to the nearest whole number, halves to even (the default rounding mode).
  const double tenths = std::nearbyint(static_cast<double>(heading) * 10);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.1f", tenths / 10);
  return std::string("compass: ") + digits;
}

engine::Transform* AR_Camera3D::mainCameraTransform() const {
  engine::Camera* camera = engine().mainCamera();
  return camera ? &camera->transform() : nullptr;
}

void AR_Camera3D::Init() {
  if (engine::SceneObject* parent = parentDummy.get()) parent->transform().setLocalEulerAngles({90, 90, 0});
  cam = sceneObject().getComponent<engine::Camera>();
  engine::Device* device = engine().system<engine::Device>();
  gyroEnabled = device && device->gyroscope().supported;
  if (!gyroEnabled) return;
  device->setGyroscopeEnabled(true);
  device->setCompassEnabled(true);
  device->startLocation();
}

void AR_Camera3D::SetOwnFieldOfView(float fov) {
  if (engine::Camera* own = cam.get()) own->fieldOfView = fov;
}

void AR_Camera3D::TurnARCameraOn() {
  engine::Transform* camera = mainCameraTransform();
  if (!camera) return;
  origPos = camera->localPosition();
  origRot = camera->localRotation();
  if (const AR_MNG* manager = AR_MNG::Instance) CamStartPos = manager->GetMyLocation();
  camera->setPosition(CamStartPos);
  if (const CreateTerrain* hub = CreateTerrain::Instance) OneHeightMeter = hub->GetOneHeightMeter();
  showCompassText(true);
}

void AR_Camera3D::TurnARCameraOff() {
  if (engine::Transform* camera = mainCameraTransform()) {
    camera->setLocalPosition(origPos);
    camera->setLocalRotation(origRot);
  }
  showCompassText(false);
}

void AR_Camera3D::ARCamera_Update() {
  if (!gyroEnabled) return;
  engine::Transform* camera = mainCameraTransform();
  const engine::Device* device = engine().system<engine::Device>();
  if (!camera || !device) return;
  const float h = device->compass().trueHeading;
  // The yaw of heading h about the world's vertical, then the tilt about the camera's own
  // horizontal axis (positive looks down).
  camera->setLocalRotation(engine::Quat{1, 0, 0, 0});
  const engine::Quat yaw = engine::angleAxis(h - 90, {0, 1, 0});
  camera->setRotation(yaw * engine::angleAxis(bent, {1, 0, 0}));
  setCompassText(compassText(h));
  camera->setPosition(CamStartPos + engine::Vec3{0, addHeight * kMaxRaiseMetres * OneHeightMeter, 0});
}

void AR_Camera3D::showCompassText(bool show) {
  if (engine::SceneObject* line = ARtextGP.get()) line->setActive(show);
}

void AR_Camera3D::setCompassText(const std::string& text) {
  engine::SceneObject* line = ARtextGP.get();
  if (!line) return;
  engine::Text* label = line->getComponent<engine::Text>();
  if (!label) label = line->getComponentInChildren<engine::Text>(true);
  if (label) label->setText(text);
}

}  // namespace skimap
