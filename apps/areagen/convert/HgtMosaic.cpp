// Joining SRTM tiles and sampling the mosaic.
#include "apps/areagen/convert/HgtMosaic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace skimap::areagen {
namespace {

// Joins one-degree elevation tiles into a single surface, finding each by the whole-degree corner
// at its south-west. The constructor refuses an empty list, two tiles of one square and tiles not
// linked by edges, so later lookups can count on at least one tile and on no more than one per
// square. Callers run checkCovers on their box first; elevationAt then picks the tile from the
// floor of the position and leaves the interpolation to that tile.
int southOf(const HgtTile& tile) { return static_cast<int>(tile.coverage().south); }
int westOf(const HgtTile& tile) { return static_cast<int>(tile.coverage().west); }

// Corner contact is not enough: 46/7 and 47/7 differ by 1 in total and are neighbours, while 46/7
// and 47/8 differ by 2 and are not.
bool edgeNeighbours(const HgtTile& a, const HgtTile& b) {
  const int dLat = std::abs(southOf(a) - southOf(b));
  const int dLon = std::abs(westOf(a) - westOf(b));
  return dLat + dLon == 1;
}

// Throws unless every tile is reached from the first through tiles sharing an edge.
void checkConnected(const std::vector<HgtTile>& tiles) {
  std::vector<bool> reached(tiles.size(), false);
  // Flood fill from tile 0, which therefore must exist; the constructor rules out an empty list
  // before calling this.
  std::vector<std::size_t> pending{0};
  reached[0] = true;
  while (!pending.empty()) {
    const std::size_t at = pending.back();
    pending.pop_back();
    for (std::size_t other = 0; other < tiles.size(); ++other) {
      if (!reached[other] && edgeNeighbours(tiles[at], tiles[other])) {
        // Marked when queued rather than when visited, so no tile enters pending twice and the
        // loop ends.
        reached[other] = true;
        pending.push_back(other);
      }
    }
  }
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!reached[i]) {
      throw std::runtime_error("the DEM tile " + hgtTileName(southOf(tiles[i]), westOf(tiles[i])) +
                               " does not touch the other tiles along an edge (give tiles of one connected region)");
    }
  }
}

// The degree rows or columns that a range of degrees touches; an end on a degree line
// needs no tile beyond it.
int firstDegree(double from) { return static_cast<int>(std::floor(from)); }
// A north end of 47.2 gives 47, but one of exactly 47.0 gives 46, as the tile N46 already holds
// the samples on that line.
int lastDegree(double to) { return static_cast<int>(std::ceil(to)) - 1; }

}  // namespace

std::string hgtTileName(int southLat, int westLon) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%02d%c%03d.hgt", southLat < 0 ? 'S' : 'N', std::abs(southLat),
                westLon < 0 ? 'W' : 'E', std::abs(westLon));
  return name;
}

HgtMosaic::HgtMosaic(std::vector<HgtTile> tiles) : tiles_(std::move(tiles)) {
  if (tiles_.empty()) throw std::runtime_error("no DEM tile given");
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    // Starting at i + 1 compares each pair once and never a tile with itself.
    for (std::size_t j = i + 1; j < tiles_.size(); ++j) {
      if (southOf(tiles_[i]) == southOf(tiles_[j]) && westOf(tiles_[i]) == westOf(tiles_[j])) {
        throw std::runtime_error("the DEM tile " + hgtTileName(southOf(tiles_[i]), westOf(tiles_[i])) + " is given twice");
      }
    }
  }
  checkConnected(tiles_);
}

HgtMosaic HgtMosaic::load(const std::vector<std::filesystem::path>& files) {
  std::vector<HgtTile> tiles;
  tiles.reserve(files.size());
  for (const std::filesystem::path& file : files) tiles.push_back(HgtTile::load(file));
  return HgtMosaic(std::move(tiles));
}

const HgtTile* HgtMosaic::tileAt(int southLat, int westLon) const {
  for (const HgtTile& tile : tiles_) {
    if (southOf(tile) == southLat && westOf(tile) == westLon) return &tile;
  }
  return nullptr;
}

void HgtMosaic::checkCovers(const GeoBox& box) const {
  std::vector<std::string> missing;
  // The max keeps at least one row when the box has no height on a degree line: for 47.0 to 47.0
  // lastDegree gives 46, below firstDegree's 47, and the loop would otherwise check nothing.
  for (int lat = firstDegree(box.south); lat <= std::max(lastDegree(box.north), firstDegree(box.south)); ++lat) {
    for (int lon = firstDegree(box.west); lon <= std::max(lastDegree(box.east), firstDegree(box.west)); ++lon) {
      if (!tileAt(lat, lon)) missing.push_back(hgtTileName(lat, lon));
    }
  }
  if (missing.empty()) return;
  char where[128];
  std::snprintf(where, sizeof where, "%.6f..%.6f N, %.6f..%.6f E", box.south, box.north, box.west, box.east);
  std::string names;
  for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
  throw std::runtime_error("the boundary " + std::string(where) + " (the bbox made square) needs the DEM tile" +
                           (missing.size() > 1 ? "s " : " ") + names + ", not given");
}

double HgtMosaic::elevationAt(LatLon p) const {
  // A position on a degree line lies on the edge of two or four tiles, which agree there; the
  // first of them that was given is taken.
  const int lat = static_cast<int>(std::floor(p.lat));
  const int lon = static_cast<int>(std::floor(p.lon));
  // The floor names the tile north and east of a degree line, so the other candidates lie one
  // degree south, west, or both.
  for (const auto& [dLat, dLon] : {std::pair{0, 0}, {-1, 0}, {0, -1}, {-1, -1}}) {
    const HgtTile* tile = tileAt(lat + dLat, lon + dLon);
    // The coverage test matters for the stepped candidates: at 47.3 with no N47 tile given, N46 is
    // found but does not reach that far.
    if (tile && tile->coverage().contains(p)) return tile->elevationAt(p);
  }
  // Outside every tile (checkCovers refuses such boundaries): the nearest edge of any tile.
  return tiles_.front().elevationAt(p);
}

double HgtMosaic::sampleSpacingMetres(const GeoBox& box) const {
  const LatLon centre = box.centre();
  int finest = 0;
  for (const HgtTile& tile : tiles_) {
    // With mixed resolutions the densest tile touching the box decides, so detail is not
    // understated.
    if (tile.coverage().intersects(box)) finest = std::max(finest, tile.size());
  }
  if (finest < 2) finest = tiles_.front().size();
  // A tile of n samples has n - 1 steps across its degree, so 3601 samples give 1/3600 degree.
  const double degrees = 1.0 / (finest - 1);
  return GeoBox{centre.lat, centre.lon, centre.lat + degrees, centre.lon + degrees}.heightMetres();
}

std::size_t HgtMosaic::filledGaps() const {
  std::size_t filled = 0;
  for (const HgtTile& tile : tiles_) filled += tile.filledGaps();
  return filled;
}

}  // namespace skimap::areagen
