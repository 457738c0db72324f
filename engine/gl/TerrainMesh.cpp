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

/// Height of the surface of a level at fine sample (ix, iz): on the coarse cell's triangle.
float coarseHeight(const TerrainData& data, const Block& block, int step, int ix, int iz) {
  const int cx = block.x0 + std::min((ix - block.x0) / step, block.nx / step - 1) * step;
  const int cz = block.z0 + std::min((iz - block.z0) / step, block.nz / step - 1) * step;
  const float fx = float(ix - cx) / float(step);
  const float fz = float(iz - cz) / float(step);
  const float a = data.height(cx, cz), b = data.height(cx + step, cz);
  const float c = data.height(cx, cz + step), d = data.height(cx + step, cz + step);
  return fx >= fz ? a + (b - a) * fx + (d - b) * fz : a + (c - a) * fz + (d - c) * fx;
}

float levelError(const TerrainData& data, const Block& block, int step) {
  float error = 0;
  for (int ix = block.x0; ix <= block.x0 + block.nx; ++ix)
    for (int iz = block.z0; iz <= block.z0 + block.nz; ++iz)
      error = std::max(error, std::abs(data.height(ix, iz) - coarseHeight(data, block, step, ix, iz)));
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

void addLevel(TerrainMesh& mesh, const Block& block, const std::vector<Edge>& edges, int step) {
  auto& out = mesh.indices;
  for (int ix = block.x0; ix < block.x0 + block.nx; ix += step) {
    for (int iz = block.z0; iz < block.z0 + block.nz; iz += step) {
      const std::uint32_t a = block.at(ix, iz), b = block.at(ix + step, iz);
      const std::uint32_t c = block.at(ix, iz + step), d = block.at(ix + step, iz + step);
      out.insert(out.end(), {a, d, b, a, c, d});
    }
  }
  // Skirt vertex k of an edge hangs below edge sample k; edges are stored one after another.
  std::uint32_t skirt = block.skirtBase;
  for (const Edge& edge : edges) {
    for (std::size_t k = 0; k + std::size_t(step) < edge.samples.size(); k += std::size_t(step)) {
      const std::uint32_t top0 = block.at(edge.samples[k].first, edge.samples[k].second);
      const std::uint32_t top1 = block.at(edge.samples[k + step].first, edge.samples[k + step].second);
      const std::uint32_t low0 = skirt + std::uint32_t(k), low1 = skirt + std::uint32_t(k + step);
      addFacing(out, mesh.vertices, top0, low0, top1, edge.outward);
      addFacing(out, mesh.vertices, top1, low0, low1, edge.outward);
    }
    skirt += std::uint32_t(edge.samples.size());
  }
}

}  // namespace

TerrainMesh TerrainMesh::build(const TerrainData& data, int chunkCells, int levels) {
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
        chunk.levels.push_back({0, 0, step == 1 ? 0.0f : levelError(data, block, step)});
      for (const Level& level : chunk.levels) mesh.skirtDepth = std::max(mesh.skirtDepth, level.error);
      blocks.push_back(block);
      mesh.chunks.push_back(std::move(chunk));
    }
  }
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
      Level& entry = mesh.chunks[i].levels[level];
      entry.firstIndex = mesh.indices.size();
      addLevel(mesh, block, edges, 1 << level);
      entry.indexCount = int(mesh.indices.size() - entry.firstIndex);
    }
    Bounds& bounds = mesh.chunks[i].bounds;
    bounds = Bounds::fromMinMax(bounds.min() - Vec3{0, mesh.skirtDepth, 0}, bounds.max());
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
