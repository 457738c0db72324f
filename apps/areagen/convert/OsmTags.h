// How OpenStreetMap tags map onto the area's records.
//
// Every rule is a fixed table of tag values; a value not in a table yields no result and the
// object is skipped (and counted), never guessed at.
//
//   piste:difficulty   novice 0, easy 1, intermediate 2, advanced 3, expert 3, freeride 4
//   aerialway          chair_lift CHAIR, gondola GONDOLA, mixed_lift HYBRID, cable_car
//                      HIGHGONDOLA, drag_lift/t-bar/j-bar/platter/rope_tow/magic_carpet DRAG,
//                      zip_line ZIP, goods MATERIAL; station and pylon are no lifts; any other
//                      value UNKNOWN
//   highway            motorway, trunk, primary, secondary, tertiary (and their _link roads):
//                      the class is the street's category
//   railway            rail, narrow_gauge, funicular: category "Eisenbahn"
//   tunnel / bridge    tunnel=avalanche_protector "Galerie", any other tunnel "Tunnel", any
//                      bridge "Bridge" (a value "no" counts as absent)
//   points of interest see poiTypeFor()
#pragma once

#include <map>
#include <optional>
#include <string>

namespace skimap::areagen {

/// An object's tags.
using Tags = std::map<std::string, std::string, std::less<>>;

/// The value of a tag, or nullptr.
const std::string* tagValue(const Tags& tags, std::string_view key);

/// True when the tag is present with the value.
bool hasTag(const Tags& tags, std::string_view key, std::string_view value);

/// True when the tag is present with a value other than "no".
bool hasYesLike(const Tags& tags, std::string_view key);

/// The slope rating of a piste:difficulty value.
std::optional<int> ratingForDifficulty(std::string_view difficulty);

/// The lift type of an aerialway value; none for values that are no lift (station, pylon).
std::optional<std::string> liftTypeForAerialway(std::string_view aerialway);

/// The street category of a highway or railway; none when it is not drawn.
std::optional<std::string> streetCategoryFor(const Tags& tags);

/// The structure type of a street: "Tunnel", "Galerie", "Bridge" or "".
std::string structureTypeFor(const Tags& tags);

/// The point-of-interest type of an object:
///   amenity=toilets "toilet"; amenity=parking "parking";
///   amenity=restaurant|cafe|fast_food|bar|pub "hut" (kept only near the pistes and lifts);
///   tourism=alpine_hut|wilderness_hut "lodge"; highway=bus_stop, amenity=bus_station "busstop";
///   railway=station|halt "trainstop"; amenity=ski_school "school";
///   shop=ski, amenity=ski_rental "rental"; shop=ticket "ticketoffice";
///   tourism=viewpoint with a webcam tag, man_made=surveillance with surveillance:type=webcam
///   "webcam"; tourism=viewpoint otherwise "viewpoint" (generic icon);
///   tourism=information with information=office "more".
std::optional<std::string> poiTypeFor(const Tags& tags);

/// True for point-of-interest types that belong to the pistes and are dropped far from them.
bool poiNeedsSkiArea(std::string_view type);

}  // namespace skimap::areagen
