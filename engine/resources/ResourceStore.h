// Resources by name: textures, normal maps, sprites, materials and font files.
//
// The store owns every resource it hands out and keeps it until it is destroyed, so pointers
// and references it returns stay valid for its lifetime (an area reload keeps the store).
// Built-in resources (BuiltInResources.h) are made in code on first lookup and cached, so
// start-up pays only for what the map actually loads and no generated file can go missing; the
// four ground texture pairs are the costly part (see the resources benchmark). Every other
// texture name is looked for as a picture file in the asset folders: "logos/acme" is
// <folder>/logos/acme.png (or .jpg), read on first lookup. Only names made of plain path
// segments (letters, digits, '_', '-', '.', no "..") reach the file system, because names such
// as a point of interest's brand come from outside data.
//
// Two ways to look up: find*() returns null for a missing name and writes a warning to the
// engine's log, for lookups whose absence the caller handles (a brand without a logo shows no
// logo); texture(), sprite(), material() throw ResourceNotFound, for names that must exist.
//
// Sprites: a name registered as a sprite gives that sprite; any other texture (built-in or
// added) can be looked up as a sprite too and is then shown whole, pivot in the centre.
// The store is used from the main thread only.
#pragma once

#include "engine/resources/BuiltInResources.h"
#include "engine/resources/FontLocator.h"
#include "engine/resources/GlyphRasterizer.h"
#include "engine/resources/Material.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

/// Where the store looks for files.
struct ResourceOptions {
  std::vector<std::filesystem::path> fontFolders = FontLocator::defaultFolders();  ///< searched for font files
  std::vector<std::filesystem::path> assetFolders = defaultAssetFolders();        ///< searched for picture files
  /// Folder of the ground textures baked at build time ("<folder>/snow.png"); empty: make them in code.
  std::filesystem::path bakedFolder = defaultBakedFolder();

  /// The project's assets folder of this build (holds the bundled logos).
  static std::vector<std::filesystem::path> defaultAssetFolders();
  /// The folder the build bakes the ground textures into.
  static std::filesystem::path defaultBakedFolder();
};

/// Names of the built-in textures the build bakes into picture files, because making them in code
/// is the costly part of the first area load (the ground textures and their normal maps).
std::vector<std::string_view> bakedTextureNames();

/// Baked picture files being decoded on threads of their own (ResourceStore::startPreloadingTextures).
/// Destroying it unfinished waits for the threads and drops what they decoded.
class TexturePreload {
 public:
  /// One file and, once its thread is done, its picture (none when unreadable).
  struct Decode {
    std::string name;                ///< the texture's canonical name
    std::filesystem::path path;      ///< its baked file
    std::optional<Texture> texture;  ///< the decoded picture, set by the thread
  };

  TexturePreload() = default;
  TexturePreload(TexturePreload&&) noexcept = default;
  TexturePreload& operator=(TexturePreload&&) noexcept = default;
  ~TexturePreload() = default;

 private:
  friend class ResourceStore;
  // The threads come after the decodes they write into, so they are destroyed (joined) first.
  struct State {
    std::vector<Decode> decodes;
    std::vector<std::jthread> threads;
  };
  std::unique_ptr<State> state_;
};

/// Owner of the engine's named resources.
class ResourceStore {
 public:
  /// An empty store; built-in resources are made when first looked up.
  explicit ResourceStore(ResourceOptions options = {});
  ~ResourceStore();
  ResourceStore(const ResourceStore&) = delete;
  ResourceStore& operator=(const ResourceStore&) = delete;

  /// The texture of that name, or null (with a warning in the log).
  const Texture* findTexture(std::string_view name);
  /// The texture of that name; throws ResourceNotFound.
  const Texture& texture(std::string_view name);
  /// The texture of that name as a shared pointer, for holders such as sprites and materials;
  /// null (with a warning in the log) when missing.
  std::shared_ptr<const Texture> sharedTexture(std::string_view name);

  /// Reads the baked picture files among these texture names that are not held yet, decoding
  /// them at once on threads of their own, so that looking them up afterwards finds them held.
  /// Names that are not baked, or whose file is missing or unreadable, are left to the lookup.
  void preloadTextures(const std::vector<std::string_view>& names);
  /// The same reading and decoding, started and left running, so that the caller's own work
  /// meanwhile overlaps it; finishPreload() waits for it and holds the textures.
  TexturePreload startPreloadingTextures(const std::vector<std::string_view>& names);
  /// Waits for a started preload and holds every texture it decoded (none if it was empty).
  void finishPreload(TexturePreload preload);

  /// The sprite of that name (or a whole-texture sprite of a texture of that name), or null
  /// (with a warning in the log).
  const Sprite* findSprite(std::string_view name);
  /// The sprite of that name; throws ResourceNotFound.
  const Sprite& sprite(std::string_view name);

  /// The material of that name, or null (with a warning in the log) when the name is missing
  /// or names a resource that is not a material. Materials are shared and may be changed.
  Material* findMaterial(std::string_view name);
  /// The material of that name; throws ResourceNotFound.
  Material& material(std::string_view name);

  /// Path of a font file by font name (FontLocator::kSans, kSansBold, kIcons); throws
  /// ResourceNotFound naming the folders searched when the file is missing.
  std::filesystem::path fontPath(std::string_view name);

  /// Adds a texture under its name (logos, pictures the host supplies); throws
  /// std::invalid_argument when the name is taken (built-in or added), so that pointers
  /// already handed out never change.
  const Texture& addTexture(Texture texture);
  /// Adds a sprite under its name; throws std::invalid_argument when the name is taken.
  const Sprite& addSprite(Sprite sprite);
  /// Adds a material under its name; throws std::invalid_argument when the name is taken.
  Material& addMaterial(Material material);

 private:
  std::shared_ptr<Texture> lookUpTexture(std::string_view name);
  std::shared_ptr<Texture> loadPictureFile(std::string_view name);
  std::shared_ptr<Texture> loadBakedTexture(std::string_view name);
  std::filesystem::path bakedFile(std::string_view name) const;
  const Sprite* lookUpSprite(std::string_view name);
  Material* lookUpMaterial(std::string_view name);
  std::string missingMessage(std::string_view name, ResourceKind kind) const;
  void requireFreeName(const std::string& name) const;
  const GlyphRasterizer& iconFont();
  BuildContext buildContext();

  FontLocator fonts_;
  std::vector<std::filesystem::path> assetFolders_;
  std::filesystem::path bakedFolder_;
  std::unique_ptr<GlyphRasterizer> iconFont_;
  std::map<std::string, std::filesystem::path, std::less<>> fontPaths_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
