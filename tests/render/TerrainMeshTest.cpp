// The terrain's drawn triangles: the exact level is the heightmap's own triangulation (what ray
// casts hit), coarser levels report their true error, skirts face outward, the level chosen
// for a distance keeps the error under the tolerance, and the drop at the terrain's last sample
// stays one cell wide at every level; every level lies on or above the chunks' floors, and the
// chunks drawn without the skirts between same-level neighbours still close at the border.
#include "engine/gl/ChunkIndexBuffer.h"
#include "engine/gl/TerrainMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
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


// Height of a level's surface triangle (a, b, c) at (x, z), when (x, z) lies in it.
std::optional<float> heightIn(const Vec3& a, const Vec3& b, const Vec3& c, float x, float z) {
  const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
  if (std::abs(d) < 1e-9f) return std::nullopt;
  const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
  const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
  const float w = 1 - u - v;
  if (u < -1e-5f || v < -1e-5f || w < -1e-5f) return std::nullopt;
  return u * a.y + v * b.y + w * c.y;
}

// Height of a floor at (x, z) inside its rectangle: its corners go round it from (min x, min z),
// and it is planar, so bilinear interpolation is its plane.
float floorHeight(const TerrainMesh::Floor& floor, float x, float z) {
  const auto& k = floor.corners;
  const float fx = (x - k[0].x) / (k[1].x - k[0].x), fz = (z - k[0].z) / (k[3].z - k[0].z);
  return (k[0].y * (1 - fx) + k[1].y * fx) * (1 - fz) + (k[3].y * (1 - fx) + k[2].y * fx) * fz;
}

TEST(TerrainMeshTest, EveryLevelOfEveryChunkLiesOnOrAboveEveryFloor) {
  // Rough ground: the floors must come down under every dip that any level keeps.
  const TerrainData data = terrain([](int ix, int iz) {
    return 0.5f + 0.3f * std::sin(float(ix) * 0.9f) * std::cos(float(iz) * 0.7f) + float((ix * 13 + iz * 7) % 5) * 0.04f;
  });
  const TerrainMesh mesh = TerrainMesh::build(data, 8, 4);
  int checked = 0;
  for (const auto& owner : mesh.chunks) {
    for (const TerrainMesh::Floor& floor : owner.floors) {
      const float x0 = floor.corners[0].x, x1 = floor.corners[2].x, z0 = floor.corners[0].z, z1 = floor.corners[2].z;
      // Points over the floor: a grid finer than the cells, corners and edges included.
      for (int i = 0; i <= 12; ++i) {
        for (int k = 0; k <= 12; ++k) {
          const float x = x0 + (x1 - x0) * float(i) / 12, z = z0 + (z1 - z0) * float(k) / 12;
          // Every chunk may be drawn at any of its levels.
          for (const auto& chunk : mesh.chunks) {
            for (const auto& level : chunk.levels) {
              for (int t = 0; t < level.surfaceIndexCount; t += 3) {
                const auto& v = mesh.vertices;
                const std::size_t at = level.firstIndex + std::size_t(t);
                const auto h = heightIn(v[mesh.indices[at]].position, v[mesh.indices[at + 1]].position,
                                        v[mesh.indices[at + 2]].position, x, z);
                if (!h) continue;
                ++checked;
                ASSERT_GE(*h, floorHeight(floor, x, z) - 1e-4f) << "at " << x << ", " << z;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 5000);
}

TEST(TerrainMeshTest, ChunksWithoutTheirInnerSkirtsDrawTheSurfaceAndSkirtsOnlyAtTheBorder) {
  const TerrainData data = terrain([](int ix, int iz) { return float((ix * 7 + iz * 3) % 5) / 4.0f; });
  const TerrainMesh mesh = TerrainMesh::build(data, 8, 2);
  ASSERT_EQ(mesh.chunks.size(), 4u);
  // Every chunk at the exact level, skirts only where there is no neighbour.
  std::vector<std::uint32_t> drawn;
  for (const auto& chunk : mesh.chunks) {
    std::uint8_t skirts = 0;
    for (std::size_t side = 0; side < 4; ++side)
      if (chunk.neighbours[side] < 0) skirts = std::uint8_t(skirts | (1u << side));
    appendChunkIndices(chunk.levels.front(), skirts, mesh.indices, drawn);
  }
  std::vector<std::uint32_t> reference;
  data.appendTriangleIndices(reference);
  std::set<Triangle> expected, surface;
  for (std::size_t i = 0; i < reference.size(); i += 3) {
    expected.insert(key(data.samplePosition(int(reference[i]) / 17, int(reference[i]) % 17),
                        data.samplePosition(int(reference[i + 1]) / 17, int(reference[i + 1]) % 17),
                        data.samplePosition(int(reference[i + 2]) / 17, int(reference[i + 2]) % 17)));
  }
  int skirts = 0;
  for (std::size_t i = 0; i < drawn.size(); i += 3) {
    const Vec3 a = mesh.vertices[drawn[i]].position, b = mesh.vertices[drawn[i + 1]].position,
               c = mesh.vertices[drawn[i + 2]].position;
    if (a.y < 0 || b.y < 0 || c.y < 0) {
      ++skirts;
      const bool onBorder = (a.x == 0 && b.x == 0 && c.x == 0) || (a.x == 32 && b.x == 32 && c.x == 32) ||
                            (a.z == 0 && b.z == 0 && c.z == 0) || (a.z == 32 && b.z == 32 && c.z == 32);
      EXPECT_TRUE(onBorder) << "a skirt inside the terrain at " << a.x << ", " << a.z;
    } else {
      surface.insert(key(a, b, c));
    }
  }
  EXPECT_EQ(surface, expected);
  EXPECT_EQ(skirts, 2 * 16 * 4);  // two triangles per segment, 16 segments per border side
}

}  // namespace
}  // namespace engine::gl
