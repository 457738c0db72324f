// Lookup order for every kind: what is already held, then the built-in catalogue (made now
// and kept), else missing. Aliases of built-in names resolve to the same object.
#include "engine/resources/ResourceStore.h"

#include "engine/core/Log.h"
#include "engine/io/ImageCodec.h"
#include "engine/resources/BuiltInResources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

// Resolves names through maps whose entries are added but not replaced or removed. The public
// lookups wrap private ones that return null on a miss, and turn that null into a logged warning
// or an exception. Sprites are built on texture lookups, and the makers of built-in resources can
// call back into the store through a BuildContext. Baked pictures can be decoded ahead on threads,
// but they enter the texture map only in finishPreload, on the caller's thread.
std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

/// True for names of plain relative path segments: no empty segment, no "." or "..", only
/// letters, digits, '_', '-' and '.'.
bool isPlainRelativePath(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  std::size_t start = 0;
  // The comparison includes the end so that a trailing slash is caught: for "logos/" the second
  // round starts at 6, finds an empty part and refuses the name. Without a further slash, end is
  // the size and start moves past it, which ends the loop.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (const char c : part) {
      // Explicit ASCII ranges do not depend on the locale, and they also refuse backslashes,
      // colons and the bytes of non-ASCII UTF-8 letters.
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.';
      if (!plain) return false;
    }
    start = end + 1;
  }
  return true;
}

// A file that cannot be opened gives an empty vector rather than an error, so the decoder then
// receives zero bytes.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// The folder is fixed at compile time; without the macro the list is empty and no picture files
// are searched unless the caller names folders.
std::vector<std::filesystem::path> ResourceOptions::defaultAssetFolders() {
#ifdef SKIMAP_ASSET_DIR
  return {SKIMAP_ASSET_DIR};
#else
  return {};
#endif
}

// An empty path turns baked files off, as bakedFile then returns at once.
std::filesystem::path ResourceOptions::defaultBakedFolder() {
#ifdef SKIMAP_BAKED_ASSET_DIR
  return SKIMAP_BAKED_ASSET_DIR;
#else
  return {};
#endif
}

std::vector<std::string_view> bakedTextureNames() {
  using namespace resource_names;
  return {kSnow, kSnowNormal, kForest, kForestNormal, kWater, kWaterNormal, kCity, kCityNormal};
}

ResourceStore::ResourceStore(ResourceOptions options)
    : fonts_(std::move(options.fontFolders)),
      assetFolders_(std::move(options.assetFolders)),
      bakedFolder_(std::move(options.bakedFolder)) {}

ResourceStore::~ResourceStore() = default;

const GlyphRasterizer& ResourceStore::iconFont() {
  // Made on first use, so the font file is needed only once a glyph is drawn. If finding or
  // loading it throws, iconFont_ stays null and the next call tries again.
  if (!iconFont_) iconFont_ = std::make_unique<GlyphRasterizer>(fontPath(FontLocator::kIcons));
  return *iconFont_;
}

// The callbacks capture this and run only when a maker calls them. The second one re-enters the
// store, so a lookup can be nested inside another that is still in progress.
BuildContext ResourceStore::buildContext() {
  return {[this]() -> const GlyphRasterizer& { return iconFont(); },
          [this](std::string_view other) { return sharedTexture(other); }};
}

std::shared_ptr<Texture> ResourceStore::lookUpTexture(std::string_view name) {
  const std::string_view canonical = canonicalName(name);
  if (auto held = textures_.find(canonical); held != textures_.end()) return held->second;
  const BuiltInResource* builtIn = findBuiltIn(canonical);
  // Only names outside the catalogue reach the asset folders, so a picture file cannot replace a
  // built-in texture.
  if (!builtIn) return loadPictureFile(canonical);
  if (!builtIn->makeTextures) return nullptr;
  if (auto baked = loadBakedTexture(canonical)) return baked;
  const BuildContext context = buildContext();
  for (Texture& made : builtIn->makeTextures(canonical, context)) {
    // The name is copied out first, because the texture is moved from in the same call that needs
    // the key.
    std::string madeName = made.name;
    // A maker can return several textures, and each is held under its own name. try_emplace leaves
    // one that is already held in place, so pointers to it stay valid.
    textures_.try_emplace(std::move(madeName), std::make_shared<Texture>(std::move(made)));
  }
  // Looked up again because the maker decides which names it returns; if the requested one is not
  // among them, the result is null.
  const auto held = textures_.find(canonical);
  return held == textures_.end() ? nullptr : held->second;
}

std::shared_ptr<Texture> ResourceStore::loadPictureFile(std::string_view name) {
  if (!isPlainRelativePath(name)) return nullptr;
  // Folder order counts before extension: a .jpg in the first folder wins over a .png in the
  // second.
  for (const std::filesystem::path& folder : assetFolders_) {
    for (const char* extension : {".png", ".jpg"}) {
      const std::filesystem::path path = folder / (std::string(name) + extension);
      std::error_code error;
      // The error_code overload makes a path that cannot be examined count as absent instead of
      // throwing.
      if (!std::filesystem::is_regular_file(path, error)) continue;
      try {
        Texture texture = decodeImage(readFile(path));
        texture.name = std::string(name);
        texture.wrap = TextureWrap::Clamp;
        return textures_.emplace(std::string(name), std::make_shared<Texture>(std::move(texture))).first->second;
      } catch (const ImageDecodeError& failure) {
        Log::error("Resource " + inQuotes(name) + ": " + path.string() + " is not a readable picture: " + failure.what());
        // An unreadable picture ends the search, without trying later extensions or folders.
        // Nothing is held, so the next lookup reads the file and logs the error again.
        return nullptr;
      }
    }
  }
  return nullptr;
}

// An empty result means that there is no baked file to use. The name must be in
// bakedTextureNames(), so other files in the folder are ignored.
std::filesystem::path ResourceStore::bakedFile(std::string_view name) const {
  if (bakedFolder_.empty()) return {};
  const auto names = bakedTextureNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) return {};
  std::filesystem::path path = bakedFolder_ / (std::string(name) + ".png");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};  // not baked: made in code
  return path;
}

void ResourceStore::preloadTextures(const std::vector<std::string_view>& names) {
  finishPreload(startPreloadingTextures(names));
}

TexturePreload ResourceStore::startPreloadingTextures(const std::vector<std::string_view>& names) {
  TexturePreload preload;
  preload.state_ = std::make_unique<TexturePreload::State>();
  std::vector<TexturePreload::Decode>& decodes = preload.state_->decodes;
  for (const std::string_view name : names) {
    const std::string_view canonical = canonicalName(name);
    // Held textures are skipped, as decoding them again would be wasted work.
    if (textures_.count(canonical)) continue;
    std::filesystem::path path = bakedFile(canonical);
    if (!path.empty()) decodes.push_back({std::string(canonical), std::move(path), std::nullopt});
  }
  // The list is complete before any thread starts: each thread writes only its own entry.
  for (TexturePreload::Decode& decode : decodes) {
    // The reference stays valid when the preload is returned or moved: the entries live in a State
    // on the heap, and only the pointer to it changes hands.
    preload.state_->threads.emplace_back([&decode] {
      try {
        decode.texture = decodePng(readFile(decode.path));
      } catch (const ImageDecodeError&) {
        // The lookup reads the file again and says why it makes the texture in code.
      }
    });
  }
  return preload;
}

// Takes the preload by value, so its state is released on return. A default-constructed or
// moved-from preload has no state and is ignored.
void ResourceStore::finishPreload(TexturePreload preload) {
  if (!preload.state_) return;
  // Must come before the loop below, which reads what the threads write.
  preload.state_->threads.clear();  // joins them
  for (TexturePreload::Decode& decode : preload.state_->decodes) {
    if (!decode.texture) continue;
    decode.texture->name = decode.name;
    // If a lookup made the same texture while the threads ran, or a name was listed twice, the
    // entry already held is kept and this copy is dropped.
    textures_.try_emplace(decode.name, std::make_shared<Texture>(std::move(*decode.texture)));
  }
}

// Null sends lookUpTexture on to the maker in code, so a damaged baked file costs time but does
// not make the lookup fail.
std::shared_ptr<Texture> ResourceStore::loadBakedTexture(std::string_view name) {
  const std::filesystem::path path = bakedFile(name);
  if (path.empty()) return nullptr;
  try {
    Texture texture = decodePng(readFile(path));
    texture.name = std::string(name);
    return textures_.emplace(std::string(name), std::make_shared<Texture>(std::move(texture))).first->second;
  } catch (const ImageDecodeError& failure) {
    Log::warning("Baked texture " + path.string() + " is unreadable, making it in code: " + failure.what());
    return nullptr;
  }
}

const Sprite* ResourceStore::lookUpSprite(std::string_view name) {
  const std::string_view canonical = canonicalName(name);
  if (auto held = sprites_.find(canonical); held != sprites_.end()) return held->second.get();
  std::shared_ptr<Texture> texture = lookUpTexture(canonical);
  if (!texture) return nullptr;
  // The sprite shares ownership of the texture, and is kept under the canonical name so that
  // aliases give the same sprite.
  auto sprite = std::make_unique<Sprite>(Sprite::whole(texture, std::string(canonical)));
  // Only catalogue entries carry a border; other textures keep the one set by Sprite::whole.
  if (const BuiltInResource* builtIn = findBuiltIn(canonical)) sprite->border = builtIn->border;
  return sprites_.emplace(std::string(canonical), std::move(sprite)).first->second.get();
}

Material* ResourceStore::lookUpMaterial(std::string_view name) {
  if (auto held = materials_.find(name); held != materials_.end()) return held->second.get();
  const BuiltInResource* builtIn = findBuiltIn(name);
  if (!builtIn || !builtIn->makeMaterial) return nullptr;
  const BuildContext context = buildContext();
  // The maker may fetch its textures through the context, which fills the texture map on the way.
  auto material = std::make_unique<Material>(builtIn->makeMaterial(context));
  return materials_.emplace(std::string(name), std::move(material)).first->second.get();
}

std::string ResourceStore::missingMessage(std::string_view name, ResourceKind kind) const {
  // Tells a wrong kind from an unknown name: asking for a texture by the name of a held material
  // reports "is not a texture" instead of "not found".
  const bool heldAsOther = textures_.count(name) || sprites_.count(name) || materials_.count(name) || findBuiltIn(name);
  if (heldAsOther) return "Resource " + inQuotes(name) + " is not a " + std::string(resourceKindName(kind));
  return "Resource not found: " + inQuotes(name) + " (" + std::string(resourceKindName(kind)) + ")";
}

const Texture* ResourceStore::findTexture(std::string_view name) { return sharedTexture(name).get(); }

std::shared_ptr<const Texture> ResourceStore::sharedTexture(std::string_view name) {
  std::shared_ptr<Texture> texture = lookUpTexture(name);
  if (!texture) Log::warning(missingMessage(name, ResourceKind::Texture));
  return texture;
}

const Texture& ResourceStore::texture(std::string_view name) {
  // The reference outlives this local pointer because the map holds a share of its own.
  if (const std::shared_ptr<Texture> texture = lookUpTexture(name)) return *texture;
  throw ResourceNotFound(std::string(name), ResourceKind::Texture, missingMessage(name, ResourceKind::Texture));
}

const Sprite* ResourceStore::findSprite(std::string_view name) {
  const Sprite* sprite = lookUpSprite(name);
  if (!sprite) Log::warning(missingMessage(name, ResourceKind::Sprite));
  return sprite;
}

const Sprite& ResourceStore::sprite(std::string_view name) {
  if (const Sprite* sprite = lookUpSprite(name)) return *sprite;
  throw ResourceNotFound(std::string(name), ResourceKind::Sprite, missingMessage(name, ResourceKind::Sprite));
}

Material* ResourceStore::findMaterial(std::string_view name) {
  Material* material = lookUpMaterial(name);
  if (!material) Log::warning(missingMessage(name, ResourceKind::Material));
  return material;
}

Material& ResourceStore::material(std::string_view name) {
  if (Material* material = lookUpMaterial(name)) return *material;
  throw ResourceNotFound(std::string(name), ResourceKind::Material, missingMessage(name, ResourceKind::Material));
}

std::filesystem::path ResourceStore::fontPath(std::string_view name) {
  if (auto held = fontPaths_.find(name); held != fontPaths_.end()) return held->second;
  // A failed search throws before the path is stored, so only found fonts are remembered and a
  // later call searches again.
  std::filesystem::path path = fonts_.find(name);
  fontPaths_.emplace(std::string(name), path);
  return path;
}

// Names are unique across all kinds, so a texture and a material cannot both be added under one
// name. Picture files that have not been looked up yet are not checked.
void ResourceStore::requireFreeName(const std::string& name) const {
  if (name.empty()) throw std::invalid_argument("A resource needs a name");
  if (textures_.count(name) || sprites_.count(name) || materials_.count(name) || findBuiltIn(name)) {
    throw std::invalid_argument("Resource " + inQuotes(name) + " exists already");
  }
}

const Texture& ResourceStore::addTexture(Texture texture) {
  requireFreeName(texture.name);
  // Copied before the move below, since the order in which the arguments are evaluated is not
  // fixed.
  std::string name = texture.name;
  return *textures_.emplace(std::move(name), std::make_shared<Texture>(std::move(texture))).first->second;
}

const Sprite& ResourceStore::addSprite(Sprite sprite) {
  requireFreeName(sprite.name);
  std::string name = sprite.name;
  return *sprites_.emplace(std::move(name), std::make_unique<Sprite>(std::move(sprite))).first->second;
}

// The material sits in its own heap allocation, so the returned reference stays valid as more are
// added, and changes made through it are seen by later lookups.
Material& ResourceStore::addMaterial(Material material) {
  requireFreeName(material.name);
  std::string name = material.name;
  return *materials_.emplace(std::move(name), std::make_unique<Material>(std::move(material))).first->second;
}

}  // namespace engine
