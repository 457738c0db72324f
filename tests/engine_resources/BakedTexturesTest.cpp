// The ground textures baked at build time are the very pictures the code makes.
#include "engine/resources/ResourceStore.h"

#include <gtest/gtest.h>

namespace {

TEST(BakedTexturesTest, BakedGroundTexturesEqualTheOnesMadeInCode) {
  const std::filesystem::path baked = engine::ResourceOptions::defaultBakedFolder();
  ASSERT_FALSE(baked.empty());
  ASSERT_TRUE(std::filesystem::exists(baked / "snow.png")) << "the build bakes the ground textures";
  engine::ResourceStore fromFiles;
  engine::ResourceOptions inCode;
  inCode.bakedFolder.clear();
  engine::ResourceStore made(inCode);
  for (const std::string_view name : {"snow", "forest_texture_NRM"}) {
    const engine::Texture& a = fromFiles.texture(name);
    const engine::Texture& b = made.texture(name);
    EXPECT_EQ(a.width, b.width) << name;
    EXPECT_EQ(a.wrap, b.wrap) << name;
    EXPECT_EQ(a.mipmaps, b.mipmaps) << name;
    EXPECT_TRUE(a.rgba == b.rgba) << name;
  }
}

}  // namespace
