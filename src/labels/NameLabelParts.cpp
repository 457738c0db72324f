// Helpers shared by the name labels.
#include "labels/NameLabelParts.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace skimap {
namespace {

// Finds the parts of a label by child name, measures a plate as a screen rectangle and works out
// plate and font sizes. The name lookups share one walk over the tree, inactive objects included,
// and give null when no object matches. The functions that take a plate or graphic accept that
// null, so a label without some part needs no checks of its own.
engine::SceneObject* descendantNamed(const engine::SceneObject& root, std::string_view name) {
  engine::SceneObject* found = nullptr;
  root.visit(true, [&](const engine::SceneObject& o) {
    if (o.name() == name) found = const_cast<engine::SceneObject*>(&o);
    return found == nullptr;
  });
  return found;
}

}  // namespace

engine::Rect backingPlateRect(const engine::Image* plate) {
  if (!plate) return {};
  const engine::Transform& transform = plate->transform();
  const engine::Vec3 scale = transform.lossyScale();
  const engine::Vec2 size = plate->rectTransform().size() * engine::Vec2(scale.x, scale.y);
  const engine::Vec3 position = transform.position();
  // The position is the plate's centre while the rectangle starts at a corner, hence the half
  // sizes: width 40 at scale 2 and x 100 covers 80 pixels starting at 60.
  return {position.x - size.x * 0.5f, position.y - size.y * 0.5f, size.x, size.y};
}

engine::Image* imageNamed(const engine::SceneObject& root, std::string_view name) {
  engine::SceneObject* object = descendantNamed(root, name);
  return object ? object->getComponent<engine::Image>() : nullptr;
}

engine::RectTransform* rectNamed(const engine::SceneObject& root, std::string_view name) {
  engine::SceneObject* object = descendantNamed(root, name);
  return object ? engine::RectTransform::of(*object) : nullptr;
}

void setGraphicActive(engine::Graphic* graphic, bool active) {
  if (graphic) graphic->sceneObject().setActive(active);
}

void sizePlateToText(engine::Image* plate, const engine::Text& text, float marginX, float marginY) {
  if (plate) plate->rectTransform().setSize({text.preferredWidth() + marginX, text.preferredHeight() + marginY});
}

int scaledFontSize(float fullSize, float factor) {
  // A product meant to be whole (10 x 0.4) may land just below it in single precision.
  constexpr float kRoundingSlack = 1e-4f;
  // The cast drops the fraction, so 18 x 0.65 = 11.7 becomes 11.
  return std::max(1, static_cast<int>(fullSize * factor + kRoundingSlack));
}

}  // namespace skimap
