// Terrain data: samples and bulk blocks, the triangulated surface, normals, the splat map and
// the version counters.
#include "ServicesFixture.h"

#include "engine/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace engine {
namespace {

using testing::makeTerrain;

TEST(TerrainData, HeightsBySampleAreScaledAndClampedToTheGrid) {
  const auto data = makeTerrain(5, {40, 120, 40}, [](int ix, int iz) { return float(ix * 5 + iz) / 24.0f; });
  EXPECT_FLOAT_EQ(data->normalizedHeight(2, 3), 13.0f / 24.0f);
  EXPECT_FLOAT_EQ(data->height(2, 3), 13.0f / 24.0f * 120.0f);
  EXPECT_FLOAT_EQ(data->height(4, 4), 120.0f);
  // Indices beyond the grid read the nearest edge sample.
  EXPECT_FLOAT_EQ(data->height(-3, 2), data->height(0, 2));
  EXPECT_FLOAT_EQ(data->height(9, 9), data->height(4, 4));
  EXPECT_FLOAT_EQ(data->height(1, 17), data->height(1, 4));
  EXPECT_EQ(data->samplePosition(2, 3), Vec3(20, data->height(2, 3), 30));
}

TEST(TerrainData, BlocksAreWrittenAndReadAtAnOffsetWithXOuter) {
  TerrainData data;
  data.setHeightmapResolution(6);
  const std::vector<float> block{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};  // 2 along x, 3 along z
  data.setHeights(1, 2, 2, 3, block);
  EXPECT_FLOAT_EQ(data.normalizedHeight(1, 2), 0.1f);
  EXPECT_FLOAT_EQ(data.normalizedHeight(1, 4), 0.3f);
  EXPECT_FLOAT_EQ(data.normalizedHeight(2, 2), 0.4f);
  EXPECT_FLOAT_EQ(data.normalizedHeight(2, 4), 0.6f);
  EXPECT_FLOAT_EQ(data.normalizedHeight(1, 1), 0.0f);  // outside the block
  EXPECT_FLOAT_EQ(data.normalizedHeight(3, 2), 0.0f);
  EXPECT_EQ(data.heights(1, 2, 2, 3), block);

  // Values outside [0, 1] are clamped.
  const std::vector<float> wild{-0.5f, 1.5f};
  data.setHeights(0, 0, 1, 2, wild);
  EXPECT_EQ(data.heights(0, 0, 1, 2), (std::vector<float>{0.0f, 1.0f}));
}

TEST(TerrainData, BadInputIsRejectedAndWritesNothing) {
  TerrainData data;
  data.setHeightmapResolution(4);
  const std::vector<float> four(4, 0.5f);
  const std::vector<float> withNaN{0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f};
  EXPECT_THROW(data.setHeights(3, 0, 2, 2, four), std::out_of_range);
  EXPECT_THROW(data.setHeights(-1, 0, 2, 2, four), std::out_of_range);
  EXPECT_THROW(data.setHeights(0, 0, 3, 2, four), std::invalid_argument);
  EXPECT_THROW(data.setHeights(0, 0, 2, 2, withNaN), std::invalid_argument);
  EXPECT_THROW((void)data.heights(0, 2, 1, 3), std::out_of_range);
  EXPECT_THROW(data.setHeightmapResolution(1), std::invalid_argument);
  EXPECT_THROW(data.setSize({10, 0, 10}), std::invalid_argument);
  EXPECT_EQ(data.heights(0, 0, 4, 4), std::vector<float>(16, 0.0f));
  EXPECT_EQ(data.heightmapResolution(), 4);
}

TEST(TerrainData, AWholeHeightmapIsTakenOverClampedOrRejectedWhole) {
  TerrainData data;
  const std::uint64_t before = data.versions().heights;
  // 3 x 3 samples, index ix * 3 + iz; values outside [0, 1] are clamped.
  data.setHeightmap(3, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, -2.0f, 7.0f});
  EXPECT_EQ(data.heightmapResolution(), 3);
  EXPECT_FLOAT_EQ(data.normalizedHeight(0, 2), 0.3f);
  EXPECT_FLOAT_EQ(data.normalizedHeight(1, 0), 0.4f);
  EXPECT_FLOAT_EQ(data.normalizedHeight(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(data.normalizedHeight(2, 2), 1.0f);
  EXPECT_GT(data.versions().heights, before);

  const std::vector<float> taken(data.samples().begin(), data.samples().end());
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(data.setHeightmap(1, {0.5f}), std::invalid_argument);
  EXPECT_THROW(data.setHeightmap(2, std::vector<float>(5, 0.5f)), std::invalid_argument);
  EXPECT_THROW(data.setHeightmap(2, {0.5f, inf, 0.5f, 0.5f}), std::invalid_argument);
  EXPECT_THROW(data.setHeightmap(2, {0.5f, 0.5f, 0.5f, nan}), std::invalid_argument);
  EXPECT_EQ(data.heightmapResolution(), 3);
  EXPECT_EQ(std::vector<float>(data.samples().begin(), data.samples().end()), taken);
}

// One cell with only corner B = (1, 0) raised: the diagonal A-D stays at 0, which tells the
// chosen diagonal apart from the other one (B-C would put 0.5 at the centre).
TEST(TerrainData, InterpolationFollowsTheTrianglesOfTheDiagonalAD) {
  const auto data = makeTerrain(2, {10, 100, 10}, [](int ix, int iz) { return ix == 1 && iz == 0 ? 1.0f : 0.0f; });
  struct Case {
    float x, z, expected;
  };
  const Case cases[] = {
      {5, 5, 0},       // centre, on the diagonal
      {7.5f, 2.5f, 50},  // (A, D, B) half: fx - fz = 0.5
      {10, 0, 100},    // corner B
      {2.5f, 7.5f, 0},   // (A, C, D) half does not see B
      {10, 5, 50},     // edge B-D
      {5, 0, 50},      // edge A-B
      {15, -5, 100},   // outside: clamped onto corner B
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(data->interpolatedHeight(c.x, c.z), c.expected, 1e-4f) << "at " << c.x << ", " << c.z;
  }
}

TEST(TerrainData, LookupsOfBrokenNumbersStayOnTheGrid) {
  // NaN counts as 0; infinities clamp onto the edge like any far position.
  const auto data = makeTerrain(5, {40, 120, 40}, [](int ix, int iz) { return float(ix * 5 + iz) / 24.0f; });
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  EXPECT_FLOAT_EQ(data->interpolatedHeight(kNaN, kNaN), data->height(0, 0));
  EXPECT_FLOAT_EQ(data->interpolatedHeight(kNaN, 40), data->height(0, 4));
  EXPECT_FLOAT_EQ(data->interpolatedHeight(kInf, -kInf), data->height(4, 0));
  EXPECT_FLOAT_EQ(data->interpolatedHeight(1e30f, 1e30f), data->height(4, 4));
  for (const float x : {kNaN, kInf, -kInf}) {
    const Vec3 flat = data->surfaceNormal(x, x), smooth = data->interpolatedNormal(x, 20);
    EXPECT_TRUE(std::isfinite(flat.y) && std::isfinite(smooth.y)) << x;
  }
}

TEST(TerrainData, EmittedTrianglesAreTheInterpolatedSurfaceAndFaceUp) {
  const int r = 9;
  const auto data = makeTerrain(r, {32, 50, 24}, [](int ix, int iz) {
    return 0.5f + 0.5f * std::sin(float(ix) * 1.3f) * std::cos(float(iz) * 0.7f);
  });
  std::vector<std::uint32_t> indices;
  data->appendTriangleIndices(indices);
  ASSERT_EQ(indices.size(), std::size_t(2 * (r - 1) * (r - 1) * 3));
  const auto vertex = [&](std::uint32_t index) { return data->samplePosition(int(index) / r, int(index) % r); };
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    const Vec3 a = vertex(indices[t]), b = vertex(indices[t + 1]), c = vertex(indices[t + 2]);
    EXPECT_GT(glm::cross(b - a, c - a).y, 0) << "triangle " << t / 3 << " faces down";
    // Points inside the triangle lie on the interpolated surface, and the face normal agrees.
    for (const Vec3 weights : {Vec3{1, 1, 1} / 3.0f, Vec3{0.6f, 0.3f, 0.1f}, Vec3{0.1f, 0.2f, 0.7f}}) {
      const Vec3 p = a * weights.x + b * weights.y + c * weights.z;
      ASSERT_NEAR(data->interpolatedHeight(p.x, p.z), p.y, 1e-3f) << "triangle " << t / 3;
    }
    const Vec3 centre = (a + b + c) / 3.0f;
    const Vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    EXPECT_LT(glm::distance(data->surfaceNormal(centre.x, centre.z), normal), 1e-4f);
  }
}

TEST(TerrainData, NormalsOfAnInclinedPlaneAreThePlaneNormal) {
  // Height rises 2 per unit along x and falls 1 per unit along z (spacing 1, height scale 100).
  const auto data = makeTerrain(11, {10, 100, 10}, [](int ix, int iz) { return (40.0f + 2.0f * ix - iz) / 100.0f; });
  const Vec3 expected = glm::normalize(Vec3{-2, 1, 1});
  for (const Vec2 p : {Vec2{3.3f, 4.1f}, Vec2{7.9f, 2.2f}, Vec2{5, 5}}) {
    EXPECT_LT(glm::distance(data->surfaceNormal(p.x, p.y), expected), 1e-4f);
    EXPECT_LT(glm::distance(data->interpolatedNormal(p.x, p.y), expected), 1e-4f);
  }
  EXPECT_LT(glm::distance(data->sampleNormal(0, 10), expected), 1e-4f);  // one-sided at a corner
}

TEST(TerrainData, AlphamapBlocksUseColumnRowLayerOrder) {
  TerrainData data;
  data.setSplatLayers(std::vector<SplatLayer>(3));
  data.setAlphamapResolution(8);
  // 2 columns x 2 rows x 3 layers at column 5, row 1.
  std::vector<float> block(12);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = float(i) / 10.0f;
  data.setAlphamaps(5, 1, 2, 2, block);
  EXPECT_FLOAT_EQ(data.alphamap(5, 1, 0), 0.0f);
  EXPECT_FLOAT_EQ(data.alphamap(5, 1, 2), 0.2f);
  EXPECT_FLOAT_EQ(data.alphamap(5, 2, 0), 0.3f);  // next row of the same column
  EXPECT_FLOAT_EQ(data.alphamap(6, 1, 1), 0.7f);  // next column
  EXPECT_FLOAT_EQ(data.alphamap(6, 2, 2), 1.1f);
  EXPECT_FLOAT_EQ(data.alphamap(4, 1, 0), 0.0f);
  EXPECT_EQ(data.alphamaps(5, 1, 2, 2), block);
  // The whole array is laid out the same way.
  EXPECT_FLOAT_EQ(data.alphamapWeights()[(std::size_t(6) * 8 + 2) * 3 + 2], 1.1f);

  EXPECT_THROW(data.setAlphamaps(7, 0, 2, 1, std::vector<float>(6)), std::out_of_range);
  EXPECT_THROW(data.setAlphamaps(0, 0, 1, 1, std::vector<float>(4)), std::invalid_argument);
  EXPECT_THROW((void)data.alphamap(0, 0, 3), std::out_of_range);

  // The same number of layers keeps the weights; another number or resolution clears them.
  data.setSplatLayers(std::vector<SplatLayer>(3));
  EXPECT_FLOAT_EQ(data.alphamap(6, 2, 2), 1.1f);
  data.setSplatLayers(std::vector<SplatLayer>(4));
  EXPECT_EQ(data.alphamapWeights().size(), std::size_t(8 * 8 * 4));
  EXPECT_FLOAT_EQ(data.alphamap(6, 2, 2), 0.0f);
}

// A block held by a reader on another thread stays as it was whatever the edits; the data
// shows each edit at once.
TEST(TerrainData, AHeldBlockOfWeightsStaysAsItWasThroughEveryEdit) {
  TerrainData data;
  data.setSplatLayers(std::vector<SplatLayer>(2));
  data.setAlphamapResolution(4);
  data.setAlphamaps(0, 0, 4, 4, std::vector<float>(32, 0.25f));
  const std::shared_ptr<const std::vector<float>> held = data.sharedAlphamapWeights();
  const std::vector<float> asHeld = *held;
  ASSERT_EQ(asHeld, std::vector<float>(32, 0.25f));

  data.setAlphamaps(1, 2, 1, 1, std::vector<float>{0.5f, 0.75f});  // a block
  EXPECT_FLOAT_EQ(data.alphamap(1, 2, 1), 0.75f);
  EXPECT_FLOAT_EQ(data.alphamap(1, 1, 1), 0.25f);
  data.setAlphamaps(0, 0, 4, 4, std::vector<float>(32, 1.0f));  // the whole alphamap
  EXPECT_FLOAT_EQ(data.alphamap(3, 3, 0), 1.0f);
  data.setSplatLayers(std::vector<SplatLayer>(3));  // another count clears
  EXPECT_FLOAT_EQ(data.alphamap(3, 3, 0), 0.0f);
  data.setAlphamapResolution(2);
  EXPECT_EQ(data.alphamapWeights().size(), std::size_t(2 * 2 * 3));
  EXPECT_EQ(*held, asHeld);
  EXPECT_EQ(data.sharedAlphamapWeights()->size(), data.alphamapWeights().size());
}

TEST(TerrainData, EachEditBumpsOnlyItsOwnVersion) {
  TerrainData data;
  data.setSplatLayers(std::vector<SplatLayer>(2));
  TerrainVersions before = data.versions();
  data.setHeights(0, 0, 1, 1, std::vector<float>{0.5f});
  EXPECT_EQ(data.versions().heights, before.heights + 1);
  EXPECT_EQ(data.versions().alphamap, before.alphamap);
  EXPECT_EQ(data.versions().layers, before.layers);

  before = data.versions();
  data.setAlphamaps(0, 0, 1, 1, std::vector<float>{0.5f, 0.5f});
  EXPECT_EQ(data.versions(), (TerrainVersions{before.heights, before.alphamap + 1, before.layers}));

  before = data.versions();
  data.setSplatLayers(std::vector<SplatLayer>(2));
  EXPECT_EQ(data.versions(), (TerrainVersions{before.heights, before.alphamap, before.layers + 1}));

  before = data.versions();
  data.setSize({100, 10, 100});
  EXPECT_EQ(data.versions().heights, before.heights + 1);
}

}  // namespace
}  // namespace engine
