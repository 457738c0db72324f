// A raw image: a whole texture (a decoded picture, a device camera frame) over the element's
// rectangle, with a texture-coordinate window.
#pragma once

#include "engine/resources/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

/// A texture shown over the rectangle.
class RawImage final : public Graphic {
 public:
  RawImage() = default;

  /// The texture shown, or null for a plain rectangle in the colour.
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  /// Sets the texture (shared: it stays alive while shown).
  void setTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }
  /// Part of the texture shown, in texture coordinates: (0, 0, 1, 1) is the whole texture;
  /// x and y run from the texture's lower-left corner, so a negative width mirrors it.
  const Rect& uvRect() const { return uvRect_; }
  /// Sets the part of the texture shown.
  void setUvRect(const Rect& uv) { uvRect_ = uv; }
  /// Sets the rectangle's size to the texture's size in pixels (nothing without a texture).
  void setNativeSize();

  /// A raw image.
  GraphicKind kind() const override { return GraphicKind::RawImage; }

 private:
  std::shared_ptr<const Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
