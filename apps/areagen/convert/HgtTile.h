// An SRTM elevation tile (.hgt): one degree square of big-endian signed 16-bit metres.
//
// A tile named like N42E001.hgt covers 42..43 N and 1..2 E. Its samples form a square grid,
// rows from north to south, the first and last row and column lying on the tile's edges; SRTM
// ships 1201 (3 arc seconds) and 3601 (1 arc second) samples a side, and any square grid of at
// least 2 samples a side is read. The value -32768 marks a missing sample (a radar shadow);
// such gaps are filled when the tile is loaded, nearest first, each with the mean of its
// already-known neighbours, so that a gap is bridged smoothly from its rim inwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "apps/areagen/convert/Geo.h"

namespace skimap::areagen {

/// A loaded, gap-free elevation tile.
class HgtTile {
 public:
  /// The marker of a missing sample.
  static constexpr std::int16_t kMissing = -32768;

  /// Reads and checks a tile file; throws std::runtime_error with a readable reason.
  static HgtTile load(const std::filesystem::path& file);

  /// A tile from samples in file order (rows north to south) with its south-west corner.
  HgtTile(std::vector<std::int16_t> samples, int southLat, int westLon);

  /// The degree square that the tile covers.
  GeoBox coverage() const { return {double(south_), double(west_), double(south_ + 1), double(west_ + 1)}; }
  /// Samples per side.
  int size() const { return size_; }
  /// Number of samples that were missing and have been filled.
  std::size_t filledGaps() const { return filledGaps_; }
  /// Elevation in metres at a position, bilinear between the four surrounding samples;
  /// positions off the tile take the nearest edge.
  double elevationAt(LatLon p) const;

 private:
  int size_ = 0;
  int south_ = 0;
  int west_ = 0;
  std::vector<std::int16_t> samples_;
  std::size_t filledGaps_ = 0;
};

/// The value at (x, y) of a grid of `columns` x `rows` samples stored row by row, x along the
/// columns and y along the rows in sample steps, bilinear between the four surrounding samples;
/// positions off the grid take the nearest edge.
double bilinearSample(std::span<const std::int16_t> samples, int columns, int rows, double x, double y);

/// Fills missing samples of a square grid in place and returns how many there were; throws
/// std::runtime_error when the grid holds no sample at all.
std::size_t fillGaps(std::span<std::int16_t> samples, int size);
/// The same for a grid of `columns` x `rows` samples, row by row.
std::size_t fillGaps(std::span<std::int16_t> samples, int columns, int rows);

}  // namespace skimap::areagen
