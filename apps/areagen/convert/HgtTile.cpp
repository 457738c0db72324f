// Reading, gap filling and sampling of SRTM tiles.
#include "apps/areagen/convert/HgtTile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace skimap::areagen {
namespace {

/// The south-west corner from a standard tile name such as N42E001 or s09w078.
void cornerFromName(const std::filesystem::path& file, int& south, int& west) {
  // regex_match must consume the whole stem, so a name with any extra text such as N42E001_v2 is
  // refused. The digit limits also keep std::stoi from overflowing.
  static const std::regex kName("([NnSs])(\\d{1,2})([EeWw])(\\d{1,3})");
  std::smatch match;
  const std::string stem = file.stem().string();
  if (!std::regex_match(stem, match, kName)) {
    throw std::runtime_error("DEM file name '" + file.filename().string() +
                             "' does not name its tile (expected e.g. N42E001.hgt)");
  }
  // The hemisphere letter gives the sign in either case: s09w078 becomes south -9 and west -78.
  south = std::stoi(match[2]) * (std::toupper(match[1].str()[0]) == 'S' ? -1 : 1);
  west = std::stoi(match[4]) * (std::toupper(match[3].str()[0]) == 'W' ? -1 : 1);
  // The upper limits are 89 and 179 because the corner is the south-west one and the tile extends
  // one degree further.
  if (south < -90 || south > 89 || west < -180 || west > 179) {
    throw std::runtime_error("DEM file name '" + file.filename().string() + "' names no valid tile");
  }
}

// Works back from the file size to the side, or returns 0 if no square fits. 2884802 bytes are
// 1442401 samples, whose root is 1201; two bytes more still round to 1201, but the product no
// longer matches and the result is 0.
int sideOf(std::uintmax_t bytes) {
  const auto side = static_cast<int>(std::lround(std::sqrt(double(bytes) / 2)));
  if (side < 2 || std::uintmax_t(side) * side * 2 != bytes) return 0;
  return side;
}

}  // namespace

HgtTile HgtTile::load(const std::filesystem::path& file) {
  int south = 0;
  int west = 0;
  cornerFromName(file, south, west);
  // The error_code overload reports a missing file here without throwing, so the message can carry
  // the path.
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error) throw std::runtime_error("cannot read DEM file '" + file.string() + "': " + error.message());
  const int side = sideOf(bytes);
  if (side == 0) {
    throw std::runtime_error("DEM file '" + file.string() + "' has " + std::to_string(bytes) +
                             " bytes, not a square grid of 16-bit samples (SRTM: 1201 or 3601 a side)");
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> raw(bytes);
  if (!in || !in.read(raw.data(), std::streamsize(bytes))) {
    throw std::runtime_error("cannot read DEM file '" + file.string() + "'");
  }
  std::vector<std::int16_t> samples(bytes / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The bytes go through an unsigned type because char may be signed, and a sign-extended low
    // byte would overwrite the high one. The bytes FF FE then give 65534, which as a signed 16-bit
    // value is -2.
    const auto hi = static_cast<std::uint8_t>(raw[2 * i]);
    const auto lo = static_cast<std::uint8_t>(raw[2 * i + 1]);
    samples[i] = static_cast<std::int16_t>((hi << 8) | lo);
  }
  return HgtTile(std::move(samples), south, west);
}

// size_ is declared before samples_ in the class and so is initialised first, while the argument
// still holds its data. Swapping the two members would measure a vector already moved from.
HgtTile::HgtTile(std::vector<std::int16_t> samples, int southLat, int westLon)
    : size_(static_cast<int>(std::lround(std::sqrt(double(samples.size()))))),
      south_(southLat),
      west_(westLon),
      samples_(std::move(samples)) {
  if (size_ < 2 || std::size_t(size_) * size_ != samples_.size()) {
    throw std::runtime_error("DEM grid is not square");
  }
  filledGaps_ = fillGaps(samples_, size_);
}

double HgtTile::elevationAt(LatLon p) const {
  // Rows run from north to south, so y is measured down from the north edge. In a 1201-sample tile
  // with corner 46/7, the position 46.75/7.5 becomes x = 600 and y = 300.
  const double last = size_ - 1;
  return bilinearSample(samples_, size_, size_, (p.lon - west_) * last, (south_ + 1 - p.lat) * last);
}

double bilinearSample(std::span<const std::int16_t> samples, int columns, int rows, double x, double y) {
  x = std::clamp(x, 0.0, double(columns - 1));
  y = std::clamp(y, 0.0, double(rows - 1));
  // Stopping at the last but one column keeps c + 1 inside the grid. At x = 1200 of 1201 columns,
  // c is 1199 and fx is 1, which yields the last column exactly. This needs at least two columns
  // and two rows.
  const int c = std::min(static_cast<int>(x), columns - 2);
  const int r = std::min(static_cast<int>(y), rows - 2);
  const double fx = x - c;
  const double fy = y - r;
  const auto at = [&](int row, int col) { return double(samples[std::size_t(row) * columns + col]); };
  const double top = at(r, c) + (at(r, c + 1) - at(r, c)) * fx;
  const double bottom = at(r + 1, c) + (at(r + 1, c + 1) - at(r + 1, c)) * fx;
  return top + (bottom - top) * fy;
}

std::size_t fillGaps(std::span<std::int16_t> samples, int size) { return fillGaps(samples, size, size); }

std::size_t fillGaps(std::span<std::int16_t> samples, int columns, int rows) {
  std::vector<std::uint8_t> known(samples.size());
  std::size_t missing = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    known[i] = samples[i] != HgtTile::kMissing;
    missing += !known[i];
  }
  if (missing == 0) return 0;
  // Without a single known sample there would be no rim to start from, and the gaps would stay in
  // the grid.
  if (missing == samples.size()) throw std::runtime_error("DEM tile holds no valid sample");
  const auto forNeighbours = [columns, rows](std::size_t i, auto&& visit) {
    const int r = int(i / columns);
    const int c = int(i % columns);
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        const int rr = r + dr;
        const int cc = c + dc;
        if ((dr || dc) && rr >= 0 && rr < rows && cc >= 0 && cc < columns) visit(std::size_t(rr) * columns + cc);
      }
    }
  };
  // Rim of the gaps: missing samples next to a known one.
  std::vector<std::size_t> layer;
  // Keeps a sample from entering a ring twice, since several samples of one ring can border the
  // same gap.
  std::vector<std::uint8_t> queued(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (known[i]) continue;
    bool rim = false;
    forNeighbours(i, [&](std::size_t n) { rim = rim || known[n]; });
    if (rim) {
      layer.push_back(i);
      queued[i] = 1;
    }
  }
  // Fill ring by ring; each ring sees only the rings filled before it.
  std::vector<std::int16_t> values;
  while (!layer.empty()) {
    values.clear();
    for (std::size_t i : layer) {
      long sum = 0;
      int count = 0;
      forNeighbours(i, [&](std::size_t n) {
        if (known[n]) {
          sum += samples[n];
          ++count;
        }
      });
      // count is at least 1: each sample of the first ring was chosen for its known neighbour, and
      // each later one borders a sample filled in the ring before. Neighbours of 100, 101 and 103
      // give 101.
      values.push_back(static_cast<std::int16_t>(std::lround(double(sum) / count)));
    }
    std::vector<std::size_t> next;
    // Values are written only after the whole ring is computed, so the result does not depend on
    // the order of samples within a ring.
    for (std::size_t k = 0; k < layer.size(); ++k) {
      samples[layer[k]] = values[k];
      known[layer[k]] = 1;
    }
    // Runs after the ring has been marked known, so only samples still missing are collected for
    // the next ring.
    for (std::size_t i : layer) {
      forNeighbours(i, [&](std::size_t n) {
        if (!known[n] && !queued[n]) {
          queued[n] = 1;
          next.push_back(n);
        }
      });
    }
    layer = std::move(next);
  }
  return missing;
}

}  // namespace skimap::areagen
