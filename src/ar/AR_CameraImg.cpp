// The device camera's picture: frame, mirroring, turn and fit.
#include "ar/AR_CameraImg.h"

#include "ar/AR_MNG.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace skimap {

AR_CameraImg::AR_CameraImg() : engine::Component(kUpdate) {}

void AR_CameraImg::awake() {
  // An image already assigned is kept; the lookup only fills an empty reference.
  if (!image) image = sceneObject().getComponent<engine::RawImage>();
}

const engine::CameraSource* AR_CameraImg::source() const {
  const AR_MNG* manager = AR_MNG::Instance;
  return manager ? manager->backCam.get() : nullptr;
}

AR_CameraImg::Fit AR_CameraImg::fitPicture(int width, int height, int rotationAngle, engine::Vec2 area) {
  Fit fit;
  // Keeps the divisions below away from zero; the caller then gets a zero size and no turn.
  if (width <= 0 || height <= 0) return fit;
  // A picture turned by a quarter covers the area with its sides swapped.
  const bool quarter = ((rotationAngle % 180) + 180) % 180 == 90;
  const float shownWidth = static_cast<float>(quarter ? height : width);
  const float shownHeight = static_cast<float>(quarter ? width : height);
  // The larger ratio covers the area and lets the other side overhang. A 640 x 480 picture at 90
  // degrees in 1080 x 1920 gives max(1080/480, 1920/640) = 3.
  const float scale = std::max(area.x / shownWidth, area.y / shownHeight);
  // Unswapped sides, because the turn is applied afterwards: 1920 x 1440 here, covering 1440 x
  // 1920 once turned.
  fit.size = {static_cast<float>(width) * scale, static_cast<float>(height) * scale};
  fit.angle = -static_cast<float>(rotationAngle);
  return fit;
}

void AR_CameraImg::update() {
  engine::RawImage* raw = image.get();
  const engine::CameraSource* camera = source();
  // Until a playing camera has a frame, the image keeps its previous texture and layout.
  if (!raw || !camera || !camera->playing() || !camera->frame()) return;
  const engine::Texture& picture = *camera->frame();
  raw->setTexture(camera->frame());
  // The negative height reads the picture from top to bottom, flipping it without touching its
  // pixels.
  raw->setUvRect(camera->verticallyMirrored() ? engine::Rect{0, 1, 1, -1} : engine::Rect{0, 0, 1, 1});
  auto* rect = sceneObject().getComponent<engine::RectTransform>();
  const engine::SceneObject* parent = sceneObject().parent();
  const auto* area = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
  if (!rect || !area) return;
  // Refitted on every update, so changes of parent size or camera rotation are followed.
  const Fit fit = fitPicture(picture.width, picture.height, camera->rotationAngle(), area->size());
  rect->setSize(fit.size);
  transform().setLocalEulerAngles({0, 0, fit.angle});
}

}  // namespace skimap
