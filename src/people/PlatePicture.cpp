// Round plate pictures.
#include "people/PlatePicture.h"

#include <algorithm>
#include <cmath>

namespace skimap {

engine::Texture roundPicture(const engine::Texture& picture) {
  if (!picture.valid()) return picture;
  const int side = std::min(picture.width, picture.height);
  const int left = (picture.width - side) / 2;
  const int top = (picture.height - side) / 2;
  engine::Texture round = engine::Texture::blank(picture.name, side, side);
  round.wrap = engine::TextureWrap::Clamp;
  round.mipmaps = picture.mipmaps;
  const float radius = static_cast<float>(side) / 2;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - radius;
      const float dy = static_cast<float>(y) + 0.5f - radius;
      // Coverage of the pixel by the disc, from its centre's distance to the rim.
      const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      const std::uint8_t* from = picture.pixel(left + x, top + y);
      std::uint8_t* to = round.pixel(x, y);
      std::copy(from, from + 3, to);
      to[3] = static_cast<std::uint8_t>(std::lround(from[3] * coverage));
    }
  }
  round.markChanged();
  return round;
}

}  // namespace skimap
