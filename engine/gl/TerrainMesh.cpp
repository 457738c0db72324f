// Chunks, levels of detail, their errors and skirts.
#include "engine/gl/TerrainMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

/// The block of samples of one chunk: x0..x0+nx by z0..z0+nz.
struct Block {
  int x0 = 0, z0 = 0, nx = 0, nz = 0;
  std::uint32_t base = 0;   // index of its first vertex
  std::uint32_t skirtBase = 0;  // index of its first skirt vertex
  std::uint32_t at(int ix, int iz) const { return base + std::uint32_t((ix - x0) * (nz + 1) + (iz - z0)); }
};

/// The fine samples a level keeps along one axis of a block: every `step`-th from `first` to
/// `first + count`, and, in a block that ends at the terrain's last sample, the one before it
/// too, so that the drop there (the heightmap's last row and column lie at height 0) stays one
/// cell wide at every level instead of growing with the step.
std::vector<int> levelSamples(int first, int count, int step, bool endsAtTheTerrainsEdge) {
  std::vector<int> samples;
  for (int i = first; i <= first + count; i += step) samples.push_back(i);
  if (endsAtTheTerrainsEdge && step > 1) samples.insert(samples.end() - 1, first + count - 1);
  return samples;
}

/// The samples a level of a block keeps along x and z.
struct LevelGrid {
  std::vector<int> xs, zs;
};

LevelGrid levelGrid(const Block& block, int step, int lastSample) {
  return {levelSamples(block.x0, block.nx, step, block.x0 + block.nx == lastSample),
          levelSamples(block.z0, block.nz, step, block.z0 + block.nz == lastSample)};
}

/// Index of the level's cell along an axis that holds fine sample i: the last kept sample at
/// or before i, but never the axis's last one.
std::size_t cellOf(const std::vector<int>& samples, int i) {
  const auto after = std::upper_bound(samples.begin(), samples.end(), i);
  return std::min(std::size_t(after - samples.begin()) - 1, samples.size() - 2);
}

/// Height of the surface of a level at fine sample (ix, iz): on the coarse cell's triangle.
float coarseHeight(const TerrainData& data, const LevelGrid& grid, int ix, int iz) {
  const std::size_t i = cellOf(grid.xs, ix), k = cellOf(grid.zs, iz);
  const int cx = grid.xs[i], cx1 = grid.xs[i + 1], cz = grid.zs[k], cz1 = grid.zs[k + 1];
  const float fx = float(ix - cx) / float(cx1 - cx);
  const float fz = float(iz - cz) / float(cz1 - cz);
  const float a = data.height(cx, cz), b = data.height(cx1, cz);
  const float c = data.height(cx, cz1), d = data.height(cx1, cz1);
  return fx >= fz ? a + (b - a) * fx + (d - b) * fz : a + (c - a) * fz + (d - c) * fx;
}

float levelError(const TerrainData& data, const Block& block, const LevelGrid& grid) {
  float error = 0;
  for (int ix = block.x0; ix <= block.x0 + block.nx; ++ix)
    for (int iz = block.z0; iz <= block.z0 + block.nz; ++iz)
      error = std::max(error, std::abs(data.height(ix, iz) - coarseHeight(data, grid, ix, iz)));
  return error;
}

/// Appends triangle (a, b, c), or (a, c, b), whichever faces the direction.
void addFacing(std::vector<std::uint32_t>& out, const std::vector<TerrainMesh::Vertex>& v, std::uint32_t a,
               std::uint32_t b, std::uint32_t c, const Vec3& direction) {
  const Vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
  if (glm::dot(n, direction) >= 0) out.insert(out.end(), {a, b, c});
  else out.insert(out.end(), {a, c, b});
}

/// The samples along the chunk's four edges, each with its outward direction, in order.
struct Edge {
  std::vector<std::pair<int, int>> samples;
  Vec3 outward;
};

std::vector<Edge> edgesOf(const Block& block) {
  std::vector<Edge> edges(4);
  for (int iz = block.z0; iz <= block.z0 + block.nz; ++iz) {
    edges[0].samples.push_back({block.x0, iz});
    edges[1].samples.push_back({block.x0 + block.nx, iz});
  }
  for (int ix = block.x0; ix <= block.x0 + block.nx; ++ix) {
    edges[2].samples.push_back({ix, block.z0});
    edges[3].samples.push_back({ix, block.z0 + block.nz});
  }
  edges[0].outward = {-1, 0, 0};
  edges[1].outward = {1, 0, 0};
  edges[2].outward = {0, 0, -1};
  edges[3].outward = {0, 0, 1};
  return edges;
}

/// Appends a level's surface triangles and then each edge's skirt, noting their index counts.
void addLevel(TerrainMesh& mesh, const Block& block, const std::vector<Edge>& edges, const LevelGrid& grid,
              TerrainMesh::Level& level) {
  auto& out = mesh.indices;
  level.firstIndex = out.size();
  for (std::size_t i = 0; i + 1 < grid.xs.size(); ++i) {
    for (std::size_t k = 0; k + 1 < grid.zs.size(); ++k) {
      const std::uint32_t a = block.at(grid.xs[i], grid.zs[k]), b = block.at(grid.xs[i + 1], grid.zs[k]);
      const std::uint32_t c = block.at(grid.xs[i], grid.zs[k + 1]), d = block.at(grid.xs[i + 1], grid.zs[k + 1]);
      out.insert(out.end(), {a, d, b, a, c, d});
    }
  }
  level.surfaceIndexCount = int(out.size() - level.firstIndex);
  // Skirt vertex k of an edge hangs below edge sample k; edges are stored one after another.
  // Edges 0 and 1 run along z, 2 and 3 along x.
  std::uint32_t skirt = block.skirtBase;
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const Edge& edge = edges[e];
    const std::vector<int>& kept = e < 2 ? grid.zs : grid.xs;
    const int first = e < 2 ? block.z0 : block.x0;
    const std::size_t edgeStart = out.size();
    for (std::size_t j = 0; j + 1 < kept.size(); ++j) {
      const auto k0 = std::size_t(kept[j] - first), k1 = std::size_t(kept[j + 1] - first);
      const std::uint32_t top0 = block.at(edge.samples[k0].first, edge.samples[k0].second);
      const std::uint32_t top1 = block.at(edge.samples[k1].first, edge.samples[k1].second);
      const std::uint32_t low0 = skirt + std::uint32_t(k0), low1 = skirt + std::uint32_t(k1);
      addFacing(out, mesh.vertices, top0, low0, top1, edge.outward);
      addFacing(out, mesh.vertices, top1, low0, low1, edge.outward);
    }
    level.skirtIndexCount[e] = int(out.size() - edgeStart);
    skirt += std::uint32_t(edge.samples.size());
  }
  level.indexCount = int(out.size() - level.firstIndex);
}

/// The lowest sample of the cells from (x0, z0) to (x1, z1).
float lowestSample(const TerrainData& data, int x0, int z0, int x1, int z1) {
  float lowest = 1e30f;
  for (int ix = x0; ix <= x1; ++ix)
    for (int iz = z0; iz <= z1; ++iz) lowest = std::min(lowest, data.height(ix, iz));
  return lowest;
}

/// The floor over the cells from (x0, z0) to (x1, z1) at height y.
TerrainMesh::Floor flatFloor(const TerrainData& data, int x0, int z0, int x1, int z1, float y) {
  const Vec3 lo = data.samplePosition(x0, z0), hi = data.samplePosition(x1, z1);
  return {{Vec3{lo.x, y, lo.z}, Vec3{hi.x, y, lo.z}, Vec3{hi.x, y, hi.z}, Vec3{lo.x, y, hi.z}}};
}

/// The chunk's floors, over blocks of `step` x `step` cells (the coarsest level's cells, so
/// that the triangles of every level over a block have their corners in it; a level's surface
/// and a floor's plane are then both linear on each triangle, and the surface is at or above
/// the floor wherever it is at the triangle's corners):
/// - per block, the plane through three of its corners, lowered until no sample of the block
///   lies below it: on slopes it follows the ground closely;
/// - per pair of neighbouring blocks (toward +x and +z, the next chunk's included), a flat
///   floor at their lowest sample, so that the line where two blocks' floors meet, seen edge
///   on, is covered too.
std::vector<TerrainMesh::Floor> floorsOf(const TerrainData& data, const Block& block, int step, int lastSample) {
  std::vector<TerrainMesh::Floor> floors;
  for (int x = block.x0; x < block.x0 + block.nx; x += step) {
    for (int z = block.z0; z < block.z0 + block.nz; z += step) {
      const Vec3 a = data.samplePosition(x, z), b = data.samplePosition(x + step, z);
      const Vec3 c = data.samplePosition(x, z + step), d = data.samplePosition(x + step, z + step);
      float below = 0;
      for (int ix = x; ix <= x + step; ++ix) {
        for (int iz = z; iz <= z + step; ++iz) {
          const float fx = float(ix - x) / float(step), fz = float(iz - z) / float(step);
          below = std::max(below, a.y + (b.y - a.y) * fx + (c.y - a.y) * fz - data.height(ix, iz));
        }
      }
      const Vec3 down{0, below, 0};
      // d on the plane through a, b and c.
      floors.push_back({{a - down, b - down, Vec3{d.x, b.y + c.y - a.y, d.z} - down, c - down}});
      if (x + 2 * step <= lastSample) floors.push_back(flatFloor(data, x, z, x + 2 * step, z + step, lowestSample(data, x, z, x + 2 * step, z + step)));
      if (z + 2 * step <= lastSample) floors.push_back(flatFloor(data, x, z, x + step, z + 2 * step, lowestSample(data, x, z, x + step, z + 2 * step)));
    }
  }
  return floors;
}

/// Boxes around the chunk's blocks of `step` x `step` cells.
std::vector<Bounds> partsOf(const TerrainData& data, const Block& block, int step) {
  std::vector<Bounds> parts;
  for (int x = block.x0; x < block.x0 + block.nx; x += step) {
    for (int z = block.z0; z < block.z0 + block.nz; z += step) {
      Vec3 lo{1e30f}, hi{-1e30f};
      for (int ix = x; ix <= x + step; ++ix)
        for (int iz = z; iz <= z + step; ++iz) {
          lo = glm::min(lo, data.samplePosition(ix, iz));
          hi = glm::max(hi, data.samplePosition(ix, iz));
        }
      parts.push_back(Bounds::fromMinMax(lo, hi));
    }
  }
  return parts;
}

std::array<int, 4> neighboursOf(int cx, int cz, int perSide) {
  const auto at = [perSide](int x, int z) { return x < 0 || z < 0 || x >= perSide || z >= perSide ? -1 : x * perSide + z; };
  std::array<int, 4> out{};
  out[TerrainMesh::kLowX] = at(cx - 1, cz);
  out[TerrainMesh::kHighX] = at(cx + 1, cz);
  out[TerrainMesh::kLowZ] = at(cx, cz - 1);
  out[TerrainMesh::kHighZ] = at(cx, cz + 1);
  return out;
}

/// Gives the chunks of every block of `per` x `per` chunks the same levels: as many as the
/// fewest of them have, each with the largest error among them, and the block's box to measure
/// the distance from.
void shareLevelsInBlocks(TerrainMesh& mesh, int perSide, int per) {
  for (int bx = 0; bx < perSide; bx += per) {
    for (int bz = 0; bz < perSide; bz += per) {
      std::vector<TerrainMesh::Chunk*> members;
      for (int cx = bx; cx < std::min(bx + per, perSide); ++cx)
        for (int cz = bz; cz < std::min(bz + per, perSide); ++cz) members.push_back(&mesh.chunks[std::size_t(cx * perSide + cz)]);
      std::size_t levels = members.front()->levels.size();
      Vec3 lo{1e30f}, hi{-1e30f};
      for (const TerrainMesh::Chunk* chunk : members) {
        levels = std::min(levels, chunk->levels.size());
        lo = glm::min(lo, chunk->bounds.min());
        hi = glm::max(hi, chunk->bounds.max());
      }
      std::vector<float> errors(levels, 0.0f);
      for (const TerrainMesh::Chunk* chunk : members)
        for (std::size_t level = 0; level < levels; ++level) errors[level] = std::max(errors[level], chunk->levels[level].error);
      for (TerrainMesh::Chunk* chunk : members) {
        chunk->levels.resize(levels);
        for (std::size_t level = 0; level < levels; ++level) chunk->levels[level].error = errors[level];
        chunk->levelBounds = Bounds::fromMinMax(lo, hi);
      }
    }
  }
}

}  // namespace

TerrainMesh TerrainMesh::build(const TerrainData& data, int chunkCells, int levels, int levelCells) {
  TerrainMesh mesh;
  const int cells = data.heightmapResolution() - 1;
  const int perSide = (cells + chunkCells - 1) / chunkCells;
  std::vector<Block> blocks;
  for (int cx = 0; cx < perSide; ++cx) {
    for (int cz = 0; cz < perSide; ++cz) {
      Block block{cx * chunkCells, cz * chunkCells, std::min(chunkCells, cells - cx * chunkCells),
                  std::min(chunkCells, cells - cz * chunkCells)};
      block.base = std::uint32_t(mesh.vertices.size());
      Vec3 lo{1e30f}, hi{-1e30f};
      for (int ix = block.x0; ix <= block.x0 + block.nx; ++ix) {
        for (int iz = block.z0; iz <= block.z0 + block.nz; ++iz) {
          const Vec3 p = data.samplePosition(ix, iz);
          mesh.vertices.push_back({p, data.sampleNormal(ix, iz)});
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      }
      Chunk chunk;
      chunk.bounds = Bounds::fromMinMax(lo, hi);
      for (int level = 0, step = 1; level < levels && block.nx % step == 0 && block.nz % step == 0; ++level, step *= 2)
        chunk.levels.push_back({.error = step == 1 ? 0.0f : levelError(data, block, levelGrid(block, step, cells))});
      for (const Level& level : chunk.levels) mesh.skirtDepth = std::max(mesh.skirtDepth, level.error);
      chunk.neighbours = neighboursOf(cx, cz, perSide);
      chunk.floors = floorsOf(data, block, 1 << (chunk.levels.size() - 1), cells);
      chunk.parts = partsOf(data, block, 1 << (chunk.levels.size() - 1));
      blocks.push_back(block);
      mesh.chunks.push_back(std::move(chunk));
    }
  }
  shareLevelsInBlocks(mesh, perSide, std::max(levelCells / chunkCells, 1));
  // Cracks between neighbours are at most the sum of their errors.
  mesh.skirtDepth = 2 * mesh.skirtDepth + 0.01f * std::max(data.sampleSpacing().x, data.sampleSpacing().y);

  for (std::size_t i = 0; i < blocks.size(); ++i) {
    Block& block = blocks[i];
    const std::vector<Edge> edges = edgesOf(block);
    block.skirtBase = std::uint32_t(mesh.vertices.size());
    for (const Edge& edge : edges) {
      for (const auto& [ix, iz] : edge.samples) {
        Vertex low = mesh.vertices[block.at(ix, iz)];
        low.position.y -= mesh.skirtDepth;
        mesh.vertices.push_back(low);
      }
    }
    for (std::size_t level = 0; level < mesh.chunks[i].levels.size(); ++level) {
      addLevel(mesh, block, edges, levelGrid(block, 1 << level, cells), mesh.chunks[i].levels[level]);
    }
    for (Bounds* bounds : {&mesh.chunks[i].bounds, &mesh.chunks[i].levelBounds})
      *bounds = Bounds::fromMinMax(bounds->min() - Vec3{0, mesh.skirtDepth, 0}, bounds->max());
    for (Bounds& part : mesh.chunks[i].parts) part = Bounds::fromMinMax(part.min() - Vec3{0, mesh.skirtDepth, 0}, part.max());
  }
  return mesh;
}

int TerrainMesh::levelFor(const Chunk& chunk, float distance, float tolerance) {
  int chosen = 0;
  for (int level = 1; level < int(chunk.levels.size()); ++level)
    if (chunk.levels[std::size_t(level)].error <= tolerance * distance) chosen = level;
  return chosen;
}

}  // namespace engine::gl
