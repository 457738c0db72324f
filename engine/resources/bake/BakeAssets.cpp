// Build step: makes the costly built-in textures in code once and writes them as PNG files, so
// that the map's first area load reads pictures instead of computing noise.
//   skimap_bake_assets OUTPUT_FOLDER
#include "engine/io/ImageCodec.h"
#include "engine/resources/ResourceStore.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skimap_bake_assets OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    engine::ResourceOptions options;
    options.bakedFolder.clear();  // make every texture in code, never read an older bake
    engine::ResourceStore store(options);
    for (const std::string_view name : engine::bakedTextureNames()) {
      const engine::Texture& texture = store.texture(name);
      const std::filesystem::path file = out / (std::string(name) + ".png");
      const std::filesystem::path partial = out / (std::string(name) + ".png.partial");
      engine::writePng(partial, texture.width, texture.height, texture.rgba, false);
      std::filesystem::rename(partial, file);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "skimap_bake_assets: %s\n", failure.what());
    return 1;
  }
  return 0;
}
