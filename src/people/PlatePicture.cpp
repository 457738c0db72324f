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
    const std::uint8_t* from = picture.pixel(left, top + y);
    std::uint8_t* to = round.pixel(0, y);
    for (int x = 0; x < side; ++x, from += 4, to += 4) {
      const float dx = static_cast<float>(x) + 0.5f - radius;
      const float dy = static_cast<float>(y) + 0.5f - radius;
      // Coverage of the pixel by the disc, from its centre's distance to the rim. Only the
      // pixels on the rim are partly covered: inside the alpha stays, outside it is 0, and
      // neither needs the rounding. The colour stays everywhere, for the filtering at the rim.
      const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      if (coverage >= 1.0f) {
        to[3] = from[3];
      } else if (coverage > 0.0f) {
        to[3] = static_cast<std::uint8_t>(std::lround(from[3] * coverage));
      } else {
        to[3] = 0;
      }
    }
  }
  round.markChanged();
  return round;
}

}  // namespace skimap
