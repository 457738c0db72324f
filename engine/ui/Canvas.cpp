// Canvases: the scale rule and keeping the canvas's transform and rectangle on the screen.
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Limits for the physical scale: a density ten times the reference still scales by only 4.
constexpr float kMinPhysicalScale = 0.5f;
constexpr float kMaxPhysicalScale = 4.0f;
}  // namespace

// Depends on its arguments alone; refresh() feeds it the screen and the stored settings. Unusable
// constant scales or screen sizes fall back to 1, and an unknown density counts as the reference
// density.
float Canvas::scaleFor(CanvasScaleMode mode, float dpi, Vec2 screen, float constantScale, float referenceDpi,
                       Vec2 referenceResolution, float match) {
  switch (mode) {
    case CanvasScaleMode::ConstantPixelSize:
      return constantScale > 0 ? constantScale : 1;
    case CanvasScaleMode::ConstantPhysicalSize: {
      const float density = dpi > 0 ? dpi : referenceDpi;
      return std::clamp(density / referenceDpi, kMinPhysicalScale, kMaxPhysicalScale);
    }
    case CanvasScaleMode::ScaleWithScreenSize: {
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
      // Blending logarithms makes the two ratios mix by multiplication: an 800 x 600 reference on
      // a 1600 x 600 screen gives 1 and 0, so match 0.5 yields 2^0.5, about 1.41. Match 0 follows
      // the width alone, 1 the height alone.
      const float byWidth = std::log2(screen.x / referenceResolution.x);
      const float byHeight = std::log2(screen.y / referenceResolution.y);
      const float t = std::clamp(match, 0.0f, 1.0f);
      return std::exp2(byWidth + (byHeight - byWidth) * t);
    }
  }
  return 1;
}

void Canvas::setScaleMode(CanvasScaleMode mode) {
  mode_ = mode;
  refresh();
}

void Canvas::setConstantScale(float scale) {
  constantScale_ = scale;
  refresh();
}

// A value that is not positive becomes 160, because scaleFor() divides by the reference.
void Canvas::setReferenceDpi(float dpi) {
  referenceDpi_ = dpi > 0 ? dpi : 160;
  refresh();
}

void Canvas::setReferenceResolution(Vec2 resolution, float matchWidthOrHeight) {
  referenceResolution_ = resolution;
  match_ = matchWidthOrHeight;
  refresh();
}

// Screen size in canvas units, using the scale of the last refresh(): 1920 x 1080 at scale 2 is
// 960 x 540.
Vec2 Canvas::size() const {
  const Screen& screen = engine().screen();
  return Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / scaleFactor_;
}

// Throws where refresh() would add the missing component.
RectTransform& Canvas::rectTransform() const {
  RectTransform* rect = RectTransform::of(sceneObject());
  if (!rect) throw std::logic_error("canvas \"" + sceneObject().name() + "\" has no RectTransform");
  return *rect;
}

void Canvas::refresh() {
  const Screen& screen = engine().screen();
  const Vec2 pixels{static_cast<float>(screen.width), static_cast<float>(screen.height)};
  // Must come first: the local scale and size() below both read scaleFactor_.
  scaleFactor_ = scaleFor(mode_, screen.dpi, pixels, constantScale_, referenceDpi_, referenceResolution_, match_);
  RectTransform* rect = RectTransform::of(sceneObject());
  if (!rect) rect = &sceneObject().addComponent<RectTransform>();
  Transform& t = transform();
  t.setPosition({pixels * 0.5f, 0.0f});
  t.setRotation(Quat{1, 0, 0, 0});
  const SceneObject* parent = sceneObject().parent();
  const Vec3 parentScale = parent ? parent->transform().lossyScale() : Vec3{1};
  // Dividing by the parent's scale cancels it: factor 3 under a parent scaled by 2 gives a local
  // scale of 1.5.
  t.setLocalScale(Vec3{scaleFactor_} / parentScale);
  if (rect->anchorMin() != Vec2{0} || rect->anchorMax() != Vec2{0}) rect->setAnchors(Vec2{0}, Vec2{0});
  if (rect->pivot() != Vec2{0.5f}) rect->setPivot(Vec2{0.5f});
  rect->setSizeDelta(size());
}

void Canvas::awake() { refresh(); }

// The system is looked up before registering, so a missing one throws with nothing added.
void Canvas::onEnable() {
  UiSystem* ui = engine().system<UiSystem>();
  if (!ui) throw std::logic_error("Canvas \"" + sceneObject().name() + "\" needs the UI system: call installUi(engine) first");
  ui->addCanvas(*this);
  refresh();
}

// Without a UI system there is nothing to unregister from, so this does not throw as onEnable()
// does.
void Canvas::onDisable() {
  if (UiSystem* ui = engine().system<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace engine
