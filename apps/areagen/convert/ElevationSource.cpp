// Choosing the elevation source from the files given.
#include "apps/areagen/convert/ElevationSource.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "apps/areagen/convert/GeoTiffElevation.h"
#include "apps/areagen/convert/HgtMosaic.h"

namespace skimap::areagen {
namespace {

// Picks the elevation reader by file extension alone, ignoring case: ".TIF" counts as a GeoTIFF,
// and a name that ends in neither .tif nor .tiff goes to the tile mosaic.
std::string lowerExtension(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool isGeoTiff(const std::filesystem::path& file) {
  const std::string extension = lowerExtension(file);
  return extension == ".tif" || extension == ".tiff";
}

}  // namespace

std::unique_ptr<ElevationSource> openElevationSource(const std::vector<std::filesystem::path>& files,
                                                     const GeoBox& boundary) {
  if (files.empty()) throw std::runtime_error("no elevation file given (--dem)");
  const auto geoTiffs = static_cast<std::size_t>(std::count_if(files.begin(), files.end(), isGeoTiff));
  if (geoTiffs > 0) {
    // One GeoTIFF among several files is already an error, so past this check files.front() is
    // that GeoTIFF.
    if (files.size() > 1) throw std::runtime_error("a GeoTIFF elevation model is given alone, without further --dem files");
    return std::make_unique<GeoTiffElevation>(GeoTiffElevation::load(files.front(), boundary));
  }
  // Coverage is checked at different moments: the GeoTIFF reader gets the boundary while loading,
  // whereas the mosaic is loaded whole and must pass checkCovers before it is handed out.
  auto mosaic = std::make_unique<HgtMosaic>(HgtMosaic::load(files));
  mosaic->checkCovers(boundary);
  return mosaic;
}

}  // namespace skimap::areagen
