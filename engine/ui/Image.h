// An image: a sprite (or plain colour) stretched over the element's rectangle, tinted by the
// graphic's colour, optionally nine-sliced or filled to a fraction.
#pragma once

#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

#include <optional>

namespace engine {

/// How an image covers its rectangle.
enum class ImageType {
  Simple,  ///< the sprite stretched over the rectangle
  Sliced,  ///< nine-slice: the sprite's borders keep their size in canvas units
  Filled,  ///< only fillAmount of the rectangle is shown (bars, drawers)
};

/// Direction of a filled image.
enum class FillMethod {
  Horizontal,  ///< grows from the left edge (fillFromEnd: from the right)
  Vertical,    ///< grows from the bottom edge (fillFromEnd: from the top)
};

/// A sprite or plain-colour rectangle.
class Image final : public Graphic {
 public:
  Image() = default;

  /// The sprite shown, or nullptr for a plain rectangle in the colour.
  const Sprite* sprite() const { return sprite_ ? &*sprite_ : nullptr; }
  /// Shows a copy of the sprite (the texture is shared); nullptr shows a plain rectangle.
  void setSprite(const Sprite* sprite);
  /// Shows a copy of the sprite.
  void setSprite(const Sprite& sprite) { setSprite(&sprite); }

  /// How the image covers its rectangle.
  ImageType type() const { return type_; }
  /// Sets how the image covers its rectangle.
  void setType(ImageType type) { type_ = type; }
  /// Direction of a filled image.
  FillMethod fillMethod() const { return fillMethod_; }
  /// Sets the direction of a filled image.
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  /// True: a filled image grows from the right (or top) edge.
  bool fillFromEnd() const { return fillFromEnd_; }
  /// Sets the edge a filled image grows from.
  void setFillFromEnd(bool fromEnd) { fillFromEnd_ = fromEnd; }
  /// Shown fraction of a filled image, 0 to 1.
  float fillAmount() const { return fillAmount_; }
  /// Sets the shown fraction (clamped to [0, 1]).
  void setFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
  /// Pixels of the sprite per canvas unit for sliced borders (1: a 10-pixel border is 10 units).
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Sets the pixels of the sprite per canvas unit.
  void setPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 1; }
  /// Sets the rectangle's size to the sprite's size in pixels (nothing without a sprite).
  void setNativeSize();

  /// An image.
  GraphicKind kind() const override { return GraphicKind::Image; }

 private:
  std::optional<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  bool fillFromEnd_ = false;
  float fillAmount_ = 1;
  float pixelsPerUnit_ = 1;
};

}  // namespace engine
