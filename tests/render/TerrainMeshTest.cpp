// The terrain's drawn triangles: the exact level is the heightmap's own triangulation (what ray
// casts hit), coarser levels report their true error, skirts face outward, the level chosen
// for a distance keeps the error under the tolerance, and the drop at the terrain's last sample
// stays one cell wide at every level.
#include "engine/gl/TerrainMesh.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace engine::gl {
namespace {

/// A 17 x 17 terrain of 32 x 10 x 32 units with the given normalised heights.
TerrainData terrain(const std::function<float(int, int)>& height) {
  TerrainData data;
  data.setHeightmapResolution(17);
  data.setSize({32, 10, 32});
  std::vector<float> values(17 * 17);
  for (int ix = 0; ix < 17; ++ix)
    for (int iz = 0; iz < 17; ++iz) values[std::size_t(ix) * 17 + iz] = height(ix, iz);
  data.setHeights(0, 0, 17, 17, values);
  return data;
}

using Triangle = std::tuple<float, float, float, float, float, float, float, float, float>;

Triangle key(const Vec3& a, const Vec3& b, const Vec3& c) {
  return {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
}

TEST(TerrainMeshTest, ExactLevelDrawsTheTrianglesRayCastsHit) {
  const TerrainData data = terrain([](int ix, int iz) { return float((ix * 7 + iz * 3) % 5) / 4.0f; });
  const TerrainMesh mesh = TerrainMesh::build(data, 8);
  ASSERT_EQ(mesh.chunks.size(), 4u);

  std::vector<std::uint32_t> reference;
  data.appendTriangleIndices(reference);
  std::set<Triangle> expected;
  for (std::size_t i = 0; i < reference.size(); i += 3) {
    expected.insert(key(data.samplePosition(int(reference[i]) / 17, int(reference[i]) % 17),
                        data.samplePosition(int(reference[i + 1]) / 17, int(reference[i + 1]) % 17),
                        data.samplePosition(int(reference[i + 2]) / 17, int(reference[i + 2]) % 17)));
  }
  std::set<Triangle> drawn;
  for (const auto& chunk : mesh.chunks) {
    const auto& level = chunk.levels.front();
    EXPECT_EQ(level.error, 0.0f);
    for (int i = 0; i < level.indexCount; i += 3) {
      const auto& v = mesh.vertices;
      const std::size_t at = level.firstIndex + std::size_t(i);
      const Vec3 a = v[mesh.indices[at]].position, b = v[mesh.indices[at + 1]].position,
                 c = v[mesh.indices[at + 2]].position;
      const bool skirt = a.y < 0 || b.y < 0 || c.y < 0;  // skirts hang below the base
      if (!skirt) drawn.insert(key(a, b, c));
    }
  }
  EXPECT_EQ(drawn, expected);  // same triangles, same corner order (winding)
}

TEST(TerrainMeshTest, CoarseLevelsReportTheHeightTheyLeaveOut) {
  // One spike of full height on an odd sample: every coarser level misses it entirely.
  const TerrainData data = terrain([](int ix, int iz) { return ix == 5 && iz == 3 ? 1.0f : 0.0f; });
  const TerrainMesh mesh = TerrainMesh::build(data, 8, 4);
  const auto& chunk = mesh.chunks.front();
  ASSERT_EQ(chunk.levels.size(), 4u);  // steps 1, 2, 4, 8 all divide 8 cells
  for (std::size_t level = 1; level < chunk.levels.size(); ++level) EXPECT_FLOAT_EQ(chunk.levels[level].error, 10);
  for (std::size_t i = 1; i < mesh.chunks.size(); ++i) EXPECT_FLOAT_EQ(mesh.chunks[i].levels[1].error, 0);
  EXPECT_GE(mesh.skirtDepth, 20);  // deep enough for the crack between a coarse and an exact neighbour

  // Far enough away the coarse levels pass; near, only the exact one does.
  EXPECT_EQ(TerrainMesh::levelFor(chunk, 100, 0.002f), 0);
  EXPECT_EQ(TerrainMesh::levelFor(chunk, 10 / 0.002f, 0.002f), 3);
  EXPECT_EQ(TerrainMesh::levelFor(mesh.chunks[1], 1, 0.002f), 3);  // a flat chunk is coarse at once
}

TEST(TerrainMeshTest, SkirtsFaceOutOfTheirChunk) {
  const TerrainData data = terrain([](int ix, int iz) { return float(ix + iz) / 32.0f; });
  const TerrainMesh mesh = TerrainMesh::build(data, 16, 2);
  const auto& chunk = mesh.chunks.front();
  const Vec3 centre = chunk.bounds.center;
  int skirts = 0;
  for (const auto& level : chunk.levels) {
    for (int i = 0; i < level.indexCount; i += 3) {
      const std::size_t at = level.firstIndex + std::size_t(i);
      const Vec3 a = mesh.vertices[mesh.indices[at]].position, b = mesh.vertices[mesh.indices[at + 1]].position,
                 c = mesh.vertices[mesh.indices[at + 2]].position;
      const Vec3 normal = glm::cross(b - a, c - a);
      if (std::abs(normal.y) > 1e-6f * glm::length(normal)) continue;  // not a vertical skirt
      ++skirts;
      const Vec3 middle = (a + b + c) / 3.0f;
      EXPECT_GT(glm::dot(normal, Vec3{middle.x - centre.x, 0, middle.z - centre.z}), 0);
    }
  }
  // Two triangles per edge segment, four edges, both levels; the coarse level keeps the
  // terrain's last sample but one as well, so its edges have 9 segments.
  EXPECT_EQ(skirts, 2 * 4 * 16 + 2 * 4 * 9);
}

TEST(TerrainMeshTest, ADropAtTheTerrainsLastSampleStaysOneCellWideAtEveryLevel) {
  // A plane whose last row and column lie at height 0, as the map's heightmaps do.
  const TerrainData data = terrain([](int ix, int iz) { return ix == 16 || iz == 16 ? 0.0f : float(ix + iz) / 32.0f; });
  const TerrainMesh mesh = TerrainMesh::build(data, 8, 4);
  ASSERT_EQ(mesh.chunks.size(), 4u);
  for (const auto& chunk : mesh.chunks) {
    ASSERT_EQ(chunk.levels.size(), 4u);
    // Every level follows the plane and the drop exactly, so none leaves any height out.
    for (const auto& level : chunk.levels) EXPECT_FLOAT_EQ(level.error, 0);
  }
  // The far corner chunk's coarsest level still has the vertices one cell before the drop.
  const auto& corner = mesh.chunks.back().levels.back();
  bool keepsTheSampleBeforeTheDrop = false;
  for (int i = 0; i < corner.indexCount; ++i) {
    const Vec3 p = mesh.vertices[mesh.indices[corner.firstIndex + std::size_t(i)]].position;
    keepsTheSampleBeforeTheDrop = keepsTheSampleBeforeTheDrop || (p.x == 30 && p.z == 30 && p.y > 0);
  }
  EXPECT_TRUE(keepsTheSampleBeforeTheDrop);
}

}  // namespace
}  // namespace engine::gl
