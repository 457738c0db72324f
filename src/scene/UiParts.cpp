// Building blocks of the map scene's UI templates.
#include "scene/UiParts.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/resources/ResourceStore.h"

namespace skimap::ui_parts {

// A missing store or sprite name gives null, which callers pass straight on to image(), so the
// element still appears as a plain coloured rectangle.
const engine::Sprite* sprite(engine::ResourceStore* resources, std::string_view name) {
  return resources ? resources->findSprite(name) : nullptr;
}

engine::SceneObject& screenCanvas(engine::Engine& engine, const char* name, int sortOrder) {
  engine::SceneObject& object = engine.createObject(name);
  object.addComponent<engine::RectTransform>();
  auto& canvas = object.addComponent<engine::Canvas>();
  canvas.setSortOrder(sortOrder);
  canvas.setScaleMode(engine::CanvasScaleMode::ConstantPhysicalSize);
  return object;
}

// Anchors and pivot keep the RectTransform's defaults; callers that need others, such as buildBar,
// fetch the rect and set them afterwards.
engine::SceneObject& element(engine::SceneObject& parent, const char* name, engine::Vec2 size, engine::Vec2 position) {
  engine::SceneObject& object = parent.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setSize(size);
  rect.setAnchoredPosition(position);
  return object;
}

engine::Image& image(engine::SceneObject& object, const engine::Sprite* sprite, const engine::Color& colour) {
  auto& img = object.addComponent<engine::Image>();
  img.setSprite(sprite);
  img.setColor(colour);
  // Keeps decoration from swallowing taps meant for what lies beneath. A control must switch this
  // back on through the returned image, as buildOverlay does for its layer and stop button.
  img.setRaycastTarget(false);
  return img;
}

}  // namespace skimap::ui_parts
