// Area JSON writer.
#include "apps/areagen/convert/AreaJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "apps/areagen/convert/PointList.h"

namespace skimap::areagen {
namespace {

using Json = nlohmann::ordered_json;

// Turns an AreaModel into the area JSON text. writeAreaJson builds the root object and runs each
// record list through arrayOf with the writer for that record type; lines and outlines pass
// through encodePointList, the grid through encodeElevationPayload. Json is the ordered variant,
// so keys appear in the order in which they are inserted and the order of the statements decides
// the layout of the text. The writers only read the model and share no other state.
Json latLon(LatLon p) { return {{"lat", roundedDegrees(p.lat)}, {"lon", roundedDegrees(p.lon)}}; }

// The model keeps outer outlines only, so "inners" is written as an empty array.
Json polygon(const Path& outer) { return {{"outer", encodePointList(outer)}, {"inners", Json::array()}}; }

// Both times come from createdTime, so the two are equal in every record that carries them.
Json timestamps(const AreaModel& area) {
  return {{"createdTime", area.createdTime}, {"updatedTime", area.createdTime}};
}

Json slopeJson(const Slope& slope, const AreaModel& area) {
  Json segments = Json::array();
  for (const Path& segment : slope.segments) segments.push_back(encodePointList(segment));
  Json polygons = Json::array();
  for (const Path& surface : slope.surfaces) polygons.push_back(polygon(surface));
  Json json = {{"id", slope.id},           {"areaId", area.id},           {"name", slope.name},
               {"shortName", slope.shortName}, {"rating", slope.rating},  {"segments", segments},
               {"polygons", polygons},     {"isConnector", slope.isConnector}};
  // Neither key is in the record yet, so update appends the two times at its end.
  json.update(timestamps(area));
  return json;
}

Json liftJson(const Lift& lift, const AreaModel& area) {
  Json json = {{"id", lift.id},           {"name", lift.name},         {"shortName", lift.shortName},
               {"liftType", lift.liftType}, {"capacity", lift.capacity}, {"points", encodePointList(lift.points)}};
  json.update(timestamps(area));
  return json;
}

Json streetJson(const Street& street, const AreaModel& area) {
  Json json = {{"id", street.id}, {"name", street.name}, {"shortName", street.shortName}};
  // A plain road gets no "type" key. The object is filled step by step so that the key, when
  // present, falls between "shortName" and "category".
  if (!street.type.empty()) json["type"] = street.type;
  json["category"] = street.category;
  json["points"] = encodePointList(street.points);
  json.update(timestamps(area));
  return json;
}

Json settlementJson(const Settlement& s, const AreaModel& area) {
  Json json = {{"id", s.id},
               {"name", s.name},
               {"subName", s.subName},
               {"renderStrategy", s.renderStrategy},
               {"polygon", polygon(s.outline)}};
  json.update(timestamps(area));
  return json;
}

Json peakJson(const Peak& peak, const AreaModel& area) {
  Json json = {{"id", peak.id},
               {"name", peak.name},
               {"altitude", peak.altitude},
               {"lat", roundedDegrees(peak.position.lat)},
               {"lon", roundedDegrees(peak.position.lon)}};
  json.update(timestamps(area));
  return json;
}

Json poiJson(const Poi& poi, const AreaModel& area) {
  Json json = {{"id", poi.id},
               {"name", poi.name},
               {"subName", poi.subName},
               {"type", poi.type},
               {"lat", roundedDegrees(poi.position.lat)},
               {"lon", roundedDegrees(poi.position.lon)}};
  // Absent optional texts stay absent: the popup treats even an empty preview address as one.
  if (poi.brand) json["brand"] = *poi.brand;
  if (poi.previewPic) json["previewPic"] = *poi.previewPic;
  if (poi.altitude) json["altitude"] = *poi.altitude;
  json["hasDetails"] = poi.hasDetails;
  json["isBookable"] = poi.isBookable;
  json.update(timestamps(area));
  return json;
}

// Takes no area, unlike the other record writers, because an entry point is written without area
// id and timestamps. Its bearing keeps one decimal: 123.456 becomes 1234.56, then 1235, then
// 123.5.
Json entryPointJson(const EntryPoint& entry) {
  return {{"id", entry.id},
          {"name", entry.name},
          {"main", entry.main},
          {"liftId", entry.liftId},
          {"cameraStartPosition", latLon(entry.camera)},
          {"cameraBearing", std::round(entry.bearing * 10) / 10}};
}

// Starting from Json::array() makes an empty list come out as []; a default-constructed Json would
// come out as null.
template <typename Item, typename Write>
Json arrayOf(const std::vector<Item>& items, Write&& write) {
  Json array = Json::array();
  for (const Item& item : items) array.push_back(write(item));
  return array;
}

}  // namespace

// Scales, rounds to a whole number and scales back: 47.12345678 becomes 47123456.78, then
// 47123457, then 47.123457. Halves round away from zero.
double roundedDegrees(double degrees) { return std::round(degrees * 1e6) / 1e6; }

std::string writeAreaJson(const AreaModel& area) {
  const GeoBox& box = area.boundary();
  // Adapts a writer that takes (item, area) to the one-argument call that arrayOf makes. The area
  // is held by reference, which is enough because the adapters are used up within this function.
  const auto withArea = [&area](auto write) { return [&area, write](const auto& item) { return write(item, area); }; };
  Json json = {{"id", area.id},
               {"countryId", area.countryId},
               {"region", area.region},
               {"name", area.name},
               {"ratingType", "EU"}};
  if (!area.attribution.empty()) json["attribution"] = area.attribution;
  json["cameraStartPosition"] = latLon(area.cameraStart);
  json["cameraBearing"] = std::round(area.cameraBearing * 10) / 10;
  json["entrypoints"] = arrayOf(area.entryPoints, entryPointJson);
  json["settlementAreas"] = arrayOf(area.settlements, withArea(settlementJson));
  json["mountainPeaks"] = arrayOf(area.peaks, withArea(peakJson));
  json["pois"] = arrayOf(area.pois, withArea(poiJson));
  json.update(timestamps(area));
  // The edges are written as the box holds them, without roundedDegrees.
  json["boundary"] = {{"topLat", box.north}, {"bottomLat", box.south}, {"leftLon", box.west}, {"rightLon", box.east}};
  json["elevation"] = encodeElevationPayload(area.elevation);
  json["lifts"] = arrayOf(area.lifts, withArea(liftJson));
  json["slopes"] = arrayOf(area.slopes, withArea(slopeJson));
  json["streets"] = arrayOf(area.streets, withArea(streetJson));
  // Indents by one space per level. dump throws when a string is not valid UTF-8, so such a text
  // in the model ends the writing with an exception.
  return json.dump(1) + "\n";
}

}  // namespace skimap::areagen
