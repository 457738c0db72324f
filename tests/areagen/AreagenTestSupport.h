// Helpers of the area tool's tests: decoding what the tool wrote with the engine's own Base64
// and gzip decoders, temporary folders, test DEM tiles and runs of the command line.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/areagen/convert/CommandLine.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

namespace skimap::areagen::test {

/// The text inside a Base64 + gzip field.
inline std::string decodeField(const std::string& base64) {
  const std::vector<std::uint8_t> bytes = engine::gunzip(engine::base64Decode(base64));
  return {bytes.begin(), bytes.end()};
}

/// The latitude,longitude pairs of a point list field.
inline std::vector<std::pair<double, double>> decodePoints(const std::string& base64) {
  std::vector<double> values;
  std::stringstream text(decodeField(base64));
  for (std::string field; std::getline(text, field, ',');) values.push_back(std::stod(field));
  EXPECT_EQ(values.size() % 2, 0u);
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) points.emplace_back(values[i], values[i + 1]);
  return points;
}

/// The decoded elevation payload of an area JSON.
struct DecodedGrid {
  int width = 0;
  int height = 0;
  std::vector<std::int64_t> values;
  /// Coded value of sample (row, col).
  std::int64_t at(int row, int col) const { return values[std::size_t(row) * width + col]; }
};

inline DecodedGrid decodeGrid(const nlohmann::json& area) {
  const nlohmann::json payload = nlohmann::json::parse(decodeField(area.at("elevation").get<std::string>()));
  return {payload.at("width").get<int>(), payload.at("height").get<int>(),
          payload.at("metres").get<std::vector<std::int64_t>>()};
}

/// A fresh folder removed with its contents at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("areagen-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  /// The folder.
  const std::filesystem::path& path() const { return path_; }
  /// A path inside the folder.
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  /// Names of the entries of a folder inside (or of the folder itself), sorted.
  std::vector<std::string> entries(const std::string& sub = "") const {
    std::vector<std::string> names;
    const std::filesystem::path dir = sub.empty() ? path_ : path_ / sub;
    if (!std::filesystem::exists(dir)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

/// Writes a .hgt tile of size x size samples; value(row, col) gives the metres of each.
inline void writeHgt(const std::filesystem::path& file, int size, const std::function<int(int, int)>& value) {
  std::ofstream out(file, std::ios::binary);
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value(r, c)));
      const char bytes[2] = {static_cast<char>(v >> 8), static_cast<char>(v & 0xff)};
      out.write(bytes, 2);
    }
  }
}

/// The planar test terrain of tile N46E007: 1000 m at 46 N, 7 E, rising 20 m per 0.001 deg
/// northwards and 2 m per 0.001 deg eastwards, so bilinear sampling reproduces it exactly.
inline double testTerrain(double lat, double lon) { return 1000 + 20000 * (lat - 46) + 2000 * (lon - 7); }

/// Samples per side of the test tile.
inline constexpr int kTestTileSize = 121;

/// Writes the test tile N46E007.hgt into a folder, with the given samples missing.
inline std::filesystem::path writeTestTile(const std::filesystem::path& folder,
                                           const std::vector<std::pair<int, int>>& missing = {}) {
  const std::filesystem::path file = folder / "N46E007.hgt";
  writeHgt(file, kTestTileSize, [&](int r, int c) {
    for (const auto& [mr, mc] : missing) {
      if (mr == r && mc == c) return -32768;
    }
    const double step = 1.0 / (kTestTileSize - 1);
    return static_cast<int>(std::lround(testTerrain(47 - r * step, 7 + c * step)));
  });
  return file;
}

/// The repository's copy of a test file.
inline std::filesystem::path sourceFile(const std::string& relative) {
  return std::filesystem::path(SKIMAP_SOURCE_DIR) / relative;
}

/// Outcome of one run of the command line.
struct Run {
  int status = 0;
  std::string out;
  std::string err;
};

/// Runs the tool in this process.
inline Run runTool(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = runCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

/// Reads a whole file.
inline std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Reads a JSON file.
inline nlohmann::json readJson(const std::filesystem::path& file) { return nlohmann::json::parse(readText(file)); }

}  // namespace skimap::areagen::test
