// The fields of the area records that work as enumerations: lift types, point-of-interest
// types, slope ratings, settlement label strategies and the street values the map tests.
// Every comparison is exact and case-sensitive, as the host app writes the values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace skimap {

/// Kinds of lift (LiftRo.liftType).
enum class LiftType { GONDOLA, CHAIR, HIGHGONDOLA, TRAIN, MATERIAL, DRAG, HYBRID, ZIP, UNKNOWN };

/// The lift type named by a liftType text; any text that is not a member name is GONDOLA,
/// whose icon and text stand for unrecognised lifts.
LiftType liftTypeFromString(std::string_view liftType);

/// Name of a lift type as the host writes it ("GONDOLA", ...).
std::string_view liftTypeName(LiftType type);

/// The localisation key of a lift type's text ("gondola", "chair", ...).
std::string_view liftTypeLocalizationKey(LiftType type);

/// Point-of-interest type values (POIRo.type); any other value gets the generic icon.
namespace PoiType {
inline constexpr std::string_view toilet = "toilet";              ///< toilets
inline constexpr std::string_view parking = "parking";            ///< car park
inline constexpr std::string_view hut = "hut";                    ///< mountain hut
inline constexpr std::string_view lodge = "lodge";                ///< lodge (the hut icon)
inline constexpr std::string_view busstop = "busstop";            ///< bus stop
inline constexpr std::string_view trainstop = "trainstop";        ///< train stop
inline constexpr std::string_view webcam = "webcam";              ///< webcam with a live picture
inline constexpr std::string_view more = "more";                  ///< anything else worth a point
inline constexpr std::string_view school = "school";              ///< ski school
inline constexpr std::string_view rental = "rental";              ///< equipment rental
inline constexpr std::string_view ticketoffice = "ticketoffice";  ///< ticket office
inline constexpr std::string_view ticketshop = "ticketshop";      ///< ticket shop (the ticket office icon)

/// True for the values above.
bool isKnown(std::string_view type);
}  // namespace PoiType

/// Slope ratings (SlopeRo.rating); any other value is drawn like Green.
enum SlopeRating : std::int32_t { Green = 0, Blue = 1, Red = 2, Black = 3, Route = 4 };

/// How a settlement's label is shown (SettlementAreaRo.renderStrategy).
enum class RenderStrategy { Default = 0, NameOnly = 1, SubNameOnly = 2, NoLabel = 3 };

/// The strategy named by a renderStrategy text: a member name (exact case) or its decimal
/// number; empty or any other text is Default.
RenderStrategy renderStrategyFromString(std::string_view text);

/// Street values the map tests (StreetRo.type and StreetRo.category).
namespace StreetValue {
inline constexpr std::string_view Tunnel = "Tunnel";        ///< type: not drawn
inline constexpr std::string_view Bridge = "Bridge";        ///< type: drawn like a plain road
inline constexpr std::string_view Galerie = "Galerie";      ///< type: drawn like a plain road
inline constexpr std::string_view Eisenbahn = "Eisenbahn";  ///< category: drawn as a railway
}  // namespace StreetValue

}  // namespace skimap
