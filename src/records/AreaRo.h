// The area JSON as records: the root AreaRo and every sub-record the host app sends for one
// ski area. Field names are the JSON keys; the parse rules are those of engine/io/JsonRecord.h
// (missing keys keep their defaults, missing arrays are empty, missing nested records are
// present with defaults, unknown keys are ignored, a string field takes any JSON value).
//
// A field the map does not read must never make a parse fail, so unread keys are declared only
// where a string field takes them (a string takes any JSON value). The unread numeric
// bookkeeping keys (createdTime, updatedTime) and the holes of a polygon (inners, painted over)
// are left undeclared and therefore ignored whatever they hold.
#pragma once

#include "content/Label.h"
#include "engine/core/Object.h"
#include "engine/io/JsonRecord.h"
#include "records/LatLonRo.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace skimap {

class VisibilityChecker;

/// The rectangle an area covers, degrees; the elevation grid spans exactly this rectangle.
struct BoundaryRo {
  double topLat = 0;     ///< northern edge
  double bottomLat = 0;  ///< southern edge
  double leftLon = 0;    ///< western edge
  double rightLon = 0;   ///< eastern edge
};
SKIMAP_RECORD(BoundaryRo, topLat, bottomLat, leftLon, rightLon)

/// A place where the area is entered, tied to the lift that starts there.
struct EntryPointRo {
  std::string id;                ///< identifier
  std::string name;              ///< display name
  bool main = false;             ///< the area's main entry point
  std::string liftId;            ///< id of the lift whose lower station it serves
  LatLonRo cameraStartPosition;  ///< camera position when the map shows this entry point
  float cameraBearing = 0;       ///< camera heading there, degrees
};
SKIMAP_RECORD(EntryPointRo, id, name, main, liftId, cameraStartPosition, cameraBearing)

/// A closed outline as point lists: the outer ring and its holes.
struct PolygonRo {
  std::string outer;                ///< point list of the closed outline
};
SKIMAP_RECORD(PolygonRo, outer)

/// A ski slope.
struct SlopeRo {
  std::string id;                     ///< identifier
  std::string areaId;                 ///< owning area
  std::string name;                   ///< full name
  std::string shortName;              ///< number or letter code shown on the plate
  std::int32_t rating = 0;            ///< difficulty rating (SlopeRating)
  std::vector<std::string> segments;  ///< one point list per drawn piece
  std::vector<PolygonRo> polygons;    ///< outlines of the slope surface
  bool isConnector = false;           ///< a connecting path; gets no plate
  std::string createdBy;              ///< bookkeeping
  std::string updatedBy;              ///< bookkeeping
};
SKIMAP_RECORD(SlopeRo, id, areaId, name, shortName, rating, segments, polygons, isConnector, createdBy, updatedBy)

/// A lift or cable car.
struct LiftRo {
  std::string id;                ///< identifier; key of lift states and entry points
  std::string name;              ///< full name
  std::string shortName;         ///< short name
  std::string liftType;          ///< kind of lift (LiftType names)
  std::int32_t capacity = 0;     ///< persons per carrier; -1 when not given
  std::string points;            ///< point list from the lower to the upper station
  std::string createdBy;         ///< bookkeeping
  std::string updatedBy;         ///< bookkeeping
  std::string extras;            ///< bookkeeping
};
SKIMAP_RECORD(LiftRo, id, name, shortName, liftType, capacity, points, createdBy,
              updatedBy, extras)

/// A road or railway.
struct StreetRo {
  std::string id;                ///< identifier
  std::string name;              ///< name
  std::string shortName;         ///< short name
  std::string type;              ///< structure kind ("Tunnel", "Bridge", ...), empty for plain roads
  std::string category;          ///< road class ("Eisenbahn" is a railway)
  std::string points;            ///< point list
  std::string createdBy;         ///< bookkeeping
  std::string updatedBy;         ///< bookkeeping
};
SKIMAP_RECORD(StreetRo, id, name, shortName, type, category, points, createdBy,
              updatedBy)

/// A village or town.
struct SettlementAreaRo {
  std::string id;              ///< identifier
  std::string name;            ///< name
  std::string subName;         ///< second label line
  std::string renderStrategy;  ///< how the label is shown (RenderStrategy names or numbers)
  PolygonRo polygon;           ///< outline; only outer is read
  std::string createdBy;         ///< bookkeeping
  std::string updatedBy;         ///< bookkeeping
};
SKIMAP_RECORD(SettlementAreaRo, id, name, subName, renderStrategy, polygon, createdBy,
              updatedBy)

/// A named mountain peak.
struct MountainPeakRo {
  std::string id;            ///< identifier
  std::string name;          ///< peak name
  std::int32_t altitude = 0; ///< height in metres
  float lat = 0;             ///< position, degrees
  float lon = 0;             ///< position, degrees
  std::string createdBy;         ///< bookkeeping
  std::string updatedBy;         ///< bookkeeping

  /// Label anchors attached by the content build (not in the JSON).
  std::vector<std::shared_ptr<Label>> labels;
};
SKIMAP_RECORD(MountainPeakRo, id, name, altitude, lat, lon, createdBy, updatedBy)

/// A point of interest.
struct POIRo {
  std::string id;           ///< identifier, reported to the host app
  std::string name;         ///< name on the label and in the popup
  std::string subName;      ///< second line in the popup and cluster lists
  std::string type;         ///< kind of point (PoiType values)
  float lat = 0;            ///< position, degrees
  float lon = 0;            ///< position, degrees
  std::string brand;        ///< logo picture name, loaded as "logos/" + brand
  std::string previewPic;   ///< address of a preview picture
  bool hasDetails = false;  ///< the popup offers the details button
  bool isBookable = false;  ///< the popup also offers the booking button
  std::string altitude;     ///< altitude text of a webcam (not read)
  std::string createdBy;         ///< bookkeeping
  std::string updatedBy;         ///< bookkeeping

  /// Label anchor of the icon, attached by the content build (not in the JSON).
  std::shared_ptr<Label> label;
  /// Label anchor of the name, attached by the content build (not in the JSON).
  std::shared_ptr<Label> nameLabel;
  /// The point's label visibility component, attached by the label layer (not in the JSON).
  engine::Ref<VisibilityChecker> marker;

  /// Types of every point of interest placed since start, each once, in the order first
  /// placed (the layer menu lists them so); filled, never emptied.
  static inline std::vector<std::string> loadedTypes;
  /// Adds a type to loadedTypes unless it is there already.
  static void addLoadedType(const std::string& type) {
    for (const std::string& known : loadedTypes)
      if (known == type) return;
    loadedTypes.push_back(type);
  }
  /// The points of interest of the current area: the area's own array, shared with it, so
  /// links attached to an entry are seen through either.
  static inline std::shared_ptr<std::vector<POIRo>> all;
};
SKIMAP_RECORD(POIRo, id, name, subName, type, lat, lon, brand, previewPic, hasDetails, isBookable, altitude,
              createdBy, updatedBy)

/// One ski area: the root of the area JSON.
struct AreaRo {
  std::string id;                              ///< identifier (reloads use GetAreaId instead)
  std::string countryId;                       ///< two-letter country code
  std::string region;                          ///< region name
  std::string name;                            ///< area name, shown while loading
  std::string ratingType;                      ///< rating scheme
  LatLonRo cameraStartPosition;                ///< camera start; (0, 0) means none given
  float cameraBearing = 0;                     ///< camera heading at start, degrees
  std::vector<EntryPointRo> entrypoints;       ///< places where the area is entered
  std::vector<SettlementAreaRo> settlementAreas;  ///< villages and towns
  std::vector<MountainPeakRo> mountainPeaks;   ///< named peaks
  std::vector<POIRo> pois;                     ///< points of interest
  std::string extras;                          ///< free-form extension (any JSON value)
  BoundaryRo boundary;                         ///< the rectangle the area covers
  engine::SharedText elevation;                ///< the elevation payload (points into the area text)
  std::vector<LiftRo> lifts;                   ///< lifts and cable cars
  std::vector<SlopeRo> slopes;                 ///< ski slopes
  std::vector<StreetRo> streets;               ///< roads and railways
};
SKIMAP_RECORD(AreaRo, id, countryId, region, name, ratingType, cameraStartPosition, cameraBearing, entrypoints,
              settlementAreas, mountainPeaks, pois, extras, boundary, elevation, lifts,
              slopes, streets)

}  // namespace skimap
