// Terrain painting: the base cover read from the elevation grid's marks, slope outlines filled
// by scan lines (half-open columns, widened spans, the dropped span at the last row), the
// softened staircase edge and the final slope weights.
#include "ContentFixture.h"

#include <array>
#include <set>
#include <utility>

namespace skimap::testing {
namespace {

using Job = UpdateSlopesAndLiftsJob;
using Cell = std::pair<int, int>;  // (column, row)

constexpr int kCells = 64;        // splat cells per side
constexpr int kHeightMap = 65;    // heightmap samples per side

std::array<float, 4> weights(const SplatmapData& data, int column, int row) {
  return {data.at(column, row, 0), data.at(column, row, 1), data.at(column, row, 2), data.at(column, row, 3)};
}

std::set<Cell> cellsWith(const SnowStrength& s, float value) {
  std::set<Cell> cells;
  for (int c = 0; c < s.columns; ++c)
    for (int r = 0; r < s.rows; ++r)
      if (s.at(c, r) == value) cells.insert({c, r});
  return cells;
}

std::set<Cell> rectangle(int firstColumn, int lastColumn, int firstRow, int lastRow) {
  std::set<Cell> cells;
  for (int c = firstColumn; c <= lastColumn; ++c)
    for (int r = firstRow; r <= lastRow; ++r) cells.insert({c, r});
  return cells;
}

class TerrainPainting : public ContentTest {};

TEST_F(TerrainPainting, BaseCoverFollowsTheWaterAndForestMarks) {
  struct Case {
    std::int32_t sample;
    std::array<float, 4> expected;
  };
  const Case cases[] = {
      {1500, {0, 1, 0, 0}},                        // open ground
      {20000, {0, 1, 0, 0}},                       // the last open value
      {20500, {0, 0, 1, 0}},                       // water
      {100000, {0, 1, 0, 0}},                      // not water, not forest
      {150000, {0, 1, 0, 0}},                      // density 0.5 is too thin
      {160000, {0.6f / 0.632f, 0.032f / 0.632f, 0, 0}},  // density 0.6
      {185000, {0.8f / 0.816f, 0.016f / 0.816f, 0, 0}},  // density 0.8: about (0.980, 0.020)
      {201150, {1, 0, 0, 0}},                      // density 1
  };
  const int n = static_cast<int>(std::size(cases));
  std::vector<std::int32_t> metres(static_cast<std::size_t>(n) * n, 1000);
  for (int c = 0; c < n; ++c) metres[static_cast<std::size_t>(3 * n + c)] = cases[c].sample;  // row 3
  job.splatmapData = SplatmapData(n, n, 4);
  job.paintBaseCover(ElevationDataRo{n, n, metres});
  for (int c = 0; c < n; ++c) {
    const auto got = weights(job.splatmapData, c, 3);
    for (int layer = 0; layer < 4; ++layer) EXPECT_NEAR(got[layer], cases[c].expected[layer], 1e-5f) << cases[c].sample;
  }
  EXPECT_EQ(weights(job.splatmapData, 0, 0), (std::array<float, 4>{0, 1, 0, 0}));
}

TEST_F(TerrainPainting, ACoarserSplatMapSamplesTheGridByTruncatedScaling) {
  // A 4 x 4 grid whose column 2 of row 1 is water, painted into 2 x 2 cells: cell (1, 0)
  // reads grid column 2, row 0; cell (1, 1) reads column 2, row 2.
  std::vector<std::int32_t> metres(16, 1000);
  metres[1 * 4 + 2] = 30000;
  metres[2 * 4 + 2] = 30000;
  job.splatmapData = SplatmapData(2, 2, 4);
  job.paintBaseCover(ElevationDataRo{4, 4, metres});
  EXPECT_EQ(weights(job.splatmapData, 1, 0)[2], 0);
  EXPECT_EQ(weights(job.splatmapData, 1, 1)[2], 1);
}

TEST_F(TerrainPainting, ARectangleMarksItsColumnsHalfOpenAndItsRowsWidened) {
  // Corners at rows 30 and 40, columns 10 and 20, given as geographic points.
  job.terrainHeightMapWidth = kHeightMap;
  job.terrainHeightMapHeight = kHeightMap;
  auto corner = [&](int row, int column) {
    const LatLonRo point(1 - (row + 0.5f) / kHeightMap, (column + 0.5f) / kHeightMap);
    const auto cell = job.ToMapPointInt(point.lat, point.lon);
    EXPECT_EQ(cell.x, row);
    EXPECT_EQ(cell.z, column);
    return point;
  };
  const LatLonRo outline[] = {corner(30, 10), corner(30, 20), corner(40, 20), corner(40, 10)};

  SnowStrength strength(kCells, kCells);
  job.PaintSlopeFromPolygon(std::span(outline).first(2), strength);  // too few corners
  EXPECT_EQ(cellsWith(strength, 1), std::set<Cell>{});
  job.PaintSlopeFromPolygon(outline, strength);
  EXPECT_EQ(cellsWith(strength, 1), rectangle(10, 19, 29, 41));

  SplatmapData data(kCells, kCells, 4);
  Job::applySnowStrength(strength, data);
  EXPECT_EQ(weights(data, 10, 29), (std::array<float, 4>{0, 0.97f, 0, 0}));
  EXPECT_EQ(weights(data, 19, 41), (std::array<float, 4>{0, 0.97f, 0, 0}));
  EXPECT_EQ(weights(data, 20, 35), (std::array<float, 4>{0, 0, 0, 0}));  // left to the base cover
}

TEST_F(TerrainPainting, AConcaveOutlineFillsEachPairOfCrossings) {
  // A U open to the north: columns 10-13 and 17-20 reach up to row 10, the bottom bar spans
  // rows 20-25 across all of them.
  const Job::MapPointInt outline[] = {{10, 10}, {10, 14}, {20, 14}, {20, 17}, {10, 17},
                                      {10, 21}, {25, 21}, {25, 10}};
  SnowStrength strength(kCells, kCells);
  Job::markOutlineCells(outline, strength);
  std::set<Cell> expected = rectangle(10, 13, 9, 26);
  expected.merge(rectangle(17, 20, 9, 26));
  expected.merge(rectangle(14, 16, 19, 26));
  EXPECT_EQ(cellsWith(strength, 1), expected);
}

TEST_F(TerrainPainting, SpansLeavingTheGridOrReachingItsLastRowAreDropped) {
  struct Case {
    std::vector<Job::MapPointInt> outline;
    std::set<Cell> painted;
  };
  const Case cases[] = {
      // The widened span ends on the last row (63): painted.
      {{{40, 5}, {40, 8}, {62, 8}, {62, 5}}, rectangle(5, 7, 39, 63)},
      // A crossing on the last row widens past it: the whole span is dropped.
      {{{40, 5}, {40, 8}, {63, 8}, {63, 5}}, {}},
      // Starting north of the grid: dropped; a span starting on row 0 is not widened.
      {{{-3, 5}, {-3, 8}, {10, 8}, {10, 5}}, {}},
      {{{0, 5}, {0, 8}, {10, 8}, {10, 5}}, rectangle(5, 7, 0, 11)},
      // Columns west and east of the grid are skipped, the ones inside kept.
      {{{10, -2}, {10, 2}, {20, 2}, {20, -2}}, rectangle(0, 1, 9, 21)},
      {{{10, 62}, {10, 70}, {20, 70}, {20, 62}}, rectangle(62, 63, 9, 21)},
      // Far outside: nothing, and no scan over billions of columns.
      {{{10, -2000000000}, {10, 2000000000}, {20, 2000000000}, {20, -2000000000}}, rectangle(0, 63, 9, 21)},
  };
  for (const Case& c : cases) {
    SnowStrength strength(kCells, kCells);
    Job::markOutlineCells(c.outline, strength);
    EXPECT_EQ(cellsWith(strength, 1), c.painted) << c.outline[0].x << "," << c.outline[0].z;
  }
}

TEST_F(TerrainPainting, AStaircaseGetsHalfCellsInItsInsideCornersPaintedAsForestEdge) {
  // A band falling one row per column: column 10 + k covers rows 9 + k to 21 + k.
  const Job::MapPointInt outline[] = {{10, 10}, {20, 20}, {30, 20}, {20, 10}};
  SnowStrength strength(kCells, kCells);
  Job::markOutlineCells(outline, strength);
  EXPECT_EQ(cellsWith(strength, 0.5f), std::set<Cell>{});
  Job::antiAliasSnow(strength, kHeightMap, 0.8f, 0.5f, 0.5f);

  // Above each step of the top edge, and below each step of the bottom edge.
  std::set<Cell> corners;
  for (int c = 11; c <= 19; ++c) corners.insert({c, c - 2});
  for (int c = 10; c <= 18; ++c) corners.insert({c, c + 12});
  EXPECT_EQ(cellsWith(strength, 0.5f), corners);

  SplatmapData data(kCells, kCells, 4);
  Job::applySnowStrength(strength, data);
  EXPECT_EQ(weights(data, 11, 9), (std::array<float, 4>{0.48f, 0.49f, 0, 0}));
  EXPECT_EQ(weights(data, 10, 22), (std::array<float, 4>{0.48f, 0.49f, 0, 0}));
  EXPECT_EQ(weights(data, 11, 10), (std::array<float, 4>{0, 0.97f, 0, 0}));
}

TEST_F(TerrainPainting, SofteningFillsAnAntiDiagonalStepAndStaysInsideTheGrid) {
  // Two cells touching at a corner, rising to the east: (20, 21) and (21, 20).
  SnowStrength strength(kCells, kCells);
  strength.at(20, 21) = 1;
  strength.at(21, 20) = 1;
  // Cells on the grid's last row and column must not make the pass read past the grid.
  strength.at(kCells - 1, kCells - 1) = 1;
  Job::antiAliasSnow(strength, kHeightMap, 0.8f, 0.5f, 0.5f);
  EXPECT_EQ(cellsWith(strength, 0.5f), (std::set<Cell>{{20, 20}, {21, 21}}));

  SnowStrength small(8, 8);
  Job::antiAliasSnow(small, kHeightMap, 0.8f, 0.5f, 0.5f);  // a heightmap larger than the grid
  EXPECT_EQ(cellsWith(small, 0.5f), std::set<Cell>{});
}

}  // namespace
}  // namespace skimap::testing
