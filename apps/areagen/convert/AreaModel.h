// The area as the tool builds it, before it is written as area JSON: one plain record per
// slope, lift, street, settlement, peak, point of interest and entry point, with positions in
// degrees. Both the OpenStreetMap converter and the synthetic valley fill this model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/areagen/convert/ElevationGrid.h"
#include "apps/areagen/convert/Geo.h"

namespace skimap::areagen {

/// Lift types of the area JSON.
namespace lift_type {
inline constexpr const char* kGondola = "GONDOLA";
inline constexpr const char* kChair = "CHAIR";
inline constexpr const char* kHighGondola = "HIGHGONDOLA";
inline constexpr const char* kTrain = "TRAIN";
inline constexpr const char* kMaterial = "MATERIAL";
inline constexpr const char* kDrag = "DRAG";
inline constexpr const char* kHybrid = "HYBRID";
inline constexpr const char* kZip = "ZIP";
inline constexpr const char* kUnknown = "UNKNOWN";
}  // namespace lift_type

/// Street category that the map draws as a railway.
inline constexpr const char* kRailwayCategory = "Eisenbahn";

/// A ski slope: its drawn pieces and its prepared surfaces.
struct Slope {
  std::string id;                ///< identifier
  std::string name;              ///< full name ("" when unnamed)
  std::string shortName;         ///< number or letter code ("" selects long-name plates)
  int rating = 0;                ///< 0 novice, 1 easy, 2 intermediate, 3 advanced, 4 ski route
  bool isConnector = false;      ///< a connecting path, drawn without a plate
  std::vector<Path> segments;    ///< drawn pieces
  std::vector<Path> surfaces;    ///< outer outlines of the prepared surface
};

/// A lift from its lower to its upper station.
struct Lift {
  std::string id;         ///< identifier, also the key of lift states and entry points
  std::string name;       ///< full name
  std::string shortName;  ///< short name
  std::string liftType;   ///< one of lift_type
  int capacity = -1;      ///< persons per carrier, -1 when unknown
  Path points;            ///< lower station first
};

/// A road or railway.
struct Street {
  std::string id;         ///< identifier
  std::string name;       ///< name
  std::string shortName;  ///< reference number
  std::string type;       ///< "Tunnel", "Bridge", "Galerie" or "" for a plain road
  std::string category;   ///< road class, kRailwayCategory for railways
  Path points;            ///< the line
};

/// A village or town.
struct Settlement {
  std::string id;              ///< identifier
  std::string name;            ///< first label line
  std::string subName;         ///< second label line
  std::string renderStrategy;  ///< "Default", "NameOnly", "SubNameOnly" or "NoLabel"
  Path outline;                ///< outer outline
};

/// A named mountain peak.
struct Peak {
  std::string id;      ///< identifier
  std::string name;    ///< name
  int altitude = 0;    ///< height in metres
  LatLon position;     ///< summit
};

/// A point of interest.
struct Poi {
  std::string id;                         ///< identifier
  std::string name;                       ///< label and popup name
  std::string subName;                    ///< second popup line
  std::string type;                       ///< "toilet", "parking", "hut", ... or another text
  LatLon position;                        ///< where it lies
  std::optional<std::string> brand;       ///< logo resource name
  std::optional<std::string> previewPic;  ///< address of a preview picture
  std::optional<std::string> altitude;    ///< altitude text of a webcam
  bool hasDetails = false;                ///< the popup offers details
  bool isBookable = false;                ///< the popup offers booking
};

/// A place where the area is entered, at the lower station of a lift.
struct EntryPoint {
  std::string id;        ///< identifier
  std::string name;      ///< display name
  bool main = false;     ///< the main entry point
  std::string liftId;    ///< the lift that starts here
  LatLon camera;         ///< camera position for this entry point
  double bearing = 0;    ///< camera bearing there (bearing 180 looks north)
};

/// A whole area.
struct AreaModel {
  std::string id;                        ///< area identifier
  std::string name;                      ///< area name
  std::string countryId;                 ///< two-letter country code
  std::string region;                    ///< region name
  std::string attribution;               ///< data credit to show with the area ("" for none)
  std::int64_t createdTime = 0;          ///< milliseconds since 1970 of the conversion
  ElevationGrid elevation{GeoBox{0, 0, 1, 1}, 2};  ///< grid over the boundary
  LatLon cameraStart;                    ///< start camera position
  double cameraBearing = 0;              ///< start camera bearing
  std::vector<Slope> slopes;             ///< slopes
  std::vector<Lift> lifts;               ///< lifts
  std::vector<Street> streets;           ///< roads and railways
  std::vector<Settlement> settlements;   ///< villages
  std::vector<Peak> peaks;               ///< peaks
  std::vector<Poi> pois;                 ///< points of interest
  std::vector<EntryPoint> entryPoints;   ///< entry points

  /// The rectangle the area covers.
  const GeoBox& boundary() const { return elevation.boundary; }
};

}  // namespace skimap::areagen
