// Several SRTM tiles as one elevation source. Neighbouring tiles share their edge rows and
// columns, so sampling each position from the tile that holds it is continuous across seams.
// Tiles of 1201 and 3601 samples a side may be mixed.
#pragma once

#include <vector>

#include "apps/areagen/convert/ElevationSource.h"
#include "apps/areagen/convert/HgtTile.h"

namespace skimap::areagen {

/// The standard name of the tile whose south-west corner is given, e.g. "N46E007.hgt".
std::string hgtTileName(int southLat, int westLon);

/// Tiles covering a connected region.
class HgtMosaic : public ElevationSource {
 public:
  /// Takes loaded tiles; throws std::runtime_error for none, two of one square, or tiles that
  /// do not touch the others along an edge.
  explicit HgtMosaic(std::vector<HgtTile> tiles);
  /// Reads the tiles from files (see HgtTile::load) and joins them.
  static HgtMosaic load(const std::vector<std::filesystem::path>& files);

  /// Throws std::runtime_error naming the missing tiles unless the box lies inside the mosaic.
  void checkCovers(const GeoBox& box) const;
  double elevationAt(LatLon p) const override;
  double sampleSpacingMetres(const GeoBox& box) const override;
  std::size_t filledGaps() const override;

 private:
  const HgtTile* tileAt(int southLat, int westLon) const;
  std::vector<HgtTile> tiles_;
};

}  // namespace skimap::areagen
