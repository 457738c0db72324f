// The catalogue of resources made in code: every name the map loads, what kind of resource it
// is, and how to make it. The store makes each one the first time it is looked up.
//
// Names:
//   grounds      "snow", "forest_texture3", "water", "city" (512 x 512, tile over 12 world units)
//                and their normal maps "snow_NRM2", "forest_texture_NRM", "water_NRM", "city_NRM"
//   lines        "lines/solid", "lines/dash", "lines/station" (u along the line, v across it)
//   materials    "Material/City", "Material/EntryPointArea" (its picture: "entry_point_glow")
//   lift icons   "icons/lift/<type>" for GONDOLA, CHAIR, DRAG, ZIP, TRAIN, HIGHGONDOLA, MATERIAL,
//                HYBRID, and UNKNOWN (the gondola)
//   POI icons    "icons/poi/<type>" for toilet, parking, hut, lodge (the hut), busstop, trainstop,
//                webcam, more, school, rental, ticketoffice, ticketshop (the ticket office), and
//                other (the generic pin)
//   map icons    "icons/slope" (layer menu slopes), "icons/cluster", "icons/compass",
//                "icons/person" (placeholder picture of a person without a photo)
//   buttons      "icons/button/<name>": close, layers, friends, play, pause, ar, details, booking,
//                webcam, replay, scroll_left, scroll_right, scroll_up, scroll_down
//   UI shapes    "ui/transparent", "ui/disc", "ui/ring", "ui/rounded_rect" (nine-slice, 16 px
//                border), "ui/dotted_line", "ui/accuracy_ring"
// Brand logos ("logos/<brand>") are not built in: the host's pictures are added to the store.
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/resources/GlyphRasterizer.h"
#include "engine/resources/Material.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Names of the built-in resources that code refers to directly.
namespace resource_names {
inline constexpr std::string_view kSnow = "snow";                         ///< snow ground
inline constexpr std::string_view kSnowNormal = "snow_NRM2";              ///< snow normal map
inline constexpr std::string_view kForest = "forest_texture3";            ///< forest ground
inline constexpr std::string_view kForestNormal = "forest_texture_NRM";   ///< forest normal map
inline constexpr std::string_view kWater = "water";                       ///< water ground
inline constexpr std::string_view kWaterNormal = "water_NRM";             ///< water normal map
inline constexpr std::string_view kCity = "city";                         ///< settlement ground
inline constexpr std::string_view kCityNormal = "city_NRM";               ///< settlement normal map
inline constexpr std::string_view kLine = "lines/solid";                  ///< slope, lift and street lines
inline constexpr std::string_view kDash = "lines/dash";                   ///< railway lines
inline constexpr std::string_view kStation = "lines/station";             ///< lift station marks
inline constexpr std::string_view kEntryPointGlow = "entry_point_glow";   ///< entry point patch picture
inline constexpr std::string_view kCityMaterial = "Material/City";        ///< settlement polygons
inline constexpr std::string_view kEntryPointMaterial = "Material/EntryPointArea";  ///< entry point patches
inline constexpr std::string_view kTransparent = "ui/transparent";        ///< fully transparent sprite
}  // namespace resource_names

/// Side length of the ground textures and their normal maps.
inline constexpr int kGroundTextureSize = 512;

/// What making a built-in resource may need: the icon font and other resources.
struct BuildContext {
  std::function<const GlyphRasterizer&()> iconFont;                          ///< opened on first use
  std::function<std::shared_ptr<const Texture>(std::string_view)> texture;  ///< another resource's texture
};

/// A resource the catalogue knows.
struct BuiltInResource {
  std::string_view name;  ///< resource name
  ResourceKind kind;      ///< texture, sprite (a texture shown whole) or material
  /// Makes this resource's texture, together with any texture made from the same data (a
  /// ground's colour texture and normal map come as a pair); null for materials.
  std::vector<Texture> (*makeTextures)(std::string_view name, const BuildContext&) = nullptr;
  /// Makes the material; null for textures and sprites.
  Material (*makeMaterial)(const BuildContext&) = nullptr;
  /// Nine-slice border of a sprite (left, bottom, right, top pixels).
  Vec4 border{0.0f};
};

/// The catalogue entry for a name (aliases resolved), or null.
const BuiltInResource* findBuiltIn(std::string_view name);
/// The name an alias stands for ("icons/poi/lodge" is "icons/poi/hut"); other names unchanged.
std::string_view canonicalName(std::string_view name);
/// Every built-in name of a kind, aliases included; textures include the sprites' textures.
std::vector<std::string> builtInNames(ResourceKind kind);

}  // namespace engine
