// The ground textures baked at build time are the very pictures the code makes.
#include "engine/resources/ResourceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

namespace {

// Preloading decodes the baked files on threads; what the lookups then find is what they
// would have read one by one, and names it cannot preload are left to the lookup.
TEST(BakedTexturesTest, PreloadedTexturesAreTheOnesTheLookupReads) {
  engine::ResourceStore preloaded;
  preloaded.preloadTextures({"snow", "water_NRM", "icons/compass", "no such texture"});
  engine::ResourceStore oneByOne;
  for (const std::string_view name : {"snow", "water_NRM", "icons/compass"}) {
    const engine::Texture& a = preloaded.texture(name);
    const engine::Texture& b = oneByOne.texture(name);
    EXPECT_EQ(a.name, b.name) << name;
    EXPECT_EQ(a.width, b.width) << name;
    EXPECT_EQ(a.height, b.height) << name;
    EXPECT_EQ(a.wrap, b.wrap) << name;
    EXPECT_EQ(a.mipmaps, b.mipmaps) << name;
    EXPECT_TRUE(a.rgba == b.rgba) << name;
  }
  EXPECT_EQ(preloaded.findTexture("no such texture"), nullptr);
}

// A started preload runs while its caller works on: a texture looked up meanwhile is read by
// the lookup and stays the one handed out; a preload dropped unfinished holds nothing, and the
// lookup reads the file itself.
TEST(BakedTexturesTest, LookupsWhileAPreloadRunsKeepTheirTextures) {
  engine::ResourceStore oneByOne;
  engine::ResourceStore store;
  engine::TexturePreload running = store.startPreloadingTextures({"snow", "water"});
  const engine::Texture* early = &store.texture("snow");
  store.finishPreload(std::move(running));
  EXPECT_EQ(&store.texture("snow"), early);
  EXPECT_TRUE(store.texture("water").rgba == oneByOne.texture("water").rgba);
  store.finishPreload({});  // nothing started: nothing to wait for

  engine::ResourceStore dropped;
  { const engine::TexturePreload unfinished = dropped.startPreloadingTextures({"forest_texture3"}); }
  EXPECT_TRUE(dropped.texture("forest_texture3").rgba == oneByOne.texture("forest_texture3").rgba);
}

// A baked file that does not decode is not preloaded: the lookup makes the texture in code.
TEST(BakedTexturesTest, AnUnreadableBakedFileIsMadeInCodeAfterAPreload) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("skimap-baked-preload-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  { std::ofstream(folder / "snow.png") << "not a picture"; }
  engine::ResourceOptions options;
  options.bakedFolder = folder;
  engine::ResourceStore broken(options);
  broken.preloadTextures({"snow"});
  engine::ResourceStore fromFiles;
  EXPECT_TRUE(broken.texture("snow").rgba == fromFiles.texture("snow").rgba);
  std::filesystem::remove_all(folder);
}

}  // namespace
