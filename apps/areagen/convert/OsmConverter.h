// The "osm" mode: an area from an OpenStreetMap extract and an SRTM elevation tile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "apps/areagen/convert/AreaModel.h"
#include "apps/areagen/convert/ConversionReport.h"

namespace skimap::areagen {

/// What to convert.
struct OsmOptions {
  std::filesystem::path osmFile;  ///< .osm or .osm.pbf
  std::filesystem::path demFile;  ///< .hgt tile holding the whole boundary
  GeoBox bbox;                    ///< region wanted; widened to a square
  std::string id = "steyr";       ///< area id
  std::string name;               ///< area name
  std::string countryId;          ///< two-letter country code
  int grid = 512;                 ///< samples per side
  std::int64_t nowMillis = 0;     ///< time stamp of the records
};

/// Credit required by the OpenStreetMap licence wherever the data is shown.
inline constexpr const char* kOsmAttribution = "© OpenStreetMap contributors";

/// Converts; throws std::runtime_error with a readable reason on bad input.
AreaModel convertOsm(const OsmOptions& options, ConversionReport& report);

}  // namespace skimap::areagen
