// The round plate picture: the centred square of a photo, its colours kept everywhere, its
// alpha kept inside the disc, scaled by the pixel's coverage on the rim and 0 outside.
#include "people/PlatePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace skimap {
namespace {

// A wide photo whose every pixel has its own colour, and alpha 200.
engine::Texture widePhoto() {
  engine::Texture photo = engine::Texture::blank("photo", 40, 30);
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x) {
      std::uint8_t* p = photo.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 6), p[1] = static_cast<std::uint8_t>(y * 8), p[2] = 77, p[3] = 200;
    }
  return photo;
}

TEST(PlatePicture, TheCentredSquareIsCutRoundWithASoftRim) {
  const engine::Texture photo = widePhoto();
  const engine::Texture round = roundPicture(photo);
  ASSERT_EQ(round.width, 30);
  ASSERT_EQ(round.height, 30);
  int inside = 0, rim = 0, outside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const std::uint8_t* from = photo.pixel(x + 5, y);
      const std::uint8_t* to = round.pixel(x, y);
      EXPECT_TRUE(std::equal(from, from + 3, to)) << x << ", " << y;  // colour kept for the filtering
      const float dx = static_cast<float>(x) + 0.5f - 15, dy = static_cast<float>(y) + 0.5f - 15;
      const float coverage = std::clamp(15 - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      EXPECT_EQ(to[3], std::lround(200 * coverage)) << x << ", " << y;
      (coverage >= 1 ? inside : coverage > 0 ? rim : outside) += 1;
    }
  EXPECT_GT(inside, 600);  // about pi * 14.5^2
  EXPECT_GT(rim, 60);
  EXPECT_GT(outside, 150);
  EXPECT_EQ(round.pixel(15, 15)[3], 200);
  EXPECT_EQ(round.pixel(0, 0)[3], 0);
}

TEST(PlatePicture, AnEmptyPictureStaysEmpty) { EXPECT_FALSE(roundPicture(engine::Texture{}).valid()); }

}  // namespace
}  // namespace skimap
