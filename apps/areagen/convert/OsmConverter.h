// The "osm" mode: an area from an OpenStreetMap extract and elevation data (SRTM tiles or a
// GeoTIFF).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/areagen/convert/AreaModel.h"
#include "apps/areagen/convert/ConversionReport.h"

namespace skimap::areagen {

/// What to convert.
struct OsmOptions {
  std::filesystem::path osmFile;  ///< .osm or .osm.pbf
  std::vector<std::filesystem::path> demFiles;  ///< .hgt tiles, or one GeoTIFF, covering the boundary
  GeoBox bbox;                    ///< region wanted; widened to a square
  std::string id = "steyr";       ///< area id
  std::string name;               ///< area name
  std::string countryId;          ///< two-letter country code
  int grid = 512;                 ///< samples per side
  std::int64_t nowMillis = 0;     ///< time stamp of the records
};

/// Credit required by the OpenStreetMap licence wherever the data is shown.
inline constexpr const char* kOsmAttribution = "© OpenStreetMap contributors";

/// The smallest grid side the converter accepts, and the largest (the map takes one sample more).
inline constexpr int kMinGrid = 256;
inline constexpr int kMaxGrid = 4096;

/// Converts; throws std::runtime_error with a readable reason on bad input. A grid coarser
/// than the elevation data over the boundary adds a warning to the report.
AreaModel convertOsm(const OsmOptions& options, ConversionReport& report);

}  // namespace skimap::areagen
