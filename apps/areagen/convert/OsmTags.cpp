// Tag tables of the OpenStreetMap converter.
#include "apps/areagen/convert/OsmTags.h"

#include <array>
#include <utility>

namespace skimap::areagen {
namespace {

// Scans in order and returns the first match as a copy; a key not in the table gives nullopt,
// leaving the fallback to the caller.
template <std::size_t N>
std::optional<std::string> lookup(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                                  std::string_view key) {
  for (const auto& [from, to] : table) {
    if (from == key) return std::string(to);
  }
  return std::nullopt;
}

// Pairs of aerialway value and lift type, matched exactly, including case. The six kinds of
// surface tow share DRAG.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kLiftTypes{{
    {"chair_lift", "CHAIR"},
    {"gondola", "GONDOLA"},
    {"mixed_lift", "HYBRID"},
    {"cable_car", "HIGHGONDOLA"},
    {"drag_lift", "DRAG"},
    {"t-bar", "DRAG"},
    {"j-bar", "DRAG"},
    {"platter", "DRAG"},
    {"rope_tow", "DRAG"},
    {"magic_carpet", "DRAG"},
    {"zip_line", "ZIP"},
}};

// Classes not listed, such as residential, service or track, do not become streets.
constexpr std::array<std::string_view, 10> kRoadClasses{
    "motorway", "motorway_link", "trunk", "trunk_link", "primary",
    "primary_link", "secondary", "secondary_link", "tertiary", "tertiary_link"};

constexpr std::array<std::string_view, 3> kRailways{"rail", "narrow_gauge", "funicular"};

// Accepts null, so the result of tagValue can be passed straight in; a missing tag matches
// nothing.
bool oneOf(const std::string* value, std::initializer_list<std::string_view> options) {
  if (!value) return false;
  for (std::string_view option : options) {
    if (*value == option) return true;
  }
  return false;
}

// The first two keys count by their presence alone, while surveillance:type has to equal webcam.
bool hasWebcam(const Tags& tags) {
  return tagValue(tags, "webcam") || tagValue(tags, "contact:webcam") || hasTag(tags, "surveillance:type", "webcam");
}

}  // namespace

// The pointer refers to the string inside tags and must not outlive it. Null means the key is
// absent, which differs from a tag with an empty value.
const std::string* tagValue(const Tags& tags, std::string_view key) {
  const auto found = tags.find(key);
  return found == tags.end() ? nullptr : &found->second;
}

bool hasTag(const Tags& tags, std::string_view key, std::string_view value) {
  const std::string* v = tagValue(tags, key);
  return v && *v == value;
}

// Any value but "no" counts, so bridge=viaduct is as good as bridge=yes; a missing tag does not
// count.
bool hasYesLike(const Tags& tags, std::string_view key) {
  const std::string* v = tagValue(tags, key);
  return v && *v != "no";
}

// Both advanced and expert give 3. Since novice gives 0, callers must test whether the optional
// holds a value, not whether the number is nonzero. An unknown difficulty gives nullopt, which
// makes pisteProblem reject the piste.
std::optional<int> ratingForDifficulty(std::string_view difficulty) {
  constexpr std::array<std::pair<std::string_view, int>, 6> kRatings{
      {{"novice", 0}, {"easy", 1}, {"intermediate", 2}, {"advanced", 3}, {"expert", 3}, {"freeride", 4}}};
  for (const auto& [name, rating] : kRatings) {
    if (name == difficulty) return rating;
  }
  return std::nullopt;
}

// Only stations and pylons give nullopt, as they are parts of a lift and not lifts. A value
// missing from the table becomes "UNKNOWN", so the lift is still recognised as one.
std::optional<std::string> liftTypeForAerialway(std::string_view aerialway) {
  if (aerialway == "station" || aerialway == "pylon") return std::nullopt;
  if (aerialway == "goods") return "MATERIAL";
  return lookup(kLiftTypes, aerialway).value_or("UNKNOWN");
}

std::optional<std::string> streetCategoryFor(const Tags& tags) {
  // A highway value outside the list does not end the search: highway=service with railway=rail
  // still gives "Eisenbahn".
  if (const std::string* highway = tagValue(tags, "highway")) {
    for (std::string_view road : kRoadClasses) {
      if (*highway == road) return *highway;
    }
  }
  if (const std::string* railway = tagValue(tags, "railway")) {
    for (std::string_view rail : kRailways) {
      if (*railway == rail) return "Eisenbahn";
    }
  }
  return std::nullopt;
}

std::string structureTypeFor(const Tags& tags) {
  // This must come before the general tunnel test, which would also accept avalanche_protector and
  // return "Tunnel".
  if (hasTag(tags, "tunnel", "avalanche_protector")) return "Galerie";
  if (hasYesLike(tags, "tunnel")) return "Tunnel";
  if (hasYesLike(tags, "bridge")) return "Bridge";
  return "";
}

// The first match wins, so the order of the tests settles objects with several tags:
// amenity=restaurant with tourism=alpine_hut gives "hut", not "lodge".
std::optional<std::string> poiTypeFor(const Tags& tags) {
  const std::string* amenity = tagValue(tags, "amenity");
  const std::string* tourism = tagValue(tags, "tourism");
  const std::string* shop = tagValue(tags, "shop");
  if (oneOf(amenity, {"toilets"})) return "toilet";
  if (oneOf(amenity, {"parking"})) return "parking";
  if (oneOf(amenity, {"restaurant", "cafe", "fast_food", "bar", "pub"})) return "hut";
  if (oneOf(tourism, {"alpine_hut", "wilderness_hut"})) return "lodge";
  if (hasTag(tags, "highway", "bus_stop") || oneOf(amenity, {"bus_station"})) return "busstop";
  if (oneOf(tagValue(tags, "railway"), {"station", "halt"})) return "trainstop";
  if (oneOf(amenity, {"ski_school"})) return "school";
  if (oneOf(shop, {"ski"}) || oneOf(amenity, {"ski_rental"})) return "rental";
  if (oneOf(shop, {"ticket"})) return "ticketoffice";
  // A surveillance camera counts only with a webcam tag; without one it falls through to the tests
  // below.
  if (hasTag(tags, "man_made", "surveillance") && hasWebcam(tags)) return "webcam";
  if (oneOf(tourism, {"viewpoint"})) return hasWebcam(tags) ? "webcam" : "viewpoint";
  if (oneOf(tourism, {"information"}) && hasTag(tags, "information", "office")) return "more";
  return std::nullopt;
}

// Written as a list of exceptions, so a type newly added to poiTypeFor is tied to the ski area
// unless it is named here.
bool poiNeedsSkiArea(std::string_view type) { return type != "lodge" && type != "webcam" && type != "viewpoint"; }

}  // namespace skimap::areagen
