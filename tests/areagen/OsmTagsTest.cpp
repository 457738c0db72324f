// The tag tables of the OpenStreetMap converter.
#include <gtest/gtest.h>

#include "apps/areagen/convert/OsmTags.h"

namespace skimap::areagen {
namespace {

// Ratings are compared as optionals, so no rating stays distinct from rating 0: "novice" gives 0,
// while "extreme", the empty text and "Easy" give nothing. The "Easy" row pins the lookup as
// case-sensitive. "advanced" and "expert" share rating 3, so the difficulty cannot be recovered
// from the rating.
TEST(OsmTags, DifficultiesMapOntoRatings) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"novice", 0},           {"easy", 1},          {"intermediate", 2}, {"advanced", 3}, {"expert", 3},
      {"freeride", 4},         {"extreme", std::nullopt}, {"Easy", std::nullopt}, {"", std::nullopt}};
  for (const auto& [difficulty, rating] : cases) EXPECT_EQ(ratingForDifficulty(difficulty), rating) << difficulty;
}

// Two kinds of leftover value are kept apart here. "canopy" and "yes" still count as lifts and
// become UNKNOWN, while "station" and "pylon" give nullopt, meaning no lift at all. Six different
// surface tows collapse into DRAG.
TEST(OsmTags, AerialwaysMapOntoLiftTypes) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"chair_lift", "CHAIR"},   {"gondola", "GONDOLA"},      {"mixed_lift", "HYBRID"}, {"cable_car", "HIGHGONDOLA"},
      {"drag_lift", "DRAG"},     {"t-bar", "DRAG"},           {"j-bar", "DRAG"},        {"platter", "DRAG"},
      {"rope_tow", "DRAG"},      {"magic_carpet", "DRAG"},    {"zip_line", "ZIP"},      {"goods", "MATERIAL"},
      {"canopy", "UNKNOWN"},     {"yes", "UNKNOWN"},          {"station", std::nullopt}, {"pylon", std::nullopt}};
  for (const auto& [aerialway, type] : cases) EXPECT_EQ(liftTypeForAerialway(aerialway), type) << aerialway;
}

// A kept road class comes back unchanged, link roads included, whereas the three railway kinds all
// become the one category "Eisenbahn". Smaller ways and abandoned tracks give nullopt.
TEST(OsmTags, StreetsKeepTheMainRoadClassesAndRailways) {
  const std::pair<Tags, std::optional<std::string>> cases[] = {
      {{{"highway", "primary"}}, "primary"},
      {{{"highway", "trunk_link"}}, "trunk_link"},
      {{{"highway", "tertiary"}}, "tertiary"},
      {{{"highway", "residential"}}, std::nullopt},
      {{{"highway", "path"}}, std::nullopt},
      {{{"railway", "rail"}}, "Eisenbahn"},
      {{{"railway", "narrow_gauge"}}, "Eisenbahn"},
      {{{"railway", "funicular"}}, "Eisenbahn"},
      {{{"railway", "abandoned"}}, std::nullopt},
  };
  // The failure label reads the first tag, which is valid only because every row here has one.
  for (const auto& [tags, category] : cases) EXPECT_EQ(streetCategoryFor(tags), category) << tags.begin()->second;
}

// The value "no" counts as if the tag were absent, so tunnel=no with bridge=yes gives "Bridge". No
// structure is an empty text here, not nullopt as in the other mappings.
TEST(OsmTags, TunnelsBridgesAndGalleries) {
  const std::pair<Tags, const char*> cases[] = {
      {{{"tunnel", "yes"}}, "Tunnel"},
      {{{"tunnel", "building_passage"}}, "Tunnel"},
      {{{"tunnel", "avalanche_protector"}}, "Galerie"},
      {{{"tunnel", "no"}, {"bridge", "yes"}}, "Bridge"},
      {{{"bridge", "viaduct"}}, "Bridge"},
      {{{"bridge", "no"}}, ""},
      {{}, ""},
  };
  // No label is streamed: the last row has no tags, so reading its first tag as the other tests do
  // would be undefined.
  for (const auto& [tags, type] : cases) EXPECT_EQ(structureTypeFor(tags), type);
}

// Rows with several tags fix which one wins: a bus stop that is also an information office is
// "busstop", and a viewpoint with a webcam tag is "webcam". Others need a second tag to count, as
// surveillance without the webcam type gives nullopt.
TEST(OsmTags, PointsOfInterestMapOntoTheMapsTypes) {
  const std::pair<Tags, std::optional<std::string>> cases[] = {
      {{{"amenity", "toilets"}}, "toilet"},
      {{{"amenity", "parking"}}, "parking"},
      {{{"amenity", "restaurant"}}, "hut"},
      {{{"amenity", "cafe"}}, "hut"},
      {{{"tourism", "alpine_hut"}}, "lodge"},
      {{{"tourism", "wilderness_hut"}}, "lodge"},
      {{{"highway", "bus_stop"}, {"tourism", "information"}, {"information", "office"}}, "busstop"},
      {{{"railway", "halt"}}, "trainstop"},
      {{{"amenity", "ski_school"}}, "school"},
      {{{"shop", "ski"}}, "rental"},
      {{{"amenity", "ski_rental"}}, "rental"},
      {{{"shop", "ticket"}}, "ticketoffice"},
      {{{"tourism", "viewpoint"}, {"webcam", "https://example.org/cam"}}, "webcam"},
      {{{"man_made", "surveillance"}, {"surveillance:type", "webcam"}}, "webcam"},
      {{{"man_made", "surveillance"}}, std::nullopt},
      {{{"tourism", "viewpoint"}}, "viewpoint"},
      {{{"tourism", "information"}, {"information", "office"}}, "more"},
      {{{"tourism", "information"}, {"information", "guidepost"}}, std::nullopt},
      {{{"amenity", "bench"}}, std::nullopt},
      {{{"shop", "sports"}}, std::nullopt},
  };
  for (const auto& [tags, type] : cases) EXPECT_EQ(poiTypeFor(tags), type) << tags.begin()->first << "=" << tags.begin()->second;
  // The argument is the mapped type, not an OSM tag: "hut" is what a restaurant or cafe becomes,
  // "lodge" what an alpine hut becomes.
  EXPECT_TRUE(poiNeedsSkiArea("hut"));
  EXPECT_FALSE(poiNeedsSkiArea("lodge"));
  EXPECT_FALSE(poiNeedsSkiArea("webcam"));
}

}  // namespace
}  // namespace skimap::areagen
