// Terrain data: a square heightmap of normalised samples with its size in world units, and the
// splat layers (ground textures) with their per-cell weights. Shared by the Terrain component
// that shows it and the TerrainCollider that rays hit, so both always see the same surface.
//
// Coordinates. Everything here is local to the terrain: x and z run from 0 to size.x and
// size.z from the terrain's corner, y is height above the terrain's base. Heightmap sample
// (ix, iz) — ix along x, iz along z, each 0 .. R - 1 — lies at
//     (ix * size.x / (R - 1),  h(ix, iz) * size.y,  iz * size.z / (R - 1)),
// where h is the normalised sample in [0, 1]. Bulk heights are row-major with x outer and z
// inner: values[i * countZ + j] is sample (xBase + i, zBase + j), the layout of an elevation
// grid whose rows run along x.
//
// Triangulation. The surface is the triangle mesh over the samples, and the renderer draws
// exactly the triangles that ray casts hit. Cell (ix, iz) has the corners
//     A = (ix, iz), B = (ix + 1, iz), C = (ix, iz + 1), D = (ix + 1, iz + 1)
// and is split along the diagonal A-D into the triangles (A, D, B), the half where the
// fractional position fx >= fz, and (A, C, D), the half where fz > fx. Both face up (+y) with
// the engine's winding ((b - a) x (c - a) points up). With the vertex index ix * R + iz
// (vertexIndex), appendTriangleIndices emits them for the whole grid.
//
// Splat weights. The alphamap is N x N cells with one weight per layer, indexed
// [column, row, layer]: the column runs along z, the row along x. Cell (column c, row r)
// covers x in [r, r + 1) * size.x / N and z in [c, c + 1) * size.z / N; its weights apply at
// the cell's centre (a texture of N x N texels stretched over the terrain).
//
// Change tracking: every edit bumps a version counter (heights, alphamap, layers, size), so a
// renderer re-uploads only what changed since it last looked.
//
// The weights are held as an immutable block that an edit replaces rather than writes into, so
// that a worker thread can prepare them for the GPU from a shared block while the main thread
// goes on editing.
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/resources/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// One ground texture of the splat map.
struct SplatLayer {
  const Texture* texture = nullptr;    ///< colour texture (owned by the resource store)
  const Texture* normalMap = nullptr;  ///< normal map, or none
  Vec2 tileSize{15, 15};               ///< world units covered by one repetition along x and z
  Vec2 tileOffset{0, 0};               ///< world offset of the tiling along x and z
};

/// Version counters of the parts of the terrain data; each grows with every change of its part.
struct TerrainVersions {
  std::uint64_t heights = 0;    ///< heightmap samples, resolution or size
  std::uint64_t alphamap = 0;   ///< splat weights or alphamap resolution
  std::uint64_t layers = 0;     ///< splat layers
  friend constexpr bool operator==(const TerrainVersions&, const TerrainVersions&) = default;
};

/// Heightmap, size and splat map of a terrain (see the file comment for the coordinates).
class TerrainData {
 public:
  /// Flat data: a 33 x 33 heightmap at height 0, size 1000 x 600 x 1000, one empty 16 x 16 alphamap.
  TerrainData();

  // ---- heightmap -----------------------------------------------------------------------
  /// Samples per side R.
  int heightmapResolution() const { return resolution_; }
  /// Sets R (at least 2), keeping the size; every sample becomes 0. Throws std::invalid_argument
  /// for R < 2.
  void setHeightmapResolution(int resolution);
  /// Terrain extent in world units: x, height of a sample of 1, z.
  const Vec3& size() const { return size_; }
  /// Sets the extent (each component positive; throws std::invalid_argument otherwise).
  void setSize(const Vec3& size);
  /// World units between neighbouring samples along x and z.
  Vec2 sampleSpacing() const;

  /// The normalised sample (ix, iz) in [0, 1]; indices outside the grid are clamped to the edge.
  float normalizedHeight(int ix, int iz) const;
  /// Height in world units of sample (ix, iz); indices outside the grid are clamped to the edge.
  float height(int ix, int iz) const { return normalizedHeight(ix, iz) * size_.y; }
  /// Copies countX x countZ normalised samples from (xBase, zBase), x outer; throws
  /// std::out_of_range when the block leaves the grid.
  std::vector<float> heights(int xBase, int zBase, int countX, int countZ) const;
  /// Writes a block of normalised samples at (xBase, zBase), x outer (values[i * countZ + j] is
  /// sample (xBase + i, zBase + j)); values are clamped to [0, 1]. Throws std::out_of_range when
  /// the block leaves the grid and std::invalid_argument when values has not countX * countZ
  /// entries or one is not a finite number (nothing is written then).
  void setHeights(int xBase, int zBase, int countX, int countZ, std::span<const float> values);
  /// All R x R normalised samples, index vertexIndex(ix, iz).
  std::span<const float> samples() const { return heights_; }
  /// Takes over a whole heightmap of R x R normalised samples (index vertexIndex(ix, iz)),
  /// keeping the size; values are clamped to [0, 1]. The samples move in without a copy, for
  /// a new terrain made at once. Throws std::invalid_argument for R < 2, when samples has not
  /// R x R entries or when one is not a finite number (nothing changes then).
  void setHeightmap(int resolution, std::vector<float> samples);

  /// Height in world units of the drawn surface at local (x, z), interpolated on the cell's
  /// triangle; positions outside the terrain are clamped onto its edge, and a NaN coordinate
  /// counts as 0 (this and the normals below never read outside the grid).
  float interpolatedHeight(float x, float z) const;
  /// Unit normal of the drawn triangle at local (x, z) (flat across each triangle).
  Vec3 surfaceNormal(float x, float z) const;
  /// Smooth unit normal at local (x, z): the sample normals blended on the cell's triangle.
  Vec3 interpolatedNormal(float x, float z) const;
  /// Smooth unit normal of sample (ix, iz) from its neighbours (central differences, one-sided
  /// at the edges); what a renderer uses for lighting.
  Vec3 sampleNormal(int ix, int iz) const;

  /// Local position of sample (ix, iz) (indices are not clamped).
  Vec3 samplePosition(int ix, int iz) const;
  /// Index of sample (ix, iz) in samples() and in the vertex order of appendTriangleIndices.
  int vertexIndex(int ix, int iz) const { return ix * resolution_ + iz; }
  /// Appends the drawn triangles of every cell, three vertex indices each, wound to face up:
  /// for cell (ix, iz) with A = vertexIndex(ix, iz), B = A + R, C = A + 1, D = A + R + 1 it
  /// appends (A, D, B) then (A, C, D). Cells are emitted with ix outer, iz inner.
  void appendTriangleIndices(std::vector<std::uint32_t>& out) const;

  // ---- splat map -----------------------------------------------------------------------
  /// The ground textures, in weight order.
  const std::vector<SplatLayer>& splatLayers() const { return layers_; }
  /// Replaces the layers; the weights are kept where the layer count stays and reset to zero
  /// otherwise.
  void setSplatLayers(std::vector<SplatLayer> layers);
  /// Number of layers (weights per alphamap cell).
  int alphamapLayers() const { return static_cast<int>(layers_.size()); }
  /// Alphamap cells per side N.
  int alphamapResolution() const { return alphamapResolution_; }
  /// Sets N (at least 1); every weight becomes 0. Throws std::invalid_argument for N < 1.
  void setAlphamapResolution(int resolution);
  /// Weight of a layer in alphamap cell (column along z, row along x); throws std::out_of_range.
  float alphamap(int column, int row, int layer) const;
  /// Copies the weights of columns x rows cells from (columnBase, rowBase), indexed
  /// [column, row, layer]; throws std::out_of_range when the block leaves the alphamap.
  std::vector<float> alphamaps(int columnBase, int rowBase, int columns, int rows) const;
  /// Writes the weights of columns x rows cells at (columnBase, rowBase), indexed
  /// [column, row, layer] (weights[(c * rows + r) * layers + l]). Throws std::out_of_range when
  /// the block leaves the alphamap and std::invalid_argument when weights has not
  /// columns * rows * alphamapLayers() entries.
  void setAlphamaps(int columnBase, int rowBase, int columns, int rows, std::span<const float> weights);
  /// The same, taking the weights over without a copy when the block is the whole alphamap (the
  /// painted weights handed over at once).
  void setAlphamaps(int columnBase, int rowBase, int columns, int rows, std::vector<float>&& weights);
  /// All weights, indexed [column, row, layer].
  std::span<const float> alphamapWeights() const { return *weights_; }
  /// The same weights as a block that no later edit changes (edits replace it), for readers on
  /// other threads.
  std::shared_ptr<const std::vector<float>> sharedAlphamapWeights() const { return weights_; }

  /// The version counters.
  const TerrainVersions& versions() const { return versions_; }

 private:
  struct CellPoint;
  CellPoint locate(float x, float z) const;
  void checkHeightBlock(int xBase, int zBase, int countX, int countZ) const;
  void checkAlphamapBlock(int columnBase, int rowBase, int columns, int rows) const;
  void checkAlphamapWeights(int columnBase, int rowBase, int columns, int rows, std::size_t count) const;

  int resolution_ = 33;
  Vec3 size_{1000, 600, 1000};
  std::vector<float> heights_;
  std::vector<SplatLayer> layers_;
  int alphamapResolution_ = 16;
  void clearWeights();

  std::shared_ptr<const std::vector<float>> weights_;
  TerrainVersions versions_;
};

}  // namespace engine
