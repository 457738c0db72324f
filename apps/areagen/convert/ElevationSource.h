// Where the converter reads elevations from: a mosaic of SRTM tiles or a GeoTIFF raster.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "apps/areagen/convert/Geo.h"

namespace skimap::areagen {

/// Elevations over a region, gap-free.
class ElevationSource {
 public:
  virtual ~ElevationSource() = default;
  /// Elevation in metres at a position inside the covered region, bilinear between samples.
  virtual double elevationAt(LatLon p) const = 0;
  /// Metres between two neighbouring samples of the data around the box's centre.
  virtual double sampleSpacingMetres(const GeoBox& box) const = 0;
  /// Number of missing (no-data) samples that were filled.
  virtual std::size_t filledGaps() const = 0;
};

/// Opens the elevation files for a boundary: one or more .hgt tiles, or one GeoTIFF (.tif,
/// .tiff); throws std::runtime_error with a readable reason, also when the data does not cover
/// the whole boundary.
std::unique_ptr<ElevationSource> openElevationSource(const std::vector<std::filesystem::path>& files,
                                                     const GeoBox& boundary);

}  // namespace skimap::areagen
