// Reading the window of a GeoTIFF elevation model with GDAL's C interface.
#include "apps/areagen/convert/GeoTiffElevation.h"

#include <gdal/cpl_error.h>
#include <gdal/gdal.h>
#include <gdal/ogr_srs_api.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "apps/areagen/convert/HgtTile.h"

namespace skimap::areagen {
namespace {

// Reads the part of a GeoTIFF that a boundary needs and answers elevation queries from memory.
// load opens the file, sets up the projection between degrees and pixels, finds the pixel window
// under the boundary, reads it as whole metres and fills its gaps. Afterwards the file is closed,
// and elevationAt works on the kept samples through the same projection, so an object is usable
// only once load has returned it. The deleters tie GDAL's handles to unique_ptr, so they are
// released when load throws as well.
struct DatasetCloser {
  void operator()(void* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

struct SpatialReferenceReleaser {
  void operator()(void* reference) const { OSRDestroySpatialReference(reference); }
};
using SpatialReference = std::unique_ptr<void, SpatialReferenceReleaser>;

struct TransformationReleaser {
  void operator()(void* transformation) const { OCTDestroyCoordinateTransformation(transformation); }
};
using Transformation = std::unique_ptr<void, TransformationReleaser>;

// GDAL's own text for its last error, or a fallback.
std::string gdalMessage(const char* fallback) {
  // The text belongs to GDAL and is replaced by later errors; returning a std::string keeps a
  // copy.
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? message : fallback;
}

std::runtime_error fileError(const std::filesystem::path& file, const std::string& what) {
  return std::runtime_error("GeoTIFF '" + file.string() + "' " + what);
}

// Degrees in WGS84, longitude first, as GIS tools order them.
SpatialReference wgs84() {
  SpatialReference reference(OSRNewSpatialReference(nullptr));
  if (!reference || OSRSetWellKnownGeogCS(reference.get(), "WGS84") != OGRERR_NONE) {
    throw std::runtime_error("GDAL knows no WGS84 reference system: " + gdalMessage("no reason given"));
  }
  // GDAL may otherwise follow the latitude-first order of the reference system's definition, while
  // pixelOf and pointOf pass longitude as x.
  OSRSetAxisMappingStrategy(reference.get(), OAMS_TRADITIONAL_GIS_ORDER);
  return reference;
}

}  // namespace

// Latitude and longitude to raster pixels (x right, y down, pixel centres at +0.5) and back.
struct GeoTiffElevation::Projection {
  // One transformation for each direction between WGS84 degrees and the raster's own coordinates;
  // the arrays below then cover the step between those coordinates and pixels.
  Transformation toRaster;
  Transformation fromRaster;
  std::array<double, 6> toPixels{};   // raster coordinates to pixels
  std::array<double, 6> fromPixels{};  // pixels to raster coordinates

  // The pixel position of a point; false when the projection has none for it.
  bool pixelOf(LatLon p, double& x, double& y) const {
    // OCTTransform overwrites gx and gy, turning degrees into raster coordinates in place.
    double gx = p.lon, gy = p.lat;
    if (!OCTTransform(toRaster.get(), 1, &gx, &gy, nullptr)) return false;
    // Elements 0 and 3 are offsets, the others scale and rotate. For a raster in degrees from 10
    // E, 47 N with pixels of 0.001 degrees, x = -10000 + 1000 * lon, so 10.0025 E gives 2.5, the
    // centre of the third column.
    x = toPixels[0] + gx * toPixels[1] + gy * toPixels[2];
    y = toPixels[3] + gx * toPixels[4] + gy * toPixels[5];
    return std::isfinite(x) && std::isfinite(y);
  }

  // The point at a pixel position.
  bool pointOf(double x, double y, LatLon& p) const {
    double gx = fromPixels[0] + x * fromPixels[1] + y * fromPixels[2];
    double gy = fromPixels[3] + x * fromPixels[4] + y * fromPixels[5];
    if (!OCTTransform(fromRaster.get(), 1, &gx, &gy, nullptr)) return false;
    p = {gy, gx};
    return true;
  }
};

// These members are defined here, after Projection is complete, because destroying projection_
// needs the full type.
GeoTiffElevation::GeoTiffElevation() = default;
GeoTiffElevation::GeoTiffElevation(GeoTiffElevation&&) noexcept = default;
GeoTiffElevation& GeoTiffElevation::operator=(GeoTiffElevation&&) noexcept = default;
GeoTiffElevation::~GeoTiffElevation() = default;

GeoTiffElevation GeoTiffElevation::load(const std::filesystem::path& file, const GeoBox& boundary) {
  GDALAllRegister();
  CPLPushErrorHandler(CPLQuietErrorHandler);  // reasons go into the exceptions, not to stderr
  // Pops the handler on every way out, exceptions included. It is declared before the dataset and
  // so destroyed after it, which keeps the closing of the file quiet too.
  struct PopHandler {
    ~PopHandler() { CPLPopErrorHandler(); }
  } popHandler;
  // Clears older errors so that gdalMessage cannot report a reason from an earlier GDAL call.
  CPLErrorReset();

  // The list ends with a null pointer and limits opening to the GeoTIFF driver; other raster
  // formats are refused whatever the file's extension.
  const char* const drivers[] = {"GTiff", nullptr};
  const Dataset dataset(GDALOpenEx(file.string().c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers, nullptr, nullptr));
  if (!dataset) throw fileError(file, "cannot be read: " + gdalMessage("not a GeoTIFF"));
  const int width = GDALGetRasterXSize(dataset.get());
  const int height = GDALGetRasterYSize(dataset.get());
  GDALRasterBandH band = GDALGetRasterCount(dataset.get()) > 0 ? GDALGetRasterBand(dataset.get(), 1) : nullptr;
  // Only the first band is read. The minimum of two pixels each way is what later lets a window of
  // 2 x 2 samples fit.
  if (band == nullptr || width < 2 || height < 2) throw fileError(file, "holds no elevation band of at least 2 x 2 pixels");

  GeoTiffElevation elevation;
  elevation.projection_ = std::make_unique<Projection>();
  Projection& projection = *elevation.projection_;
  // The order matters: fromPixels is filled from the file first and then inverted into toPixels. A
  // transform that cannot be inverted counts as unusable.
  if (GDALGetGeoTransform(dataset.get(), projection.fromPixels.data()) != CE_None ||
      !GDALInvGeoTransform(projection.fromPixels.data(), projection.toPixels.data())) {
    throw fileError(file, "has no usable georeferencing (geotransform)");
  }
  OGRSpatialReferenceH rasterReference = GDALGetSpatialRef(dataset.get());
  if (rasterReference == nullptr) throw fileError(file, "names no coordinate reference system");
  // The reference from GDALGetSpatialRef belongs to the dataset, so the axis order is set on a
  // clone that is owned here.
  SpatialReference raster(OSRClone(rasterReference));
  OSRSetAxisMappingStrategy(raster.get(), OAMS_TRADITIONAL_GIS_ORDER);
  const SpatialReference degrees = wgs84();
  projection.toRaster.reset(OCTNewCoordinateTransformation(degrees.get(), raster.get()));
  projection.fromRaster.reset(OCTNewCoordinateTransformation(raster.get(), degrees.get()));
  if (!projection.toRaster || !projection.fromRaster) {
    throw fileError(file, "has a reference system GDAL cannot relate to latitude and longitude: " +
                              gdalMessage("no transformation"));
  }

  // The pixels the boundary covers, from points along its edges and across it.
  constexpr int kSteps = 16;
  // The minima start at plus infinity and the maxima at minus infinity, so the first point sets
  // all four.
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  // A grid of 17 x 17 points is projected rather than the four corners, because the edges of a
  // latitude/longitude box can bend in the raster's coordinates and reach further than its
  // corners.
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const LatLon p{boundary.south + (boundary.north - boundary.south) * i / kSteps,
                     boundary.west + (boundary.east - boundary.west) * j / kSteps};
      double x = 0, y = 0;
      // Positions from 0 to the full width or height are accepted, so the outer half of the edge
      // pixels counts as covered. One failing point rejects the file.
      if (!projection.pixelOf(p, x, y) || x < 0 || y < 0 || x > width || y > height) {
        char where[160];
        std::snprintf(where, sizeof where, "does not cover the boundary %.6f..%.6f N, %.6f..%.6f E (the bbox made square)",
                      boundary.south, boundary.north, boundary.west, boundary.east);
        throw fileError(file, where);
      }
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  // Pixel centres lie at +0.5; two more on each side leave room for the interpolation.
  elevation.windowX_ = std::max(0, static_cast<int>(std::floor(minX - 0.5)) - 2);
  // Per axis, a range of 10.3 to 20.7 starts at floor(9.8) - 2 = 7 and ends before ceil(20.2) + 3
  // = 24, giving 17 samples, the pixels 7 to 23. Both ends are cut at the raster's edge.
  elevation.windowY_ = std::max(0, static_cast<int>(std::floor(minY - 0.5)) - 2);
  elevation.columns_ = std::min(width, static_cast<int>(std::ceil(maxX - 0.5)) + 3) - elevation.windowX_;
  elevation.rows_ = std::min(height, static_cast<int>(std::ceil(maxY - 0.5)) + 3) - elevation.windowY_;
  // From here the window holds at least 2 x 2 samples and lies inside the raster. Moving its
  // origin back cannot make it negative, because the raster itself has at least two pixels each
  // way.
  elevation.columns_ = std::max(elevation.columns_, 2);
  elevation.rows_ = std::max(elevation.rows_, 2);
  elevation.windowX_ = std::min(elevation.windowX_, width - elevation.columns_);
  elevation.windowY_ = std::min(elevation.windowY_, height - elevation.rows_);

  // The casts come before the product, so a large window does not overflow int.
  std::vector<double> values(static_cast<std::size_t>(elevation.columns_) * static_cast<std::size_t>(elevation.rows_));
  // Buffer and window have the same size, so nothing is resampled; GDAL converts the band's type
  // to double, and the zero spacings mean tightly packed rows.
  if (GDALRasterIO(band, GF_Read, elevation.windowX_, elevation.windowY_, elevation.columns_, elevation.rows_,
                   values.data(), elevation.columns_, elevation.rows_, GDT_Float64, 0, 0) != CE_None) {
    throw fileError(file, "cannot be read: " + gdalMessage("broken raster data"));
  }
  int hasNoData = 0;
  const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
  elevation.samples_.resize(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    // Values beyond 32767 either way count as missing, which also guarantees that the rounded
    // metres fit into 16 bits. A NaN no-data marker never equals itself and is caught by the
    // finite test.
    const bool missing = !std::isfinite(v) || (hasNoData && v == noData) || std::abs(v) > 32767;
    elevation.samples_[i] = missing ? HgtTile::kMissing : static_cast<std::int16_t>(std::lround(v));
  }
  try {
    // Works on the samples in place and must come before any query, as the missing marker would
    // otherwise be interpolated as a height.
    elevation.filledGaps_ = fillGaps(elevation.samples_, elevation.columns_, elevation.rows_);
  } catch (const std::runtime_error&) {
    // Replaces the error from the gap filling with one that names the file.
    throw fileError(file, "holds no valid elevation over the boundary (no-data only)");
  }

  // The ground distance between neighbouring pixels at the boundary's centre.
  double cx = 0, cy = 0;
  LatLon here, right, below;
  // Steps one pixel right and one down from the centre and averages the two distances. Pixels of
  // 0.001 degrees at 60 N measure about 55.6 m and 111.2 m, giving 83.4 m. If a conversion fails,
  // the spacing keeps its initial value.
  if (projection.pixelOf(boundary.centre(), cx, cy) && projection.pointOf(cx, cy, here) &&
      projection.pointOf(cx + 1, cy, right) && projection.pointOf(cx, cy + 1, below)) {
    elevation.spacingMetres_ = (distanceMetres(here, right) + distanceMetres(here, below)) / 2;
  }
  return elevation;
}

// Subtracting 0.5 and the window's origin turns pixels into sample indexes: x = 10.3 in a window
// starting at 7 gives 2.8, between the samples of pixels 9 and 10. A point without a pixel
// position gets the window's first sample, not an exception.
double GeoTiffElevation::elevationAt(LatLon p) const {
  double x = 0, y = 0;
  if (!projection_->pixelOf(p, x, y)) return samples_.front();
  // From pixel positions to the window's sample grid, whose samples are the pixel centres.
  return bilinearSample(samples_, columns_, rows_, x - 0.5 - windowX_, y - 0.5 - windowY_);
}

}  // namespace skimap::areagen
