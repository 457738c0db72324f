// Reading SRTM tiles made by the tests: size, corner, sampling, gap filling and bad files.
#include <gtest/gtest.h>

#include "AreagenTestSupport.h"
#include "apps/areagen/convert/HgtTile.h"

namespace skimap::areagen {
namespace {

using test::TempDir;

TEST(HgtTile, SamplesBilinearlyFromTheNorthWestCorner) {
  TempDir dir;
  const HgtTile tile = HgtTile::load(test::writeTestTile(dir.path()));
  EXPECT_EQ(tile.size(), test::kTestTileSize);
  const GeoBox coverage = tile.coverage();
  EXPECT_EQ(coverage.south, 46);
  EXPECT_EQ(coverage.west, 7);
  EXPECT_EQ(coverage.north, 47);
  EXPECT_EQ(coverage.east, 8);
  for (const LatLon p : {LatLon{46, 7}, LatLon{47, 8}, LatLon{46.0123, 7.0456}, LatLon{46.5, 7.99}}) {
    EXPECT_NEAR(tile.elevationAt(p), test::testTerrain(p.lat, p.lon), 0.51) << p.lat << " " << p.lon;
  }
  EXPECT_EQ(tile.filledGaps(), 0u);
}

TEST(HgtTile, ReadsSouthernAndWesternTileNames) {
  TempDir dir;
  test::writeHgt(dir / "s09w078.hgt", 3, [](int r, int c) { return r * 3 + c; });
  const HgtTile tile = HgtTile::load(dir / "s09w078.hgt");
  EXPECT_EQ(tile.coverage().south, -9);
  EXPECT_EQ(tile.coverage().west, -78);
  EXPECT_EQ(tile.elevationAt({-8, -78}), 0);  // first sample: north-west
  EXPECT_EQ(tile.elevationAt({-9, -77}), 8);  // last sample: south-east
  EXPECT_EQ(tile.elevationAt({-8.5, -77.5}), 4);
}

TEST(HgtTile, FillsGapsFromTheirRimInwards) {
  std::vector<std::int16_t> samples(25, 100);
  for (int i : {6, 7, 8, 11, 12, 13, 16, 17, 18}) samples[i] = HgtTile::kMissing;  // a 3 x 3 hole
  samples[0] = 500;
  EXPECT_EQ(fillGaps(samples, 5), 9u);
  for (std::int16_t v : samples) EXPECT_NE(v, HgtTile::kMissing);
  EXPECT_EQ(samples[6], 180);   // the mean of its five known neighbours, one of them 500
  EXPECT_EQ(samples[7], 100);   // a ring does not see its own members: 6 is not yet known
  EXPECT_EQ(samples[12], 110);  // the centre sees the filled rim: (180 + 7 x 100) / 8
}

TEST(HgtTile, FillsAGapAtTheEdgeOfARealSizedTile) {
  TempDir dir;
  const HgtTile tile = HgtTile::load(test::writeTestTile(dir.path(), {{0, 0}, {0, 1}, {1, 0}, {60, 60}}));
  EXPECT_EQ(tile.filledGaps(), 4u);
  // The terrain rises 167 m per row here; a filled corner lies within its neighbours' range.
  EXPECT_NEAR(tile.elevationAt({47, 7}), test::testTerrain(47, 7), 250);
  EXPECT_NEAR(tile.elevationAt({46.5, 7.5}), test::testTerrain(46.5, 7.5), 1);
}

TEST(HgtTile, RejectsBadFiles) {
  TempDir dir;
  std::ofstream(dir / "N46E007.hgt", std::ios::binary) << "odd";  // 3 bytes: no square grid
  test::writeHgt(dir / "elevation.hgt", 3, [](int, int) { return 1; });
  test::writeHgt(dir / "N47E008.hgt", 3, [](int, int) { return -32768; });
  const std::pair<std::string, std::string> cases[] = {
      {"N46E007.hgt", "not a square grid"},
      {"elevation.hgt", "does not name its tile"},
      {"N47E008.hgt", "no valid sample"},
      {"N10E010.hgt", "cannot read DEM file"},
  };
  for (const auto& [name, message] : cases) {
    try {
      HgtTile::load(dir / name);
      ADD_FAILURE() << name << " was accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace skimap::areagen
