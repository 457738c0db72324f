// A GeoTIFF elevation model read through GDAL: any projection GDAL knows, sampled bilinearly
// between pixel centres; no-data pixels are gaps, filled as those of SRTM tiles. Only the
// window of the raster around the boundary is read, so national models of many gigabytes
// serve as well as a small extract. GDAL itself stays inside GeoTiffElevation.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "apps/areagen/convert/ElevationSource.h"

namespace skimap::areagen {

/// The part of a GeoTIFF raster over a boundary, in whole metres.
class GeoTiffElevation : public ElevationSource {
 public:
  /// Reads the window of the file's first band over the boundary; throws std::runtime_error
  /// for a file GDAL cannot read as a georeferenced GeoTIFF, and for a boundary that the
  /// raster does not wholly cover.
  static GeoTiffElevation load(const std::filesystem::path& file, const GeoBox& boundary);
  GeoTiffElevation(GeoTiffElevation&&) noexcept;
  GeoTiffElevation& operator=(GeoTiffElevation&&) noexcept;
  ~GeoTiffElevation() override;

  double elevationAt(LatLon p) const override;
  double sampleSpacingMetres(const GeoBox&) const override { return spacingMetres_; }
  std::size_t filledGaps() const override { return filledGaps_; }

 private:
  struct Projection;  // from latitude and longitude to the raster's pixels
  GeoTiffElevation();

  std::unique_ptr<Projection> projection_;
  int windowX_ = 0;        // the window's first pixel column in the raster
  int windowY_ = 0;        // its first pixel row
  int columns_ = 0;        // its size
  int rows_ = 0;
  std::vector<std::int16_t> samples_;  // row by row
  double spacingMetres_ = 0;
  std::size_t filledGaps_ = 0;
};

}  // namespace skimap::areagen
