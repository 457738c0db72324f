// The catalogue table. Textures are grouped by how they are made: grounds (colour and normal
// map together), line textures, UI shapes, icons; materials refer to textures by name.
#include "engine/resources/BuiltInResources.h"

#include "engine/resources/GroundTextures.h"
#include "engine/resources/IconTextures.h"
#include "engine/resources/ShapeTextures.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {

namespace names = resource_names;

// Lists the built-in textures, sprites and materials by name, each with the function that makes
// it, so that listing or finding an entry builds no picture. A lookup first replaces an alias by
// its target, then searches a catalogue that is created once. The small functions ahead of the
// table adapt the various texture makers to one signature, and return a vector because a ground
// produces two textures in one go. Here the texture is pushed by move, since a braced list would
// need a copy.
std::vector<Texture> single(Texture texture) {
  std::vector<Texture> textures;
  textures.push_back(std::move(texture));
  return textures;
}

// Makes the colour and normal map together and ignores the requested name, so asking for either
// one yields both, each under its own name. The ground is a template argument so that every
// instance fits the table's plain function type.
template <Ground ground>
std::vector<Texture> groundPair(std::string_view, const BuildContext&) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kNames{{
      {names::kSnow, names::kSnowNormal},
      {names::kForest, names::kForestNormal},
      {names::kWater, names::kWaterNormal},
      {names::kCity, names::kCityNormal},
  }};
  // The enum value is the row number, so the rows must stay in the order of Ground's values; a
  // swapped row would put one ground's names on another's pictures.
  const auto& [color, normal] = kNames[std::size_t(ground)];
  GroundTextures made = makeGroundTextures(ground, kGroundTextureSize, std::string(color), std::string(normal));
  std::vector<Texture> textures;
  textures.push_back(std::move(made.color));
  textures.push_back(std::move(made.normal));
  return textures;
}

// The maker is a template argument, which turns it into a plain function the table can hold
// without a wrapper for each texture.
template <Texture (*make)(std::string)>
std::vector<Texture> shape(std::string_view name, const BuildContext&) {
  return single(make(std::string(name)));
}

// Same as shape for makers that also take a size, fixed in the table entry:
// sizedShape<makeDiscTexture, 64> calls makeDiscTexture(name, 64).
template <Texture (*make)(std::string, int), int size>
std::vector<Texture> sizedShape(std::string_view name, const BuildContext&) {
  return single(make(std::string(name), size));
}

std::vector<Texture> ring(std::string_view name, const BuildContext&) {
  return single(makeRingTexture(std::string(name), 64, 6.0f));
}

std::vector<Texture> roundedRect(std::string_view name, const BuildContext&) {
  return single(makeRoundedRectTexture(std::string(name), 64, 16.0f));
}

std::vector<Texture> shadowedRoundedRect(std::string_view name, const BuildContext&) {
  return single(makeShadowedRoundedRectTexture(std::string(name), 64, 9.0f));
}

std::vector<Texture> icon(std::string_view name, const BuildContext& context) {
  // The result is dereferenced without a test, so the name must belong to a recipe. The catalogue
  // meets this by filing each icon under its recipe's own name.
  const IconRecipe& recipe = *findIconRecipe(name);
  // The font is requested only for a recipe that names a glyph, so other icons can be made without
  // it.
  return single(makeIcon(recipe, recipe.glyphName.empty() ? nullptr : &context.iconFont()));
}

Material cityMaterial(const BuildContext&) {
  Material material;
  material.name = std::string(names::kCityMaterial);
  // A warm, see-through wash: the settlement ground painted into the terrain shows through.
  material.setColor(Material::kColor, Color{0.84f, 0.77f, 0.68f, 0.5f});
  // Marks the material for the transparent pass, which comes after the opaque materials, so the
  // ground is already there to show through.
  material.transparent = true;
  return material;
}

Material entryPointMaterial(const BuildContext& context) {
  Material material;
  material.name = std::string(names::kEntryPointMaterial);
  // The glow is fetched by name through the context instead of being made here; it has its own
  // catalogue entry, so renaming it affects both.
  material.mainTexture = context.texture(names::kEntryPointGlow);
  material.setColor(Material::kColor, Color{1, 1, 1, 1});
  material.transparent = true;
  return material;
}

// Texture and sprite entries set the third field and leave the material function empty; material
// entries set null there and use the fourth. Both names of a ground pair need an entry, or the
// missing one could not be found.
std::vector<BuiltInResource> makeCatalogue() {
  std::vector<BuiltInResource> catalogue{
      {names::kSnow, ResourceKind::Texture, groundPair<Ground::Snow>},
      {names::kSnowNormal, ResourceKind::Texture, groundPair<Ground::Snow>},
      {names::kForest, ResourceKind::Texture, groundPair<Ground::Forest>},
      {names::kForestNormal, ResourceKind::Texture, groundPair<Ground::Forest>},
      {names::kWater, ResourceKind::Texture, groundPair<Ground::Water>},
      {names::kWaterNormal, ResourceKind::Texture, groundPair<Ground::Water>},
      {names::kCity, ResourceKind::Texture, groundPair<Ground::Settlement>},
      {names::kCityNormal, ResourceKind::Texture, groundPair<Ground::Settlement>},
      {names::kLine, ResourceKind::Texture, shape<makeLineTexture>},
      {names::kDash, ResourceKind::Texture, shape<makeDashTexture>},
      {names::kStation, ResourceKind::Texture, shape<makeStationTexture>},
      {names::kEntryPointGlow, ResourceKind::Texture, shape<makeEntryPointGlowTexture>},
      {names::kTransparent, ResourceKind::Sprite, sizedShape<makeTransparentTexture, 4>},
      {"ui/disc", ResourceKind::Sprite, sizedShape<makeDiscTexture, 64>},
      {"ui/ring", ResourceKind::Sprite, ring},
      {"ui/rounded_rect", ResourceKind::Sprite, roundedRect, nullptr, Vec4(16.0f)},
      {"ui/dotted_line", ResourceKind::Sprite, shape<makeDottedLineTexture>},
      {"ui/accuracy_ring", ResourceKind::Sprite, sizedShape<makeAccuracyRingTexture, 128>},
      {"ui/disc_shadowed", ResourceKind::Sprite, sizedShape<makeShadowedDiscTexture, 96>},
      {"ui/rounded_rect_shadowed", ResourceKind::Sprite, shadowedRoundedRect, nullptr, Vec4(20.0f)},
      {"ui/pointer", ResourceKind::Sprite, sizedShape<makePointerTexture, 32>},
      {names::kCityMaterial, ResourceKind::Material, nullptr, cityMaterial},
      {names::kEntryPointMaterial, ResourceKind::Material, nullptr, entryPointMaterial},
  };
  // Icons come from the recipe list, so a new recipe appears here without an edit to the table.
  for (const IconRecipe& recipe : iconRecipes()) catalogue.push_back({recipe.name, ResourceKind::Sprite, icon});
  return catalogue;
}

const std::vector<BuiltInResource>& catalogue() {
  // Built on the first call and constant afterwards. findBuiltIn hands out pointers into this
  // vector, which stay valid because it never grows again.
  static const std::vector<BuiltInResource> entries = makeCatalogue();
  return entries;
}

/// Names that show the same picture as another.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kAliases{{
    {"icons/poi/lodge", "icons/poi/hut"},
    {"icons/poi/ticketshop", "icons/poi/ticketoffice"},
    {"icons/lift/UNKNOWN", "icons/lift/GONDOLA"},
}};

}  // namespace

// Follows one step only, so an alias must point at a real entry and not at another alias. Other
// names come back unchanged as a view of the caller's text, which must outlive the result.
std::string_view canonicalName(std::string_view name) {
  for (const auto& [alias, target] : kAliases) {
    if (alias == name) return target;
  }
  return name;
}

// Asking for "icons/poi/lodge" returns the entry named "icons/poi/hut", so the entry's name can
// differ from the one requested. An unknown name gives null.
const BuiltInResource* findBuiltIn(std::string_view name) {
  const std::string_view canonical = canonicalName(name);
  const auto& entries = catalogue();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const BuiltInResource& r) { return r.name == canonical; });
  return found == entries.end() ? nullptr : &*found;
}

std::vector<std::string> builtInNames(ResourceKind kind) {
  const auto matches = [kind](ResourceKind entryKind) {
    // Sprites also count as textures, but not the other way round: asking for textures lists both
    // kinds, asking for sprites leaves plain textures out.
    return entryKind == kind || (kind == ResourceKind::Texture && entryKind == ResourceKind::Sprite);
  };
  std::vector<std::string> result;
  for (const BuiltInResource& entry : catalogue()) {
    if (matches(entry.kind)) result.emplace_back(entry.name);
  }
  for (const auto& [alias, target] : kAliases) {
    // An alias is listed under the kind of its target. The lookup is used without a null test, so
    // each target in kAliases must exist in the catalogue.
    if (matches(findBuiltIn(target)->kind)) result.emplace_back(alias);
  }
  return result;
}

}  // namespace engine
