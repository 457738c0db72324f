// Mipmaps made on the CPU against the driver's own: the same texels at every level for the
// sizes the filter calls exact, and the sizes it leaves to the driver.
#include "engine/gl/MipmapChain.h"

#include "RenderFixture.h"
#include "engine/gl/GlObjects.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace engine::gl {
namespace {

// Seeded random texels are reduced on the CPU by mipmapChain and by the driver through
// glGenerateMipmap, and the two results are compared byte for byte. The size rule and the level
// count are checked without any GL call. Only the texel comparison needs the shared context, which
// it makes before anything touches GL.
struct Size {
  int width;
  int height;
};

// The same seed gives the same bytes on every run, so a mismatch can be repeated.
std::vector<std::uint8_t> noise(Size size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.width) * size.height * 4);
  for (std::uint8_t& byte : rgba) byte = static_cast<std::uint8_t>(random() & 255);
  return rgba;
}

// Level `level` of the driver's mipmaps of the texels.
std::vector<std::uint8_t> driverLevel(const std::vector<std::uint8_t>& rgba, Size size, int level, Size levelSize) {
  GlTexture texture = GlTexture::make();
  glBindTexture(GL_TEXTURE_2D, texture.name());
  // Both vectors hold rows without padding; an alignment of 8 left set in the shared context would
  // pad rows of odd width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // glGetTexImage writes the whole level unchecked, so levelSize must match the driver's size for
  // it.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(levelSize.width) * levelSize.height * 4);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return out;
}

TEST(MipmapChainTest, TellsWhichSizesHalveAtWholeWeights) {
  struct Case {
    Size size;
    bool exact;
  };
  // One side is enough to fail: 64 passes with 64 but not with 1000. Being one above a power of
  // two is not enough either: 257 passes, 513 does not.
  for (const Case& c : {Case{{1, 1}, true}, Case{{64, 64}, true}, Case{{512, 512}, true}, Case{{16, 64}, true},
                        Case{{96, 96}, true}, Case{{5, 3}, true}, Case{{17, 257}, true}, Case{{260, 50}, false},
                        Case{{7, 1}, false}, Case{{513, 64}, false}, Case{{64, 1000}, false}}) {
    EXPECT_EQ(mipmapChainIsExact(c.size.width, c.size.height), c.exact) << c.size.width << " x " << c.size.height;
  }
}

TEST(MipmapChainTest, GivesTheLevelsDownToOneTexel) {
  const std::vector<std::uint8_t> rgba = noise({96, 24}, 3);
  const std::vector<MipmapLevel> levels = mipmapChain(rgba.data(), 96, 24);
  // Asserted because the indexing below needs these entries. The longer side sets the count: the
  // height stays at 1 while 6 goes to 3 and 1.
  ASSERT_EQ(levels.size(), 6u);  // 48 x 12, 24 x 6, 12 x 3, 6 x 1, 3 x 1, 1 x 1
  EXPECT_EQ(levels[3].width, 6);
  EXPECT_EQ(levels[3].height, 1);
  EXPECT_EQ(levels.back().width, 1);
  EXPECT_EQ(levels.back().height, 1);
  EXPECT_TRUE(mipmapChain(rgba.data(), 1, 1).empty());
}

TEST(MipmapChainTest, MatchesTheSoftwareRasterisersMipmapsTexelForTexel) {
  testing::sharedContext();
  if (!isSoftwareRasterizer()) GTEST_SKIP() << "the exact match is with a software rasteriser's linear blit";
  unsigned seed = 1;
  for (const Size size : {Size{64, 64}, Size{128, 128}, Size{512, 512}, Size{16, 64}, Size{96, 96}, Size{64, 17},
                          Size{5, 3}, Size{1, 8}}) {
    const std::vector<std::uint8_t> rgba = noise(size, seed++);
    const std::vector<MipmapLevel> levels = mipmapChain(rgba.data(), size.width, size.height);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const MipmapLevel& level = levels[i];
      // The chain leaves out the full-size image, so entry 0 is GL level 1.
      EXPECT_EQ(level.rgba, driverLevel(rgba, size, int(i) + 1, {level.width, level.height}))
          << size.width << " x " << size.height << ", level " << i + 1;
    }
  }
}

}  // namespace
}  // namespace engine::gl
