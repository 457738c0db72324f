// Images: sprite copies and native sizes.
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::setSprite(const Sprite* sprite) {
  // Copies the sprite, so later changes to the caller's object do not show here.
  if (sprite) sprite_ = *sprite;
  else sprite_.reset();
}

void Image::setNativeSize() {
  if (!sprite_) return;
  // A 200x100 pixel sprite at pixelsPerUnit_ 2 becomes 100x50 units.
  rectTransform().setSize(Vec2(static_cast<float>(sprite_->rect.width), static_cast<float>(sprite_->rect.height)) /
                          pixelsPerUnit_);
}

}  // namespace engine
